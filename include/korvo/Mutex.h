// Recursive mutexes and their scoped guards.
//
// A mutex may be shared freely between threads. The owning thread may lock it
// again and must unlock it as often as it locked it. Framework code locks
// through the guards:
//
//     CMutexLock lock(m_mutex);          // locked until the end of the scope
//     ...
//     {
//         CMutexUnlock unlock(m_mutex);  // let other threads in for a while
//         ...
//     }                                  // locked again
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

namespace korvo {

class IMutex : public virtual IBase {
public:
    // Blocks until the calling thread owns the mutex.
    virtual void lock() = 0;
    // Gives up one level of ownership.
    virtual void unlock() = 0;
};

class IMutexFactory : public virtual IBase {
public:
    // Set by the platform package while a package requires it; null otherwise.
    static P<IMutexFactory> global;
    // The name under which packages require and release the global.
    static constexpr const char* globalName = "korvo::IMutexFactory::global";

    virtual P<IMutex> createMutex() = 0;
};

// A new mutex of the global mutex factory; CError while there is none.
P<IMutex> createMutex();

// Locks a mutex for its own lifetime and keeps a reference to it meanwhile.
class CMutexLock {
public:
    // The mutex must not be null; it is retained.
    explicit CMutexLock(IMutex* mutex);
    explicit CMutexLock(const P<IMutex>& mutex);
    ~CMutexLock();
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    P<IMutex> m_mutex;
};

// Inside a locked region: unlocks the mutex for its own lifetime and locks it
// again when it goes. The calling thread must own the mutex.
class CMutexUnlock {
public:
    // The mutex must not be null; it is retained.
    explicit CMutexUnlock(IMutex* mutex);
    explicit CMutexUnlock(const P<IMutex>& mutex);
    ~CMutexUnlock();
    CMutexUnlock(const CMutexUnlock&) = delete;
    CMutexUnlock& operator=(const CMutexUnlock&) = delete;

private:
    P<IMutex> m_mutex;
};

}
