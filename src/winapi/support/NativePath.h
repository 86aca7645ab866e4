// Wide (UTF-16) file names of the Win32 calls as POSIX paths, the folder
// part of a POSIX path, and making a folder with its missing parents.
#pragma once

#include "winapi/support/Utf.h"

#include "winapi/base.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace winapi {

// The POSIX path of a wide file name, or nothing with the last error set:
// ERROR_PATH_NOT_FOUND for a null or empty name, ERROR_INVALID_NAME for a
// name that has no file-name bytes (see fileNameFromUtf16) or that carries
// a drive letter or a UNC server, which have no meaning here.
std::optional<std::string> nativePathFromWide(LPCWSTR fileName);

// The folder part of a path: "." without any "/", "/" for a name in the root.
std::string parentFolderOf(const std::string& path);

// Makes `path` and its missing parents, new ones with `mode`; folders that
// exist already are fine. 0, or the errno of the first mkdir that failed,
// whose path is stored in `failedPath` when one is given.
int makeFolders(const std::string& path, mode_t mode, std::string* failedPath = nullptr);

}
