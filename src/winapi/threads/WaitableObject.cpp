/*
 * Blocks waiters on a condition variable until the object's predicate holds, and changes the state
 * behind that predicate under the same mutex.
 */
#include "winapi/threads/WaitableObject.h"

#include "winapi/kernel32.h"

#include <chrono>

namespace winapi {

DWORD WaitableObject::wait(DWORD milliseconds)
{
    std::unique_lock lock(m_mutex);
    if (milliseconds == INFINITE) {
        m_changed.wait(lock, [this] { return isSignalled(); });
    } else {
        // The deadline is fixed once, so wakeups that find the object unsignalled do not lengthen
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        if (!m_changed.wait_until(lock, deadline, [this] { return isSignalled(); }))
            return WAIT_TIMEOUT;
    }
    // Still under the mutex: one set of an auto-reset event releases one waiter, and the next
    // finds m_signalled false again.
    onWaitReleased();
    return WAIT_OBJECT_0;
}

EventObject::EventObject(bool manualReset, bool signalled)
    : WaitableObject(ObjectKind::event)
    , m_manualReset(manualReset)
    , m_signalled(signalled)
{
}

void EventObject::set()
{
    changeState([this] { m_signalled = true; });
}

void EventObject::reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

void EventObject::onWaitReleased()
{
    if (!m_manualReset)
        m_signalled = false;
}

ExitCodeObject::ExitCodeObject(ObjectKind kind) : WaitableObject(kind), m_exitCode(STILL_ACTIVE)
{
}

void ExitCodeObject::finish(DWORD exitCode)
{
    // Both fields change in one step, so a released waiter reads the final exit code.
    changeState([&] {
        m_finished = true;
        m_exitCode = exitCode;
    });
}

DWORD ExitCodeObject::exitCode()
{
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

}
