// LockFileEx and UnlockFileEx as whole-file flock locks, seen by every
// process of the system.
#include "winapi/files/FileObject.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"

#include <cerrno>
#include <sys/file.h>

namespace {

// The lock belongs to the open behind the handle. Two handles from separate CreateFileW calls on
// one file can therefore block each other even within one process, and locking the same handle
// again converts its lock instead of adding another.
BOOL changeLock(HANDLE file, int operation, LPOVERLAPPED overlapped)
{
    if (overlapped) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    const auto object = winapi::lookupHandleAs<winapi::FileObject>(file, winapi::ObjectKind::file);
    if (!object)
        return FALSE;
    int result = 0;
    // A signal can interrupt a waiting flock; the wait is then simply taken up again.
    do {
        result = flock(object->descriptor(), operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Arises only with LOCK_NB, when another open holds a lock that excludes this one.
        if (errno == EWOULDBLOCK)
            SetLastError(ERROR_LOCK_VIOLATION);
        else
            winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}

BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD, DWORD, DWORD, LPOVERLAPPED overlapped)
{
    int operation = (flags & LOCKFILE_EXCLUSIVE_LOCK) ? LOCK_EX : LOCK_SH;
    if (flags & LOCKFILE_FAIL_IMMEDIATELY)
        operation |= LOCK_NB;
    return changeLock(file, operation, overlapped);
}

BOOL WINAPI UnlockFileEx(HANDLE file, DWORD, DWORD, DWORD, LPOVERLAPPED overlapped)
{
    return changeLock(file, LOCK_UN, overlapped);
}
