#include "WaitableObject.h"
#include "winapi/kernel32.h"

#include <memory>

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // A refused lookup sets the last error; a wait that succeeds leaves it.
    const DWORD lastError = GetLastError();
    std::shared_ptr<winapi::KernelObject> object = winapi::lookupHandle(handle, winapi::ObjectKind::event);
    if (!object) {
        SetLastError(lastError);
        object = winapi::lookupHandle(handle, winapi::ObjectKind::thread);
    }
    // Process handles: signalled once the child has ended.
    if (!object) {
        SetLastError(lastError);
        object = winapi::lookupHandle(handle, winapi::ObjectKind::process);
    }
    if (!object)
        return WAIT_FAILED;
    // The reference keeps the object alive for the wait, whatever happens to
    // the handle meanwhile.
    return std::static_pointer_cast<winapi::WaitableObject>(object)->wait(milliseconds);
}

DWORD WINAPI SleepEx(DWORD milliseconds, BOOL)
{
    Sleep(milliseconds);
    return 0;
}
