/*
 * Implements a mutex with a Windows critical section. The thread holding it may lock it again, and
 * needs one unlock() for each lock().
 */
#include "korvo/corewin32/MutexImpl.h"

namespace korvo::win32 {

CMutexImpl::CMutexImpl()
{
    InitializeCriticalSection(&m_criticalSection);
}

CMutexImpl::~CMutexImpl()
{
    DeleteCriticalSection(&m_criticalSection);
}

void CMutexImpl::lock()
{
    EnterCriticalSection(&m_criticalSection);
}

void CMutexImpl::unlock()
{
    LeaveCriticalSection(&m_criticalSection);
}

P<IMutex> createMutex()
{
    return adopt(new CMutexImpl);
}

}
