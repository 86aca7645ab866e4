// GetBinaryTypeW: whether a file would run as a program.
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool startsLikeAProgram(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char start[4] = {};
    const ssize_t count = read(descriptor, start, sizeof start);
    close(descriptor);
    // Checking the count keeps a shorter file from matching, yet a file of just "#!" passes. The
    // literal is split because the E would otherwise be read as a further digit of the hex escape.
    return (count >= 4
            && std::memcmp(start,
                           "\x7F"
                           "ELF",
                           4)
                == 0)
        || (count >= 2 && start[0] == '#' && start[1] == '!');
}

}

BOOL WINAPI GetBinaryTypeW(LPCWSTR applicationName, LPDWORD binaryType)
{
    const std::optional<std::string> path = winapi::nativePathFromWide(applicationName);
    if (!path)
        return FALSE;
    struct stat status {};
    if (stat(path->c_str(), &status) != 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return FALSE;
    }
    // Folders usually carry execute bits, so the regular-file test is needed. One execute bit of
    // any class is enough; the contents are read only when there is none.
    const bool program = S_ISREG(status.st_mode)
        && ((status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || startsLikeAProgram(*path));
    if (!program) {
        // ERROR_SUCCESS with FALSE tells "examined, but no program" from a path that could not be
        // examined.
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    if (binaryType)
        *binaryType = SCS_64BIT_BINARY;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
