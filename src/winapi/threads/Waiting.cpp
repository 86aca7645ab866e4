#include "winapi/kernel32.h"
#include "winapi/threads/WaitableObject.h"

#include <memory>

using winapi::ObjectKind;

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // The reference keeps the object alive for the wait, whatever happens to
    // the handle meanwhile.
    const auto object = std::static_pointer_cast<winapi::WaitableObject>(
        winapi::lookupHandle(handle, {ObjectKind::event, ObjectKind::thread, ObjectKind::process}));
    if (!object)
        return WAIT_FAILED;
    return object->wait(milliseconds);
}

DWORD WINAPI SleepEx(DWORD milliseconds, BOOL)
{
    Sleep(milliseconds);
    return 0;
}
