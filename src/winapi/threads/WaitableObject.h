// Kernel objects that WaitForSingleObject can wait on: events, threads and
// processes.
//
// Each keeps its signalled state under its own mutex; a change that may
// release waiters notifies all of them, and each waiter checks the state
// again. Thread-safe.
#pragma once

#include "winapi/support/HandleTable.h"

#include <condition_variable>
#include <mutex>

namespace winapi {

class WaitableObject : public KernelObject {
public:
    using KernelObject::KernelObject;

    // WAIT_OBJECT_0 once the object is signalled (taking the signal when the
    // object resets itself), WAIT_TIMEOUT when `milliseconds` pass first;
    // INFINITE waits without limit.
    DWORD wait(DWORD milliseconds);

protected:
    // Both called with m_mutex held.
    virtual bool isSignalled() const = 0;
    // What a released wait does to the state (an auto-reset event resets).
    virtual void onWaitReleased() {}

    // Runs `change` under the mutex, then wakes every waiter.
    template <class Change>
    void changeState(Change change)
    {
        {
            std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;

private:
    std::condition_variable m_changed;
};

class EventObject : public WaitableObject {
public:
    EventObject(bool manualReset, bool signalled);

    void set();
    void reset();

private:
    bool isSignalled() const override { return m_signalled; }
    void onWaitReleased() override;

    const bool m_manualReset;
    bool m_signalled;
};

// Something that runs until it ends with an exit code (a thread, a
// process); signalled from then on.
class ExitCodeObject : public WaitableObject {
public:
    explicit ExitCodeObject(ObjectKind kind);

    // Called once when it has ended.
    void finish(DWORD exitCode);
    // STILL_ACTIVE until finish.
    DWORD exitCode();

private:
    bool isSignalled() const override { return m_finished; }

    bool m_finished = false;
    DWORD m_exitCode;
};

// A thread started by _beginthreadex, or the first thread of a child
// process.
class ThreadObject : public ExitCodeObject {
public:
    ThreadObject() : ExitCodeObject(ObjectKind::thread) {}
};

}
