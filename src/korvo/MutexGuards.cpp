/*
 * Ties a mutex to a scope: CMutexLock holds it until destruction, while CMutexUnlock gives up a
 * lock already held and takes it back at the end, also on an exception.
 */
#include "korvo/Mutex.h"

#include <cassert>

namespace korvo {

CMutexLock::CMutexLock(IMutex* mutex) : m_mutex(mutex)
{
    assert(mutex);
    m_mutex->lock();
}

CMutexLock::CMutexLock(const P<IMutex>& mutex) : CMutexLock(mutex.get())
{
}

CMutexLock::~CMutexLock()
{
    m_mutex->unlock();
}

CMutexUnlock::CMutexUnlock(IMutex* mutex) : m_mutex(mutex)
{
    assert(mutex);
    m_mutex->unlock();
}

CMutexUnlock::CMutexUnlock(const P<IMutex>& mutex) : CMutexUnlock(mutex.get())
{
}

CMutexUnlock::~CMutexUnlock()
{
    m_mutex->lock();
}

}
