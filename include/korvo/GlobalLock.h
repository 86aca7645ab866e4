// The process-wide lock that serialises the builders of lazily created
// singletons (see korvo/Singleton.h) and nothing else. It is recursive, so a
// builder may build another singleton it needs. Made on the first call with
// the platform's own mutex, before any package runs; released at exit after
// everything registered later.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/P.h"

namespace korvo {

const P<IMutex>& getGlobalLock();

}
