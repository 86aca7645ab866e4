// A menu item with its text, its shortcut's text, its user data and its
// listeners, which the list holds without a reference unless added with the
// kept form.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/menu/CMenuElementBase.h"
#include "korvo/gui/menu/MenuItem.h"

namespace korvo::gui {

class CMenuItem : public CMenuElementBase, public virtual IMenuItem {
public:
    CMenuItem(const String& text, IBase* userData);

    void setText(const String& text) override;
    String getText() const override;
    void setShortcutText(const String& text) override;
    String getShortcutText() const override;
    void addMenuItemListener(IMenuItemListener* listener) override;
    void addKeptMenuItemListener(IMenuItemListener* listener) override;
    bool removeMenuItemListener(IMenuItemListener* listener) override;
    P<IFrailEnum> enumMenuItemListeners() const override;
    void fireChosen() override;

protected:
    void createCore() override;
    void destroyCore() override;

private:
    String m_text;
    String m_shortcutText;
    TFrailArray<IMenuItemListener> m_listeners;
    P<ICoreMenuItem> m_itemCore;
};

}
