// The platform's recursive mutex: a Win32 critical section. Made by
// korvo::win32::createMutex, which the mutex factory and code that runs before
// the packages start (the global lock, the thread-local storage manager) use.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "winapi/kernel32.h"

namespace korvo::win32 {

class CMutexImpl : public CObject, public IMutex {
public:
    CMutexImpl();
    ~CMutexImpl() override;
    CMutexImpl(const CMutexImpl&) = delete;
    CMutexImpl& operator=(const CMutexImpl&) = delete;

    void lock() override;
    void unlock() override;

private:
    CRITICAL_SECTION m_criticalSection;
};

P<IMutex> createMutex();

}
