// Resource addresses. Errors about files and streams keep the address they
// concern; its text is its toString.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

namespace korvo {

class IURI : public virtual IBase {
public:
    virtual P<IURI> clone() const = 0;
};

}
