// What a red-eye scan reports while it runs: the number of steps once, then
// one step per 1000 pixels of the classification and of the area search,
// each followed by the question whether the user cancelled. Implemented by
// the application's red-eye panel; called on the GUI thread only.
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace imgu {

class IProgressReactor : public virtual korvo::IBase {
public:
    virtual void setRange(int32_t stepCount) = 0;
    virtual void reset() = 0;
    virtual void step() = 0;
    // True ends the scan with an "abort by User" error.
    virtual bool isAborted() = 0;
};

}
