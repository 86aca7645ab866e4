// The platform face of the native menu cores: how they reach each other's
// Win32 menus, and how the core window hands them menu commands. An entry
// of a menu is addressed by its element's position in the front menu; an
// element the front menu does not hold changes nothing. GUI thread only.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/menu/Menu.h"
#include "korvo/gui/menu/MenuItem.h"

#include "winapi/user32.h"

#include <cstdint>

namespace korvo::gui::win32 {

class IWin32CoreMenu : public virtual ICoreMenu {
public:
    virtual HMENU getHMENU() const = 0;
    // Command ids belong to the top-level menu: 1000 upward, never reused.
    virtual int32_t allocateCommandId(IMenuItem* item) = 0;
    // False when the item had no id here.
    virtual bool releaseCommandId(IMenuItem* item) = 0;
    virtual void addChild(IMenuElement* element) = 0;
    virtual void removeChild(IMenuElement* element) = 0;
    // Runs the item of the id; an unknown id does nothing.
    virtual void commandChosen(int32_t id) = 0;
    virtual void setItemEnabled(IMenuElement* element, bool enabled) = 0;
    // The text shown literally (every "&" doubled), then the shortcut's
    // text, when there is one, after a tab, where menus show shortcuts.
    virtual void setItemText(IMenuElement* element, const String& text, const String& shortcutText) = 0;
    virtual void setItemId(IMenuElement* element, int32_t id) = 0;
    // The menu's entries changed: a menu bar is drawn again.
    virtual void menuChanged() = 0;
};

}
