/*
 * Runs a callback on a thread of its own. The constructor keeps the callback's parts, takes one
 * more reference to the object and starts the thread, whose procedure adopts that reference. The
 * object therefore outlives the callback even when the creator has let go of it. The thread handle
 * stays open until the destructor, because join waits on it.
 */
#include "korvo/windows/ThreadImpl.h"

#include "korvo/Errors.h"
#include "korvo/corewin32/Win32Error.h"

namespace korvo::win32 {

CThreadImpl::CThreadImpl(const CCallbackRecord& callback)
    : m_target(callback.target, callback.bHoldsReference)
    , m_method(callback.method)
    , m_object(callback.object)
{
    // The thread's own reference, given back by threadProcedure.
    retain();
    // Cleared first, so that a code left by an earlier call is not reported as the reason when
    // _beginthreadex fails without setting one.
    SetLastError(0);
    const uintptr_t thread = _beginthreadex(nullptr, 0, &threadProcedure, this, 0, &m_threadId);
    if (!thread) {
        const DWORD error = GetLastError();
        release();
        if (error != 0)
            throwWin32Error(error, String::fromLatin1Literal("Error creating thread (%ERRORDESC%)."));
        throw CError(String::fromLatin1Literal("Error creating thread."), String());
    }
    m_thread = reinterpret_cast<HANDLE>(thread);
}

CThreadImpl::~CThreadImpl()
{
    if (m_thread)
        CloseHandle(m_thread);
}

uint32_t CThreadImpl::join()
{
    return WaitForSingleObject(m_thread, INFINITE);
}

unsigned CThreadImpl::threadProcedure(void* thread)
{
    // Adopts without retaining again, so leaving this function gives back the constructor's
    // reference and may delete the object.
    const P<CThreadImpl> self(static_cast<CThreadImpl*>(thread), adoptReference);
    self->m_method.call(self->m_object, nullptr);
    return 0;
}

P<IThread> createThread(const CCallbackRecord& callback)
{
    return adopt(new CThreadImpl(callback));
}

}
