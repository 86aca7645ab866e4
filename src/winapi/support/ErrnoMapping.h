// Translation of POSIX errno values into Win32 error codes.
#pragma once

#include "winapi/base.h"

#include <string>

namespace winapi {

// The Win32 code for errno value `error`. A missing entry (ENOENT) becomes
// ERROR_PATH_NOT_FOUND when `path`'s parent folder is missing too, else
// ERROR_FILE_NOT_FOUND.
DWORD win32ErrorFromErrno(int error, const std::string& path = {});

// Sets the thread's last error from `error` and returns it.
DWORD setLastErrorFromErrno(int error, const std::string& path = {});

}
