// The menu bar of a frame window. It belongs to a window, never to a menu,
// and has a core while its window has one.
#pragma once

#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/gui/menu/CMenuBase.h"
#include "korvo/gui/menu/WindowMenu.h"

namespace korvo::gui {

class CWindowMenu : public CMenuBase, public virtual IWindowMenu {
public:
    CWindowMenu();

    // Always throws the error of cannotBeSubmenuError.
    void setParentMenu(IMenu* menu) override;

    PC<IWindow> getWindowConst() const override;
    P<IWindow> getWindow() override;
    void removeFromWindow() override;
    void setWindow(IWindow* window) override;
    void clearWindow(IWindow* window) override;

protected:
    void createCore() override;
    bool canCreateCore() const override;

private:
    IWindow* m_window = nullptr;
};

// What a menu bar given to a menu throws.
CObjectError cannotBeSubmenuError(IWindowMenu* menu);

}
