// FlushFileBuffers: the file's data reach the disk before the call returns.
#include "winapi/files/FileObject.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"

#include <cerrno>
#include <unistd.h>

BOOL WINAPI FlushFileBuffers(HANDLE file)
{
    const auto object = winapi::lookupHandleAs<winapi::FileObject>(file, winapi::ObjectKind::file);
    if (!object)
        return FALSE;
    if (!object->canWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int result = 0;
    do {
        result = ::fsync(object->descriptor());
    } while (result != 0 && errno == EINTR);
    // Devices and pipes have nothing to synchronise (EINVAL): nothing is lost.
    if (result != 0 && errno != EINVAL) {
        winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
