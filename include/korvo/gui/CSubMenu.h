// A titled menu inside another menu.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/CMenuBase.h"
#include "korvo/gui/SubMenu.h"

namespace korvo::gui {

class CSubMenu : public CMenuBase, public virtual ISubMenu {
public:
    explicit CSubMenu(const String& text);

protected:
    void createCore() override;
};

}
