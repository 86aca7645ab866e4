// A context menu's core: a menu without a parent, shown at a point of a
// window until the user chooses an item or dismisses it.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/menu/Menu.h"

#include <cstdint>

namespace korvo::gui {

class IWindow;

class ICorePopupMenu : public virtual ICoreMenu {
public:
    // Shows the menu at the point (the window's client coordinates) and runs
    // the chosen item; answers the chosen command id, 0 when nothing was
    // chosen.
    virtual int32_t show(IWindow* window, CPoint point) = 0;
};

// Registered under "korvo.gui.CorePopupMenuFactory".
class ICorePopupMenuFactory : public virtual IBase {
public:
    virtual P<ICorePopupMenu> createCore(IMenu* front) = 0;
};

}
