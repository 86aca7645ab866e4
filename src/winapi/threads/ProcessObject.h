// The kernel object behind a process handle: a child started by
// CreateProcessW, signalled once the child has ended and been reaped.
#pragma once

#include "winapi/threads/WaitableObject.h"

#include <sys/types.h>

namespace winapi {

class ProcessObject : public ExitCodeObject {
public:
    explicit ProcessObject(pid_t pid) : ExitCodeObject(ObjectKind::process), m_pid(pid) {}

    pid_t pid() const { return m_pid; }

private:
    const pid_t m_pid;
};

}
