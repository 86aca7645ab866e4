// The user's runtime folder for named objects shared between processes.
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/support/ErrnoMapping.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi {

namespace {

// A real folder (not a link) of the user's own that nobody else may enter.
bool isPrivateFolder(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

}

std::optional<std::string> userRuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (isPrivateFolder(runtime))
            return std::string(runtime);
    }
    const std::string fallback = "/tmp/korvo-" + std::to_string(getuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        setLastErrorFromErrno(errno, fallback);
        return std::nullopt;
    }
    if (!isPrivateFolder(fallback)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return fallback;
}

}
