#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo {

class IComparable : public virtual IBase {
public:
    // -1, 0 or 1; `other` must not be null.
    virtual int32_t compareTo(IBase* other) = 0;
};

}
