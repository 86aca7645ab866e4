// What the GUI builder needs of a radio-style select field: joining it to
// the fields of its select group, so that selecting one deselects the
// others. The widgets' select fields implement it.
#pragma once

#include "korvo/IBase.h"

namespace korvo::gui {

class IWindowSequence;

class ISelectField : public virtual IBase {
public:
    virtual void setSelectGroup(IWindowSequence* group) = 0;
};

}
