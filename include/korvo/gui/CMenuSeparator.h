// A line between the elements of a menu.
#pragma once

#include "korvo/gui/CMenuElementBase.h"
#include "korvo/gui/MenuSeparator.h"

namespace korvo::gui {

class CMenuSeparator : public CMenuElementBase, public virtual IMenuSeparator {
protected:
    void createCore() override;
};

}
