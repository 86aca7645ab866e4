/*
 * Translates errno values into Win32 error codes, with a look at the disk for ENOENT alone. The
 * error is passed in as a number, because that look can itself change errno. setLastErrorFromErrno
 * stores the code only after the mapping is finished.
 */
#include "winapi/support/ErrnoMapping.h"

#include "winapi/kernel32.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <sys/stat.h>

namespace winapi {

namespace {

bool parentFolderExists(const std::string& path)
{
    // A bare name is relative to the current folder, which is taken to exist.
    if (path.find('/') == std::string::npos)
        return true;
    const std::string parent = parentFolderOf(path);
    struct stat info {};
    return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}

DWORD win32ErrorFromErrno(int error, const std::string& path)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        // For /a/b/c, a missing c gives "file not found", and a missing /a/b gives "path not
        // found". An empty path skips the disk check.
        return path.empty() || parentFolderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_BUSY;
    default:
        // Any errno not listed above ends up as a general device error.
        return ERROR_IO_DEVICE;
    }
}

DWORD setLastErrorFromErrno(int error, const std::string& path)
{
    const DWORD code = win32ErrorFromErrno(error, path);
    SetLastError(code);
    return code;
}

}
