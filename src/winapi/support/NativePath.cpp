/*
 * Converts wide file names to POSIX paths and handles the folders in such paths. Failed
 * conversions set the last error, while makeFolders returns an errno value.
 */
#include "winapi/support/NativePath.h"

#include "winapi/kernel32.h"

#include <cerrno>
#include <sys/stat.h>

namespace winapi {

namespace {

bool hasDriveLetter(LPCWSTR name)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter: "C" (0x43) becomes "c"
    // (0x63).
    const char16_t letter = name[0] | 0x20;
    return letter >= u'a' && letter <= u'z' && name[1] == u':';
}

bool isUncName(LPCWSTR name)
{
    return name[0] == u'\\' && name[1] == u'\\';
}

}

std::optional<std::string> nativePathFromWide(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (hasDriveLetter(fileName) || isUncName(fileName)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    auto path = fileNameFromUtf16(fileName);
    if (!path)
        SetLastError(ERROR_INVALID_NAME);
    return path;
}

std::string parentFolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

int makeFolders(const std::string& path, mode_t mode, std::string* failedPath)
{
    // Starts at 1 to skip a leading "/". "/a/b" makes "/a" first, then the whole path once no
    // slash is left.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            // Saved at once, since later calls may change errno.
            const int error = errno;
            if (failedPath)
                *failedPath = std::move(part);
            return error;
        }
        if (slash == std::string::npos)
            return 0;
    }
}

}
