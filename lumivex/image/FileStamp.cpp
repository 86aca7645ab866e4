#include "lumivex/image/FileStamp.h"

#include "lumivex/util/NativePath.h"

#include "korvo/System.h"

#include <sys/stat.h>

namespace lvx {

namespace {

int64_t nanoseconds(const timespec& time)
{
    return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

}

std::optional<SFileStamp> fileStampOf(const std::string& utf8Path)
{
    struct stat status {};
    if (utf8Path.empty() || ::stat(utf8Path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return SFileStamp{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                      nanoseconds(status.st_ctim)};
}

std::optional<SFileStamp> fileStampOf(const korvo::IURI& file)
{
    return fileStampOf(utf8PathOf(korvo::uriToNativePath(&file, false)));
}

}
