#pragma once

#include "korvo/ThreadLocalStorage.h"

namespace korvo {

// The slot whose memory block on each thread holds the terminated code-page
// bytes behind CException::what when the description is not stored that way
// already; reused by the thread's next call.
const P<IThreadLocalStorage>& errorTextSlot();

}
