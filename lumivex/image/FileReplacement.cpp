#include "lumivex/image/FileReplacement.h"

#include "lumivex/image/LinkedFile.h"
#include "lumivex/util/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace lvx {

namespace {

constexpr int maxNameAttempts = 16;
// A replacement stays its owner's alone until it has the old file's owner
// and permissions; a new file gets the usual mode, less the umask.
constexpr mode_t ownerOnlyMode = 0600;
constexpr mode_t newFileMode = 0666;
constexpr mode_t permissionBits = 0777;

constexpr std::string_view temporaryEnd = ".tmp";
// A writer may hand its temporary file to another one that replaces it
// (metadata copies do), which leaves it unlocked for a moment: a stale file
// is also this old.
constexpr time_t staleSeconds = 10 * 60;
constexpr size_t numberDigits = 8;
// Set on a temporary file when it is made: the file's inode number, which a
// copy of the file does not share.
constexpr const char* temporaryMark = "user.lumivex.replacement";

size_t nameStartOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// "<folder>/.<name>.<8 hex digits>.tmp"
std::string temporaryPathFor(const std::string& targetPath, uint32_t number)
{
    const size_t nameStart = nameStartOf(targetPath);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08X.tmp", number);
    return targetPath.substr(0, nameStart) + "." + targetPath.substr(nameStart) + suffix;
}

bool isUpperHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A name that temporaryPathFor gives.
bool isTemporaryName(std::string_view name)
{
    const size_t suffixLength = 1 + numberDigits + temporaryEnd.size();
    if (name.size() < 2 + suffixLength || name.front() != '.' || !name.ends_with(temporaryEnd))
        return false;
    const std::string_view number = name.substr(name.size() - suffixLength, 1 + numberDigits);
    return number.front() == '.' && std::all_of(number.begin() + 1, number.end(), isUpperHexDigit);
}

std::string markTextOf(const struct stat& file)
{
    return std::to_string(file.st_ino);
}

// Marks the file as a temporary of ours. A file system without user
// attributes leaves it unmarked, and the clean-up leaves it alone.
void markAsOwnTemporary(int descriptor, const struct stat& created)
{
    const std::string text = markTextOf(created);
    ::fsetxattr(descriptor, temporaryMark, text.data(), text.size(), XATTR_CREATE);
}

// Only what a replacement made is ever removed: never a user's own file
// that happens to be named like a temporary, nor a copy of a temporary.
bool isMarkedAsOwnTemporary(int descriptor, const struct stat& opened)
{
    char text[32];
    const ssize_t length = ::fgetxattr(descriptor, temporaryMark, text, sizeof text);
    return length > 0 && std::string_view(text, static_cast<size_t>(length)) == markTextOf(opened);
}

// The file at the path is a temporary that a replacement made.
bool isOwnTemporaryFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat opened {};
    const bool marked = ::fstat(descriptor, &opened) == 0 && isMarkedAsOwnTemporary(descriptor, opened);
    ::close(descriptor);
    return marked;
}

// Takes the lock that marks a temporary file as being written, without
// waiting.
bool lockTemporary(int descriptor)
{
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Removes the folder's temporary files that a replacement made, that none
// holds and that nobody wrote for a while: those of writers that were
// killed before they committed or cleaned up.
void removeStaleTemporaries(const std::string& folderPath)
{
    const time_t staleBefore = ::time(nullptr) - staleSeconds;
    DIR* folder = ::opendir(folderPath.empty() ? "." : folderPath.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const std::string path = folderPath + entry->d_name;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only the regular file that is still under the name it was opened by.
        if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_mtime < staleBefore
            && isMarkedAsOwnTemporary(descriptor, opened) && lockTemporary(descriptor)
            && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.c_str());
        ::close(descriptor);
    }
    ::closedir(folder);
}

// A folder is looked through once a run: a batch writes many files into one.
bool isFirstWriteInto(const std::string& folderPath)
{
    static std::mutex lock;
    static std::set<std::string> folders;
    const std::lock_guard guard(lock);
    return folders.insert(folderPath).second;
}

// Gives the file the old file's owner, group and permissions as far as the
// process may; where the group cannot be kept, it gets no more than others.
bool takeOwnerAndMode(int descriptor, const struct stat& old)
{
    mode_t mode = old.st_mode & permissionBits;
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0
        && ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode = (mode & 0707) | ((mode & 0007) << 3);
    return ::fchmod(descriptor, mode) == 0;
}

// The system error behind a failed rename, as the layer reports it; 0
// where it names no cause a save could tell the user.
int errorOfRename(DWORD code)
{
    switch (code) {
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_IO_DEVICE:
        return EIO;
    default:
        return 0;
    }
}

}

CFileReplacement::CFileReplacement(std::string targetPath) : m_targetPath(std::move(targetPath))
{
}

CFileReplacement::~CFileReplacement()
{
    // Removed whatever its permissions (a read-only target's copy is one),
    // before the lock goes.
    if (!m_committed && !m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
    releaseLock();
}

void CFileReplacement::releaseLock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool CFileReplacement::begin()
{
    // Beside the file a link leads to: the rename then stays on its file
    // system and replaces that file, not the link.
    const std::optional<std::string> linkedPath = linkedFilePath(m_targetPath);
    if (!linkedPath)
        return false;
    m_targetPath = *linkedPath;
    const std::string folderPath = m_targetPath.substr(0, nameStartOf(m_targetPath));
    if (isFirstWriteInto(folderPath))
        removeStaleTemporaries(folderPath);
    struct stat old {};
    const bool replacing = ::stat(m_targetPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::random_device random;
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const std::string path = temporaryPathFor(m_targetPath, random());
        const int descriptor =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? ownerOnlyMode : newFileMode);
        if (descriptor < 0) {
            if (errno != EEXIST) {
                m_error = errno;
                return false;
            }
            continue;
        }
        // Another writer's clean-up may have taken the file before the lock
        // did; it removes the file, and another name is tried.
        struct stat created {};
        if (!lockTemporary(descriptor) || ::fstat(descriptor, &created) != 0 || created.st_nlink == 0) {
            ::close(descriptor);
            continue;
        }
        // Marked while the file is still its owner's alone to change.
        markAsOwnTemporary(descriptor, created);
        m_temporaryPath = path;
        m_lock = descriptor;
        if (replacing && !takeOwnerAndMode(descriptor, old)) {
            m_error = errno;
            return false;
        }
        return true;
    }
    return false;
}

std::string CFileReplacement::folderPath() const
{
    const size_t nameStart = nameStartOf(m_targetPath);
    const std::string folder = nameStart == 0 ? std::string(".") : m_targetPath.substr(0, nameStart);
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
    if (resolved)
        return resolved.get();
    return nameStart > 1 ? folder.substr(0, nameStart - 1) : folder;
}

bool CFileReplacement::write(const uint8_t* bytes, size_t count)
{
    if (m_lock < 0)
        return false;
    if (::ftruncate(m_lock, 0) != 0) {
        m_error = errno;
        return false;
    }
    for (size_t done = 0; done < count;) {
        const ssize_t written =
            ::pwrite(m_lock, bytes + done, std::min<size_t>(count - done, 1u << 30), static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_error = written < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool CFileReplacement::commit()
{
    if (m_temporaryPath.empty() || m_lock < 0)
        return false;
    int synced = 0;
    do {
        synced = ::fsync(m_lock);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        m_error = errno;
        return false;
    }
    // The finished file is no temporary any more, unless it replaces one
    // that another writer handed over to be filled.
    if (!isOwnTemporaryFile(m_targetPath))
        ::lremovexattr(m_temporaryPath.c_str(), temporaryMark);
    const std::u16string from = widePathOf(m_temporaryPath);
    const std::u16string to = widePathOf(m_targetPath);
    m_committed = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (m_committed)
        releaseLock();
    else
        m_error = errorOfRename(GetLastError());
    return m_committed;
}

}
