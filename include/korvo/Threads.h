// Signals and threads.
//
// A signal resets only by hand: one set releases every waiter, and a waiter
// that wants to wait again resets it itself. A thread runs one callback and
// is already running when it is handed out. Both may be shared between
// threads; join may be called by any thread but the joined one.
#pragma once

#include "korvo/IBase.h"

#include <cstdint>

namespace korvo {

class ISignal : public virtual IBase {
public:
    virtual void set() = 0;
    virtual void reset() = 0;
    // wait(0), through the table.
    virtual bool isSet() = 0;
    // True when the signal was set within the time; a negative time-out
    // waits without limit.
    virtual bool wait(int64_t timeoutMilliseconds) = 0;
};

class IThread : public virtual IBase {
public:
    // Waits without limit until the thread has ended; answers the result of
    // the wait (0 when it ended).
    virtual uint32_t join() = 0;
};

}
