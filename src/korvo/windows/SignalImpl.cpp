/*
 * Wraps a Win32 event as a signal that threads can set, reset, poll and wait for. The event is
 * manual-reset and starts unset, so a successful wait leaves it set for other waiters until
 * reset() is called.
 */
#include "korvo/windows/SignalImpl.h"

#include "korvo/corewin32/Win32Error.h"

namespace korvo::win32 {

CSignalImpl::CSignalImpl() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!m_event)
        throwWin32Error(GetLastError(), String::fromLatin1Literal("Error creating event (%ERRORDESC%)."));
}

CSignalImpl::~CSignalImpl()
{
    CloseHandle(m_event);
}

void CSignalImpl::set()
{
    SetEvent(m_event);
}

void CSignalImpl::reset()
{
    ResetEvent(m_event);
}

bool CSignalImpl::isSet()
{
    // A zero timeout polls without blocking, and polling does not use up the signal.
    return wait(0);
}

bool CSignalImpl::wait(int64_t timeoutMilliseconds)
{
    // A timeout and a failed wait both give false.
    return WaitForSingleObject(m_event, toWaitMilliseconds(timeoutMilliseconds)) == WAIT_OBJECT_0;
}

P<ISignal> createSignal()
{
    return adopt(new CSignalImpl);
}

DWORD toWaitMilliseconds(int64_t timeoutMilliseconds)
{
    if (timeoutMilliseconds < 0)
        return INFINITE;
    // INFINITE is 4294967295, so that value and larger ones are cut to 4294967294 and a finite
    // timeout stays finite.
    if (timeoutMilliseconds >= int64_t{INFINITE})
        return INFINITE - 1;
    return static_cast<DWORD>(timeoutMilliseconds);
}

}
