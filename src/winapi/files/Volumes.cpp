// kernel32's volume functions over the mount table and statvfs.
#include "winapi/files/MountTable.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include "winapi/kernel32.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace winapi {

namespace {

// The native path of an argument; null is the current folder.
std::optional<std::string> pathArgument(LPCWSTR name)
{
    if (!name) {
        char buffer[PATH_MAX];
        if (!getcwd(buffer, sizeof buffer)) {
            setLastErrorFromErrno(errno);
            return std::nullopt;
        }
        return std::string(buffer);
    }
    return nativePathFromWide(name);
}

// The statvfs facts of the folder a name argument gives; false with the last
// error set.
bool statusOfArgument(LPCWSTR name, struct statvfs& status)
{
    const std::optional<std::string> path = pathArgument(name);
    if (!path)
        return false;
    if (statvfs(path->c_str(), &status) != 0) {
        setLastErrorFromErrno(errno, *path);
        return false;
    }
    return true;
}

// The size of the blocks that statvfs counts.
ULONGLONG blockSize(const struct statvfs& status)
{
    // POSIX counts f_blocks, f_bfree and f_bavail in units of f_frsize; f_bsize stands in when
    // that is 0.
    return status.f_frsize ? status.f_frsize : status.f_bsize;
}

// The path with the symbolic links of its existing part resolved; the part
// that does not exist is kept as written.
std::string resolveExisting(const std::string& path)
{
    std::string head = normalizeAbsolutePath(path);
    std::string tail;
    // Each round moves the last segment from `head` to `tail` until realpath succeeds. If
    // "/a/link" points to "/b" and "new" does not exist, "/a/link/new/f" ends with the head
    // "/a/link" and the tail "/new/f", giving "/b/new/f".
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved)) {
            std::string out = resolved;
            // `tail` starts with "/", so a head resolved to "/" is left out to avoid a double
            // slash.
            if (!tail.empty())
                out = out == "/" ? tail : out + tail;
            return out;
        }
        // Not even the root could be resolved, and there is nothing shorter to try; this ends the
        // loop.
        if (head == "/")
            return normalizeAbsolutePath(path);
        const size_t slash = head.find_last_of('/');
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

// Copies the text and its terminator; false when it does not fit `size`.
bool copyOut(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    // Equal sizes fail too, because the terminator needs a place: three characters take a size of
    // 4. On failure the buffer is not touched.
    if (text.size() >= size)
        return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return true;
}

std::string lastName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// udev writes blanks and other bytes of a label as "\x20".
std::string decodeUdevName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // "USB\x20Disk" becomes "USB Disk"; a backslash without "x" and two hex digits is copied
        // as it is. The casts keep bytes above 0x7F from reaching isxdigit as negative values.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x'
            && std::isxdigit(static_cast<unsigned char>(name[i + 2]))
            && std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            // strtol gets a copy of just the two digits, as it would otherwise read on into hex
            // letters that follow, as in "\x20ab".
            out += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The label of the device from /dev/disk/by-label; empty when none.
std::string deviceLabel(const std::string& source)
{
    if (source.rfind("/dev/", 0) != 0)
        return {};
    char device[PATH_MAX];
    // The source may itself be a link to the device node. Both sides are resolved, so that the
    // comparison below is between real nodes.
    if (!realpath(source.c_str(), device))
        return {};
    DIR* folder = opendir("/dev/disk/by-label");
    if (!folder)
        return {};
    std::string label;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = std::string("/dev/disk/by-label/") + entry->d_name;
        char target[PATH_MAX];
        if (realpath(link.c_str(), target) && std::string(target) == device) {
            label = decodeUdevName(entry->d_name);
            break;
        }
    }
    closedir(folder);
    return label;
}

// Takes the first name that is not empty: the disk's label, the last folder of the mount point,
// the last part of the source. Without a label, a mount at "/mnt/data" gives "data", and the root
// on "/dev/sda2" gives "sda2".
std::string volumeLabel(const MountEntry& entry)
{
    std::string label = deviceLabel(entry.source);
    if (label.empty() && entry.mountPoint != "/")
        label = lastName(entry.mountPoint);
    if (label.empty())
        label = lastName(entry.source);
    return label;
}

// The visible mount exactly at the path, or nothing with the last error set.
std::optional<MountEntry> mountAtArgument(LPCWSTR rootPathName)
{
    std::optional<std::string> path = pathArgument(rootPathName);
    if (!path)
        return std::nullopt;
    // Holding the snapshot keeps `entry` valid even if another thread causes a new parse. The
    // caller gets a copy, which does not depend on it.
    const auto table = mountTableSnapshot();
    const MountEntry* entry = nullptr;
    // A given name has to be a mount point itself, while null stands for whatever mount holds the
    // working folder.
    if (rootPathName)
        entry = findMountAt(*table, *path);
    else
        entry = findMountOf(*table, resolveExisting(*path), false);
    if (entry)
        return *entry;
    // Tells a path that cannot be reached, which gives its own error, from one that exists but is
    // no mount point.
    struct stat status {};
    if (stat(path->c_str(), &status) != 0)
        setLastErrorFromErrno(errno, *path);
    else
        SetLastError(ERROR_DIR_NOT_ROOT);
    return std::nullopt;
}

}

}

using namespace winapi;

DWORD WINAPI GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer)
{
    std::u16string list;
    const auto table = mountTableSnapshot();
    for (const MountEntry& entry : *table) {
        if (entry.volume) {
            // Each root carries its own terminator and copyOut adds the one that closes the list:
            // "/" and "/home/" make 2 + 7 = 9 characters plus the last zero.
            list += utf16FromUtf8Replacing(volumeRootOf(entry));
            list += u'\0';
        }
    }
    // Without a buffer, or with one too small, the answer is the size needed including the last
    // terminator (10 for the example above); on success it is the length without it (9). A caller
    // can tell them apart by comparing with `bufferLength`.
    if (!buffer || !copyOut(list, buffer, bufferLength))
        return static_cast<DWORD>(list.size() + 1);
    return static_cast<DWORD>(list.size());
}

BOOL WINAPI GetVolumePathNameW(LPCWSTR fileName, LPWSTR volumePathName, DWORD bufferLength)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::optional<std::string> path = nativePathFromWide(fileName);
    if (!path)
        return FALSE;
    const auto table = mountTableSnapshot();
    // The file need not exist, since resolveExisting keeps the missing part. All visible mounts
    // are searched, not just volumes, so a file on a tmpfs gets that mount as its root.
    const MountEntry* entry = findMountOf(*table, resolveExisting(*path), false);
    const std::string root = entry ? volumeRootOf(*entry) : std::string("/");
    if (!volumePathName || !copyOut(utf16FromUtf8Replacing(root), volumePathName, bufferLength)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                                PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes)
{
    struct statvfs status {};
    if (!statusOfArgument(directoryName, status))
        return FALSE;
    const ULONGLONG unit = blockSize(status);
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree below includes.
    // The counts are widened to 64 bits before the multiplication.
    if (freeBytesAvailableToCaller)
        freeBytesAvailableToCaller->QuadPart = ULONGLONG{status.f_bavail} * unit;
    if (totalNumberOfBytes)
        totalNumberOfBytes->QuadPart = ULONGLONG{status.f_blocks} * unit;
    if (totalNumberOfFreeBytes)
        totalNumberOfFreeBytes->QuadPart = ULONGLONG{status.f_bfree} * unit;
    return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                              LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters)
{
    struct statvfs status {};
    if (!statusOfArgument(rootPathName, status))
        return FALSE;
    const ULONGLONG unit = blockSize(status);
    // A sector is 512 bytes, or the whole block when that is smaller, so a cluster has at least
    // one sector: a block of 4096 gives 8.
    const ULONGLONG sector = unit < 512 ? unit : 512;
    // Counts that do not fit a DWORD stop at 0xFFFFFFFF; a bare cast would wrap a huge disk to a
    // small number.
    const auto cut = [](ULONGLONG value) { return static_cast<DWORD>(value > 0xFFFFFFFFu ? 0xFFFFFFFFu : value); };
    if (sectorsPerCluster)
        *sectorsPerCluster = cut(unit / sector);
    if (bytesPerSector)
        *bytesPerSector = cut(sector);
    if (numberOfFreeClusters)
        *numberOfFreeClusters = cut(status.f_bavail);
    if (totalNumberOfClusters)
        *totalNumberOfClusters = cut(status.f_blocks);
    return TRUE;
}

BOOL WINAPI GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                                  LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                                  LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize)
{
    const std::optional<MountEntry> entry = mountAtArgument(rootPathName);
    if (!entry)
        return FALSE;
    struct statvfs status {};
    struct stat info {};
    // Both calls come before the first output, so a failure here leaves the caller's buffers as
    // they were. A file system name that does not fit is noticed only after the label was written.
    if (statvfs(entry->mountPoint.c_str(), &status) != 0 || stat(entry->mountPoint.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno, entry->mountPoint);
        return FALSE;
    }
    if (volumeNameBuffer
        && !copyOut(utf16FromUtf8Replacing(volumeLabel(*entry)), volumeNameBuffer, volumeNameSize)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (fileSystemNameBuffer
        && !copyOut(utf16FromUtf8Replacing(entry->fileSystemType), fileSystemNameBuffer, fileSystemNameSize)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (volumeSerialNumber) {
        // Folds the device number to 32 bits so that its upper half counts too: 0x100000802 gives
        // 0x802 ^ 0x1 = 0x803.
        const auto device = static_cast<uint64_t>(info.st_dev);
        *volumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
    }
    if (maximumComponentLength)
        *maximumComponentLength = static_cast<DWORD>(status.f_namemax);
    if (fileSystemFlags) {
        DWORD flags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
        // Either the file system as a whole or just this mount of it can be read-only.
        if ((status.f_flag & ST_RDONLY) || entry->readOnly)
            flags |= FILE_READ_ONLY_VOLUME;
        *fileSystemFlags = flags;
    }
    return TRUE;
}

UINT WINAPI GetDriveTypeW(LPCWSTR rootPathName)
{
    const std::optional<MountEntry> entry = mountAtArgument(rootPathName);
    // Every failed lookup ends here, also for an existing folder that is no mount point; the last
    // error set by mountAtArgument tells them apart.
    if (!entry)
        return DRIVE_NO_ROOT_DIR;
    return driveTypeOf(*entry, isRemovableDevice(*entry));
}
