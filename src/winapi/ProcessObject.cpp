#include "ProcessObject.h"

#include "winapi/kernel32.h"

namespace winapi {

ProcessObject::ProcessObject(pid_t pid) : WaitableObject(ObjectKind::process), m_pid(pid), m_exitCode(STILL_ACTIVE)
{
}

void ProcessObject::finish(DWORD exitCode)
{
    changeState([&] {
        m_finished = true;
        m_exitCode = exitCode;
    });
}

DWORD ProcessObject::exitCode()
{
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

}
