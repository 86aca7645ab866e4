// A line between the elements of a menu.
#pragma once

#include "korvo/gui/menu/CMenuElementBase.h"
#include "korvo/gui/menu/MenuSeparator.h"

namespace korvo::gui {

class CMenuSeparator : public CMenuElementBase, public virtual IMenuSeparator {
protected:
    void createCore() override;
};

}
