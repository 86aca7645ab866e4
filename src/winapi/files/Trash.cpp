/*
 * Moves an entry into a trash folder on the entry's own device, so that a rename is enough and no
 * data is copied. moveToTrash checks the path and resolves its parent, findTrash chooses and
 * prepares the folder, and moveIntoTrash claims a name and renames. The helpers report errno
 * values, which are turned into Win32 codes on the way out. The info file has to be created before
 * the move, because its exclusive creation is what claims the name.
 */
#include "winapi/files/Trash.h"

#include "winapi/files/FileObject.h"
#include "winapi/files/RenameFile.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"
#include "winapi/support/PercentEncoding.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi {

namespace {

// Bounds the search for a free name; after that many taken ones moveIntoTrash gives up with
// ERROR_FILE_EXISTS.
constexpr unsigned maxNameAttempts = 10000;

std::string join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Values that are not absolute paths are passed over, and the user database is asked only when
// HOME gives nothing usable.
std::string dataHome()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user && user->pw_dir ? user->pw_dir : "") + "/.local/share";
}

// A real folder of our own (no link), made when missing; errno on failure.
int ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info {};
    // After EEXIST the path may be a file, a link or another user's folder. lstat does not follow
    // links, so a link fails the S_ISDIR test.
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return EACCES;
    return 0;
}

int prepareTrash(const std::string& trash)
{
    // The outer folder comes first, since mkdir makes a single level.
    if (const int error = ensurePrivateFolder(trash))
        return error;
    if (const int error = ensurePrivateFolder(trash + "/files"))
        return error;
    return ensurePrivateFolder(trash + "/info");
}

struct TrashLocation {
    std::string folder;
    // Where relative Path= values start; empty for absolute ones.
    std::string top;
};

// The highest folder above `folder` still on `device`.
std::string topOfDevice(std::string folder, dev_t device)
{
    while (folder != "/") {
        const std::string parent = parentFolderOf(folder);
        struct stat info {};
        // A parent on another device means that `folder` is the top: for "/mnt/usb/a" with /mnt on
        // the root device, the walk ends at "/mnt/usb".
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

std::optional<TrashLocation> findTrash(const std::string& folder, dev_t device, int& error)
{
    // Without a home trash there is no telling which device is home's.
    const std::string home = dataHome();
    error = makeFolders(home, 0700);
    struct stat homeInfo {};
    if (error == 0 && ::stat(home.c_str(), &homeInfo) != 0)
        error = errno;
    if (error != 0)
        return std::nullopt;
    if (homeInfo.st_dev == device) {
        const std::string trash = home + "/Trash";
        error = prepareTrash(trash);
        if (error != 0)
            return std::nullopt;
        return TrashLocation{trash, {}};
    }
    const std::string top = topOfDevice(folder, device);
    const std::string uid = std::to_string(::getuid());
    const std::string shared = join(top, ".Trash");
    struct stat sharedInfo {};
    // A shared folder that is missing, a link, not sticky or fails to be prepared is no error; the
    // search goes on with the user's own folder at the same top.
    if (::lstat(shared.c_str(), &sharedInfo) == 0 && S_ISDIR(sharedInfo.st_mode) && (sharedInfo.st_mode & S_ISVTX)
        && prepareTrash(shared + "/" + uid) == 0)
        return TrashLocation{shared + "/" + uid, top};
    const std::string own = join(top, ".Trash-" + uid);
    error = prepareTrash(own);
    if (error != 0)
        return std::nullopt;
    return TrashLocation{own, top};
}

// "name", then "name.2", "stem.2.ext", ...
std::string candidateName(const std::string& name, unsigned number)
{
    if (number == 1)
        return name;
    const std::string count = "." + std::to_string(number);
    const auto dot = name.rfind('.');
    // A dot at the start marks a hidden name, not an extension: ".bashrc" becomes ".bashrc.2",
    // while "a.tar.gz" becomes "a.tar.2.gz".
    if (dot == std::string::npos || dot == 0)
        return name + count;
    return name.substr(0, dot) + count + name.substr(dot);
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

int writeInfo(int descriptor, const std::string& originalPath)
{
    const std::string text =
        "[Trash Info]\nPath=" + percentEncodePath(originalPath) + "\nDeletionDate=" + deletionDate() + "\n";
    size_t written = 0;
    if (const int error = writeAll(descriptor, text.data(), text.size(), written))
        return error;
    // Flushes the record of the original path to the disk before the entry leaves its place.
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// Reserves a unique name with its info file, then moves the entry in.
DWORD moveIntoTrash(const std::string& path, const std::string& name, const std::string& originalPath,
                    const TrashLocation& trash)
{
    for (unsigned number = 1; number <= maxNameAttempts; ++number) {
        const std::string entry = candidateName(name, number);
        const std::string infoPath = trash.folder + "/info/" + entry + ".trashinfo";
        // O_EXCL lets just one caller create a given info file; the others get EEXIST and go on to
        // the next number.
        const int descriptor = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return win32ErrorFromErrno(errno, infoPath);
        }
        const std::string filesPath = trash.folder + "/files/" + entry;
        struct stat existing {};
        // An entry can lie in "files" without an info file. The name is then given up and the new
        // info file removed, so that it does not describe somebody else's entry.
        if (::lstat(filesPath.c_str(), &existing) == 0) {
            ::close(descriptor);
            ::unlink(infoPath.c_str());
            continue;
        }
        int error = writeInfo(descriptor, originalPath);
        // close can report a late write error; it counts only when no earlier error would be lost.
        if (::close(descriptor) != 0 && error == 0)
            error = errno;
        if (error == 0)
            error = renameWithoutReplacing(path, filesPath);
        if (error == 0)
            return ERROR_SUCCESS;
        ::unlink(infoPath.c_str());
        // Only a target that appeared in the meantime is worth another number; other errors do not
        // depend on the name chosen and end the search.
        if (error != EEXIST)
            return win32ErrorFromErrno(error, path);
    }
    return ERROR_FILE_EXISTS;
}

}

DWORD moveToTrash(const std::string& givenPath)
{
    std::string path = givenPath;
    // With a trailing "/" lstat would follow a link to its target, and the name taken below would
    // be empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    if (path == "/")
        return ERROR_ACCESS_DENIED;
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..")
        return ERROR_INVALID_NAME;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return win32ErrorFromErrno(errno, path);
    // Only the parent is resolved. Resolving the whole path would replace a link by its target,
    // and the wrong entry would be recorded.
    char* resolved = ::realpath(parentFolderOf(path).c_str(), nullptr);
    if (!resolved)
        return win32ErrorFromErrno(errno, path);
    const std::string folder = resolved;
    std::free(resolved);
    int error = 0;
    const auto trash = findTrash(folder, info.st_dev, error);
    if (!trash)
        return win32ErrorFromErrno(error, path);
    std::string originalPath = join(folder, name);
    // With the top "/mnt/usb", "/mnt/usb/a/b" loses 8 + 1 characters and is recorded as "a/b". For
    // the top "/" only the one slash goes, and for the home trash, whose top is empty, the path
    // stays absolute.
    if (!trash->top.empty() && trash->top != "/")
        originalPath = originalPath.substr(trash->top.size() + 1);
    else if (trash->top == "/")
        originalPath = originalPath.substr(1);
    return moveIntoTrash(path, name, originalPath, *trash);
}

}
