// A menu inside another menu, and its core.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/menu/Menu.h"

namespace korvo::gui {

class ICoreSubMenu : public virtual ICoreMenu {};

class ISubMenu : public virtual IMenu {};

// Registered under "korvo.gui.CoreSubMenuFactory".
class ICoreSubMenuFactory : public virtual IBase {
public:
    virtual P<ICoreSubMenu> createCore(ISubMenu* front) = 0;
};

}
