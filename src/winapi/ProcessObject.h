// The kernel object behind a process handle: a child started by
// CreateProcessW, signalled once the child has ended and been reaped.
#pragma once

#include "WaitableObject.h"

#include <sys/types.h>

namespace winapi {

class ProcessObject : public WaitableObject {
public:
    explicit ProcessObject(pid_t pid);

    pid_t pid() const { return m_pid; }
    // Called once by the reaper when the child has ended.
    void finish(DWORD exitCode);
    // STILL_ACTIVE until finish.
    DWORD exitCode();

private:
    bool isSignalled() const override { return m_finished; }

    const pid_t m_pid;
    bool m_finished = false;
    DWORD m_exitCode;
};

}
