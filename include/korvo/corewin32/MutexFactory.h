// The platform's mutex factory: hands out critical-section mutexes. Stateless.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"

namespace korvo::win32 {

class CMutexFactory : public CObject, public IMutexFactory {
public:
    P<IMutex> createMutex() override;
};

}
