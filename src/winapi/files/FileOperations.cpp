// Moving, copying and deleting files and folders.
//
// Copies are written under a temporary name beside the target and renamed
// onto it only when complete, so a failed copy never leaves a half-written
// target behind.
#include "winapi/files/FileObject.h"
#include "winapi/files/RenameFile.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD supportedMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;

BOOL failWith(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

BOOL failWithErrno(int error, const std::string& path)
{
    winapi::setLastErrorFromErrno(error, path);
    return FALSE;
}

BOOL succeed()
{
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// The read-only attribute: the owner may not write. Links have none.
bool isReadOnly(const struct stat& info)
{
    return !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// The native path of a name that must exist, with its lstat facts; nothing
// with the last error set.
std::optional<std::string> existingPath(LPCWSTR name, struct stat& info)
{
    auto path = winapi::nativePathFromWide(name);
    if (path && ::lstat(path->c_str(), &info) != 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return std::nullopt;
    }
    return path;
}

void syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Renames `from` to `to`, replacing an existing target only when asked;
// errno on failure.
int renameOnto(const std::string& from, const std::string& to, bool replace)
{
    if (!replace)
        return winapi::renameWithoutReplacing(from, to);
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A file created with O_EXCL under a hidden temporary name in `folder`;
// removed again unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) : m_path(folder + "/.korvo-copy-XXXXXX")
    {
        m_descriptor = ::mkostemp(m_path.data(), O_CLOEXEC);
        if (m_descriptor < 0) {
            m_error = errno;
            m_path.clear();
        }
    }
    ~TemporaryFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // errno of a failed creation.
    int creationError() const { return m_error; }
    int descriptor() const { return m_descriptor; }
    const std::string& path() const { return m_path; }

    // Closes the file; errno on failure.
    int close()
    {
        const int result = ::close(m_descriptor);
        m_descriptor = -1;
        return result == 0 ? 0 : errno;
    }
    // The file was renamed away and is no longer ours to remove.
    void keep() { m_path.clear(); }

private:
    std::string m_path;
    int m_descriptor = -1;
    int m_error = 0;
};

// Reads and writes until every byte of `source` is in `target`; errno on
// failure.
int copyBytes(int source, int target)
{
    std::vector<char> buffer(128 * 1024);
    for (;;) {
        const ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return 0;
        size_t written = 0;
        if (const int error = winapi::writeAll(target, buffer.data(), static_cast<size_t>(count), written))
            return error;
    }
}

// Copies the open regular file into a temporary file beside `target` with
// its permissions and times; errno on failure, the temporary file gone.
int copyIntoTemporary(int source, const struct stat& sourceInfo, TemporaryFile& temporary)
{
    if (!temporary.isOpen())
        return temporary.creationError();
    if (const int error = copyBytes(source, temporary.descriptor()))
        return error;
    if (::fchmod(temporary.descriptor(), sourceInfo.st_mode & 0777) != 0)
        return errno;
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    if (::futimens(temporary.descriptor(), times) != 0)
        return errno;
    if (::fsync(temporary.descriptor()) != 0)
        return errno;
    return temporary.close();
}

// Puts the finished temporary file in place; errno on failure.
int placeTemporary(TemporaryFile& temporary, const std::string& target, bool replace)
{
    const int error = renameOnto(temporary.path(), target, replace);
    if (error == 0) {
        temporary.keep();
        syncFolder(winapi::parentFolderOf(target));
    }
    return error;
}

// A hidden name beside `target` for a link in the making.
std::string temporaryLinkName(const std::string& target, unsigned attempt)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "/.korvo-link-%08X%u", ::arc4random(), attempt);
    return winapi::parentFolderOf(target) + suffix;
}

// Moves a file or link to another device: copy beside the target, rename it
// into place, then delete the source (and the copy again when that fails).
// errno on failure.
int moveAcrossDevices(const std::string& source, const struct stat& sourceInfo, const std::string& target,
                      bool replace)
{
    if (S_ISLNK(sourceInfo.st_mode)) {
        std::string linkTarget(static_cast<size_t>(sourceInfo.st_size) + 1, '\0');
        const ssize_t length = ::readlink(source.c_str(), linkTarget.data(), linkTarget.size());
        if (length < 0)
            return errno;
        linkTarget.resize(static_cast<size_t>(length));
        std::string made;
        for (unsigned attempt = 0; made.empty(); ++attempt) {
            const std::string name = temporaryLinkName(target, attempt);
            if (::symlink(linkTarget.c_str(), name.c_str()) == 0)
                made = name;
            else if (errno != EEXIST || attempt >= 100)
                return errno;
        }
        const int error = renameOnto(made, target, replace);
        if (error != 0) {
            ::unlink(made.c_str());
            return error;
        }
    } else {
        const int descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            return errno;
        TemporaryFile temporary(winapi::parentFolderOf(target));
        int error = copyIntoTemporary(descriptor, sourceInfo, temporary);
        ::close(descriptor);
        if (error == 0)
            error = placeTemporary(temporary, target, replace);
        if (error != 0)
            return error;
    }
    if (::unlink(source.c_str()) != 0) {
        const int error = errno;
        ::unlink(target.c_str());
        return error;
    }
    return 0;
}

}

BOOL WINAPI MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName)
{
    return MoveFileExW(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags)
{
    if (!newFileName || (flags & ~supportedMoveFlags) != 0)
        return failWith(ERROR_INVALID_PARAMETER);
    const auto source = winapi::nativePathFromWide(existingFileName);
    if (!source)
        return FALSE;
    const auto target = winapi::nativePathFromWide(newFileName);
    if (!target)
        return FALSE;
    struct stat sourceInfo {};
    if (::lstat(source->c_str(), &sourceInfo) != 0)
        return failWithErrno(errno, *source);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    if (replace) {
        struct stat targetInfo {};
        if (::lstat(target->c_str(), &targetInfo) == 0
            && (S_ISDIR(targetInfo.st_mode) || S_ISDIR(sourceInfo.st_mode) || isReadOnly(targetInfo)))
            return failWith(ERROR_ACCESS_DENIED);
    }
    int error = renameOnto(*source, *target, replace);
    if (error == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(sourceInfo.st_mode)) {
        struct stat targetInfo {};
        if (!replace && ::lstat(target->c_str(), &targetInfo) == 0)
            return failWith(ERROR_ALREADY_EXISTS);
        error = moveAcrossDevices(*source, sourceInfo, *target, replace);
    }
    if (error == EEXIST)
        return failWith(ERROR_ALREADY_EXISTS);
    if (error != 0)
        return failWithErrno(error, *target);
    if (flags & MOVEFILE_WRITE_THROUGH)
        syncFolder(winapi::parentFolderOf(*target));
    return succeed();
}

BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists)
{
    const auto source = winapi::nativePathFromWide(existingFileName);
    if (!source)
        return FALSE;
    const auto target = winapi::nativePathFromWide(newFileName);
    if (!target)
        return FALSE;
    // Non-blocking, so that a pipe's open cannot hang; it is refused below.
    const int descriptor = ::open(source->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failWithErrno(errno, *source);
    struct stat sourceInfo {};
    if (::fstat(descriptor, &sourceInfo) != 0) {
        const int error = errno;
        ::close(descriptor);
        return failWithErrno(error, *source);
    }
    if (!S_ISREG(sourceInfo.st_mode)) {
        ::close(descriptor);
        return failWith(ERROR_ACCESS_DENIED);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    const auto sourceFile = winapi::FileObject::adopt(descriptor, GENERIC_READ, FILE_SHARE_READ);
    if (!sourceFile)
        return FALSE;
    struct stat targetInfo {};
    if (::lstat(target->c_str(), &targetInfo) == 0) {
        if (failIfExists)
            return failWith(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetInfo.st_mode) || isReadOnly(targetInfo))
            return failWith(ERROR_ACCESS_DENIED);
    }
    TemporaryFile temporary(winapi::parentFolderOf(*target));
    int error = copyIntoTemporary(sourceFile->descriptor(), sourceInfo, temporary);
    if (error == 0)
        error = placeTemporary(temporary, *target, !failIfExists);
    if (error == EEXIST)
        return failWith(ERROR_FILE_EXISTS);
    if (error != 0)
        return failWithErrno(error, *target);
    return succeed();
}

BOOL WINAPI DeleteFileW(LPCWSTR fileName)
{
    struct stat info {};
    const auto path = existingPath(fileName, info);
    if (!path)
        return FALSE;
    if (S_ISDIR(info.st_mode) || isReadOnly(info))
        return failWith(ERROR_ACCESS_DENIED);
    if (::unlink(path->c_str()) != 0)
        return failWithErrno(errno, *path);
    return succeed();
}

BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES)
{
    const auto path = winapi::nativePathFromWide(pathName);
    if (!path)
        return FALSE;
    if (::mkdir(path->c_str(), 0777) != 0) {
        if (errno == EEXIST)
            return failWith(ERROR_ALREADY_EXISTS);
        // Only a missing parent makes mkdir answer ENOENT.
        if (errno == ENOENT)
            return failWith(ERROR_PATH_NOT_FOUND);
        return failWithErrno(errno, *path);
    }
    return succeed();
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName)
{
    struct stat info {};
    const auto path = existingPath(pathName, info);
    if (!path)
        return FALSE;
    if (!S_ISDIR(info.st_mode))
        return failWith(ERROR_DIRECTORY);
    if (::rmdir(path->c_str()) != 0) {
        if (errno == ENOTEMPTY || errno == EEXIST)
            return failWith(ERROR_DIR_NOT_EMPTY);
        if (errno == ENOTDIR)
            return failWith(ERROR_DIRECTORY);
        return failWithErrno(errno, *path);
    }
    return succeed();
}
