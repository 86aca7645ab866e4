// A titled menu inside another menu.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/menu/CMenuBase.h"
#include "korvo/gui/menu/SubMenu.h"

namespace korvo::gui {

class CSubMenu : public CMenuBase, public virtual ISubMenu {
public:
    explicit CSubMenu(const String& text);

protected:
    void createCore() override;
};

}
