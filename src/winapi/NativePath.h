// Wide (UTF-16) file names of the Win32 calls as POSIX paths, and the folder
// part of a POSIX path.
#pragma once

#include "Utf.h"

#include "winapi/base.h"

#include <optional>
#include <string>

namespace winapi {

// The POSIX path of a wide file name, or nothing with the last error set:
// ERROR_PATH_NOT_FOUND for a null or empty name, ERROR_INVALID_NAME for a
// name that is no valid UTF-16 or that carries a drive letter or a UNC
// server, which have no meaning here.
std::optional<std::string> nativePathFromWide(LPCWSTR fileName);

// The folder part of a path: "." without any "/", "/" for a name in the root.
std::string parentFolderOf(const std::string& path);

}
