// GetFileAttributesW, GetFileAttributesExW and SetFileAttributesW, and the
// facts the find functions report.
#include "winapi/files/FileAttributes.h"

#include "winapi/files/FileTimes.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace winapi {

namespace {

constexpr unsigned statusMask = STATX_BASIC_STATS | STATX_BTIME;
constexpr mode_t everyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;

// Sets or removes the mark; errno on failure.
int setHiddenMark(const std::string& path, bool hidden)
{
    // Setting fails where the file system keeps no extended attributes, so the caller can report
    // that the mark was not stored.
    if (hidden)
        return ::setxattr(path.c_str(), hiddenAttribute, "1", 1, 0) == 0 ? 0 : errno;
    // A mark that is already absent (ENODATA), or that the file system cannot hold (ENOTSUP),
    // counts as removed.
    if (::removexattr(path.c_str(), hiddenAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
        return errno;
    return 0;
}

// The facts of a wide file name; false with the last error set.
bool readFileFactsOfName(LPCWSTR fileName, FileFacts& facts)
{
    const auto path = nativePathFromWide(fileName);
    if (!path)
        return false;
    if (!readFileFacts(*path, facts)) {
        setLastErrorFromErrno(errno, *path);
        return false;
    }
    return true;
}

}

std::string_view lastPathComponent(std::string_view path)
{
    // "/home/a//" is cut to "/home/a" and gives "a"; "//" is cut to "/" and gives an empty view.
    // The result points into the caller's text and must not outlive it.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return {};
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isDotName(std::string_view name)
{
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

bool hasHiddenMark(const std::string& path)
{
    char value[8];
    // A value longer than the buffer makes getxattr answer -1, so only exactly "1" counts. A
    // missing attribute or a failed call also reads as not marked.
    const ssize_t length = ::getxattr(path.c_str(), hiddenAttribute, value, sizeof value);
    return length == 1 && value[0] == '1';
}

void setLastErrorOfExtendedAttribute(int error)
{
    if (error == ENOTSUP)
        SetLastError(ERROR_NOT_SUPPORTED);
    else
        setLastErrorFromErrno(error);
}

bool readFileFacts(const std::string& path, FileFacts& facts)
{
    struct statx own {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, statusMask, &own) != 0)
        return false;
    struct statx status = own;
    facts.isSymbolicLink = S_ISLNK(own.stx_mode);
    if (facts.isSymbolicLink) {
        struct statx target {};
        // A dangling link keeps its own status.
        if (::statx(AT_FDCWD, path.c_str(), 0, statusMask, &target) == 0)
            status = target;
    }

    DWORD attributes = 0;
    if (S_ISDIR(status.stx_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts: mode 0464 is read-only although the group may write.
    if (!(status.stx_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // For a symbolic link the name tested is the link's own, while the mark is read from its
    // target.
    if (isDotName(lastPathComponent(path)) || hasHiddenMark(path))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (facts.isSymbolicLink)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    facts.attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;

    facts.size = S_ISREG(status.stx_mode) ? status.stx_size : 0;
    facts.lastAccessTime = fileTimeFromStatx(status.stx_atime);
    facts.lastWriteTime = fileTimeFromStatx(status.stx_mtime);
    facts.creationTime = creationTimeOfPath(path, status);
    return true;
}

}

DWORD WINAPI GetFileAttributesW(LPCWSTR fileName)
{
    winapi::FileFacts facts;
    if (!winapi::readFileFactsOfName(fileName, facts))
        return INVALID_FILE_ATTRIBUTES;
    return facts.attributes;
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevelId, LPVOID fileInformation)
{
    if (infoLevelId != GetFileExInfoStandard || !fileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    winapi::FileFacts facts;
    if (!winapi::readFileFactsOfName(fileName, facts))
        return FALSE;
    winapi::copyFileFacts(facts, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation));
    return TRUE;
}

BOOL WINAPI SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes)
{
    const auto path = winapi::nativePathFromWide(fileName);
    if (!path)
        return FALSE;
    struct stat status {};
    if (::stat(path->c_str(), &status) != 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return FALSE;
    }
    // Only these two bits are acted on; the others in the word are ignored without an error.
    const bool wantsHidden = fileAttributes & FILE_ATTRIBUTE_HIDDEN;
    const bool wantsReadOnly = fileAttributes & FILE_ATTRIBUTE_READONLY;
    const bool hiddenByName = winapi::isDotName(winapi::lastPathComponent(*path));
    // A dot-name cannot be shown without renaming the file.
    if (hiddenByName && !wantsHidden) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }

    // Permissions are rewritten only when the read-only state changes. Making 0664 read-only
    // removes each write bit and gives 0444; making 0444 writable returns only the owner's bit and
    // gives 0644. A file at 0464 already counts as read-only, so asking for that keeps its group
    // bit.
    const bool isReadOnly = !(status.st_mode & S_IWUSR);
    const mode_t oldMode = status.st_mode & 07777;
    const mode_t newMode = wantsReadOnly ? (oldMode & ~winapi::everyWritePermission) : (oldMode | S_IWUSR);
    const mode_t finalMode = isReadOnly != wantsReadOnly ? newMode : oldMode;
    // A dot-name is hidden already, so its mark is left alone; otherwise the mark is written only
    // when it differs from the request.
    const bool changesMark = !hiddenByName && winapi::hasHiddenMark(*path) != wantsHidden;

    // Writing the mark needs write permission, so a read-only file is made
    // writable for it. Every failure puts back what was already changed.
    mode_t mode = oldMode;
    // From here mode tracks the permissions now on disk. Hiding a file that stays at 0444 takes it
    // to 0644, sets the mark, and lets the last chmod return it to 0444.
    if (changesMark && isReadOnly) {
        if (::chmod(path->c_str(), oldMode | S_IWUSR) != 0) {
            winapi::setLastErrorFromErrno(errno, *path);
            return FALSE;
        }
        mode = oldMode | S_IWUSR;
    }
    if (changesMark) {
        if (const int error = winapi::setHiddenMark(*path, wantsHidden)) {
            if (mode != oldMode)
                ::chmod(path->c_str(), oldMode);
            winapi::setLastErrorOfExtendedAttribute(error);
            return FALSE;
        }
    }
    if (mode != finalMode && ::chmod(path->c_str(), finalMode) != 0) {
        // Saved first, since the undo calls overwrite errno. A changed mark was in the opposite
        // state before, so !wantsHidden restores it; this comes before the mode is put back
        // because it needs the write permission.
        const int error = errno;
        if (changesMark)
            winapi::setHiddenMark(*path, !wantsHidden);
        if (mode != oldMode)
            ::chmod(path->c_str(), oldMode);
        winapi::setLastErrorFromErrno(error, *path);
        return FALSE;
    }
    return TRUE;
}
