// GetFileTime and SetFileTime, and the creation time the layer reports.
#include "winapi/files/FileTimes.h"

#include "winapi/files/FileAttributes.h"
#include "winapi/files/FileObject.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/xattr.h>

namespace winapi {

namespace {

// The stored creation time in `text`; false for anything but plain digits
// that fit.
bool parseCreationTime(const char* text, size_t length, uint64_t& units)
{
    if (length == 0)
        return false;
    const auto [end, error] = std::from_chars(text, text + length, units);
    return error == std::errc() && end == text + length;
}

template <class ReadAttribute>
FILETIME creationTimeFrom(ReadAttribute readAttribute, const struct statx& status)
{
    char text[32];
    const ssize_t length = readAttribute(text, sizeof text);
    uint64_t units = 0;
    if (length > 0 && parseCreationTime(text, static_cast<size_t>(length), units))
        return fileTimeFromUnits(units);
    if (status.stx_mask & STATX_BTIME)
        return fileTimeFromStatx(status.stx_btime);
    return fileTimeFromStatx(status.stx_ctime);
}

bool isOmitted(const FILETIME* time)
{
    // All ones asks the platform to stop updating that time for the handle;
    // here it leaves the time alone, like null and zero.
    return !time || isZeroFileTime(*time)
        || (time->dwLowDateTime == 0xFFFFFFFFu && time->dwHighDateTime == 0xFFFFFFFFu);
}

struct timespec timeOrOmit(const FILETIME* time)
{
    if (isOmitted(time))
        return timespec{0, UTIME_OMIT};
    return timespecFromFileTime(*time);
}

}

FILETIME fileTimeFromStatx(const struct statx_timestamp& time)
{
    return fileTimeFromPosix(time.tv_sec, time.tv_nsec);
}

FILETIME creationTimeOfPath(const std::string& path, const struct statx& status)
{
    return creationTimeFrom(
        [&](char* text, size_t size) { return ::getxattr(path.c_str(), creationTimeAttribute, text, size); },
        status);
}

FILETIME creationTimeOfDescriptor(int descriptor, const struct statx& status)
{
    return creationTimeFrom(
        [&](char* text, size_t size) { return ::fgetxattr(descriptor, creationTimeAttribute, text, size); }, status);
}

}

using winapi::FileObject;
using winapi::isOmitted;
using winapi::timeOrOmit;

BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime)
{
    const auto object = winapi::lookupHandleAs<FileObject>(file, winapi::ObjectKind::file);
    if (!object)
        return FALSE;
    struct statx status {};
    if (::statx(object->descriptor(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    if (creationTime)
        *creationTime = winapi::creationTimeOfDescriptor(object->descriptor(), status);
    if (lastAccessTime)
        *lastAccessTime = winapi::fileTimeFromStatx(status.stx_atime);
    if (lastWriteTime)
        *lastWriteTime = winapi::fileTimeFromStatx(status.stx_mtime);
    return TRUE;
}

// The handle's access rights are not checked: the owner of the file (or
// root) may set its times whatever the handle was opened for.
BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime)
{
    const auto object = winapi::lookupHandleAs<FileObject>(file, winapi::ObjectKind::file);
    if (!object)
        return FALSE;
    // Times beyond the signed 64-bit range are refused, as on the platform.
    for (const FILETIME* time : {creationTime, lastAccessTime, lastWriteTime}) {
        if (!isOmitted(time) && (time->dwHighDateTime & 0x80000000u)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    const int descriptor = object->descriptor();
    const bool setsOtherTimes = !isOmitted(lastAccessTime) || !isOmitted(lastWriteTime);

    // Kept so that a failure of the second step undoes the first.
    struct statx before {};
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &before) != 0) {
        winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    if (setsOtherTimes) {
        const struct timespec times[2] = {timeOrOmit(lastAccessTime), timeOrOmit(lastWriteTime)};
        if (::futimens(descriptor, times) != 0) {
            winapi::setLastErrorFromErrno(errno);
            return FALSE;
        }
    }
    if (!isOmitted(creationTime)) {
        char text[32];
        const auto [end, error] = std::to_chars(text, text + sizeof text, winapi::fileTimeUnits(*creationTime));
        (void)error;
        if (::fsetxattr(descriptor, winapi::creationTimeAttribute, text, static_cast<size_t>(end - text), 0) != 0) {
            const int failure = errno;
            if (setsOtherTimes) {
                const struct timespec restored[2] = {{before.stx_atime.tv_sec, before.stx_atime.tv_nsec},
                                                     {before.stx_mtime.tv_sec, before.stx_mtime.tv_nsec}};
                ::futimens(descriptor, restored);
            }
            winapi::setLastErrorOfExtendedAttribute(failure);
            return FALSE;
        }
    }
    return TRUE;
}
