// The platform's thread: runs one callback on a thread of the C runtime.
//
// korvo::win32::createThread hands the object out with its thread already
// running. The object keeps the callback's target (retained only when the
// record holds a reference), its method and the object the method is called
// on; that object must stay alive until the thread has ended. The running
// thread holds a reference to the thread object until the callback has
// returned, so the creator may release it at once; its destruction closes
// the thread handle without waiting. An exception that leaves the callback
// ends the program.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/Threads.h"
#include "winapi/kernel32.h"

namespace korvo::win32 {

class CThreadImpl : public CObject, public IThread {
public:
    // Starts the thread; CError ("Error creating thread...") when it cannot.
    explicit CThreadImpl(const CCallbackRecord& callback);
    ~CThreadImpl() override;
    CThreadImpl(const CThreadImpl&) = delete;
    CThreadImpl& operator=(const CThreadImpl&) = delete;

    uint32_t join() override;

private:
    static unsigned threadProcedure(void* thread);

    HANDLE m_thread = nullptr;
    unsigned m_threadId = 0;
    PFrail<IBase> m_target;
    CCallbackMethod m_method;
    void* m_object;
};

// The callback's method is called on its object with a null sender.
P<IThread> createThread(const CCallbackRecord& callback);

}
