// A menu item: a text the user can choose. Its listeners are told, newest
// first, when the item is chosen. The item core passes the choice back
// through fireChosen.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/menu/MenuElement.h"

namespace korvo::gui {

class IMenuItem;

class IMenuItemListener : public virtual IBase {
public:
    virtual void itemChosen(IMenuItem* item) = 0;
};

class ICoreMenuItem : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
    virtual void setShortcutText(const String& text) = 0;
    virtual void addMenuItemListener(IMenuItemListener* listener) = 0;
    virtual void addKeptMenuItemListener(IMenuItemListener* listener) = 0;
    virtual void removeMenuItemListener(IMenuItemListener* listener) = 0;
};

class IMenuItem : public virtual IMenuElement {
public:
    // Passed to the item core first, when there is one.
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    // The keys that choose the item too, shown beside its text as desktop
    // menus show them ("Ctrl+S"); the null or empty string for none.
    // Passed to the item core first, when there is one.
    virtual void setShortcutText(const String& text) = 0;
    virtual String getShortcutText() const = 0;
    virtual void addMenuItemListener(IMenuItemListener* listener) = 0;
    virtual void addKeptMenuItemListener(IMenuItemListener* listener) = 0;
    // True when the listener was registered.
    virtual bool removeMenuItemListener(IMenuItemListener* listener) = 0;
    virtual P<IFrailEnum> enumMenuItemListeners() const = 0;
    // Tells the listeners, newest first.
    virtual void fireChosen() = 0;
};

// Registered under "korvo.gui.CoreMenuItemFactory".
class ICoreMenuItemFactory : public virtual IBase {
public:
    virtual P<ICoreMenuItem> createCore(IMenuItem* front) = 0;
};

}
