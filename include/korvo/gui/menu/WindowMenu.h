// The menu bar of a window. The window calls setWindow when the menu is given
// to it with setMenu and clearWindow when it is taken away; while attached,
// the menu gets its cores when the window gets its own (ensureCore) and
// loses them with the window's (releaseCore). The menu points at its window
// without a reference.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/menu/Menu.h"

namespace korvo::gui {

class IWindow;

class ICoreWindowMenu : public virtual ICoreMenu {};

class IWindowMenu : public virtual IMenu {
public:
    virtual PC<IWindow> getWindowConst() const = 0;
    virtual P<IWindow> getWindow() = 0;
    // Takes the menu off its window: through the window's setMenu(null) when
    // the window shows this menu, else the window is only forgotten.
    virtual void removeFromWindow() = 0;
    // Leaves the window it was on, records the new one and makes its cores
    // when that window has one.
    virtual void setWindow(IWindow* window) = 0;
    // Only when the window is the recorded one: the cores are released and
    // the window forgotten.
    virtual void clearWindow(IWindow* window) = 0;
};

// Registered under "korvo.gui.CoreWindowMenuFactory".
class ICoreWindowMenuFactory : public virtual IBase {
public:
    virtual P<ICoreWindowMenu> createCore(IWindowMenu* front) = 0;
};

}
