// One raw pointer per thread. A thread that never stored a value reads null.
// The object may be shared between threads; each thread sees only its own
// value. The pointed-to data is not owned.
#pragma once

#include "korvo/IBase.h"

namespace korvo {

class ISimpleThreadLocalStorage : public virtual IBase {
public:
    // Stores `value` for the calling thread.
    virtual void setValue(void* value) = 0;
    // The calling thread's value.
    virtual void* getValue() const = 0;
};

}
