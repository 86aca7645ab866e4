/*
 * Parses mountinfo text into entries, decides which of them are volumes, and answers lookups and
 * drive types from the result. parseMountTable fills the entries line by line, lets
 * markHiddenMounts set `hidden` over the complete table, and only then picks volumes, since that
 * choice and the home lookup both skip hidden entries. The find functions return pointers into the
 * caller's vector, so a result is valid only while that vector lives unchanged. driveTypeOf
 * combines the parsed fields with a removable flag that isRemovableDevice reads from sysfs.
 */
#include "winapi/files/MountTable.h"

#include "winapi/files/MountStacking.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace winapi {

namespace {

// Kernel and runtime file systems: never volumes, whatever their source.
constexpr std::array pseudoTypes = {
    "autofs",     "binfmt_misc", "bpf",      "cgroup",     "cgroup2",    "configfs",        "debugfs",
    "devpts",     "devtmpfs",    "efivarfs", "fusectl",    "hugetlbfs",  "mqueue",          "nsfs",
    "proc",       "pstore",      "ramfs",    "rpc_pipefs", "securityfs", "selinuxfs",       "squashfs",
    "sysfs",      "tmpfs",       "tracefs",  "overlay",    "aufs",       "fuse.gvfsd-fuse", "fuse.portal",
    "fuse.lxcfs", "nfsd",
};

// Compared as whole names, so each FUSE variant needs its own entry. isDiskVolume turns "fuse."
// types away, which leaves this list to make a volume of fuse.sshfs outside the media folders.
constexpr std::array networkTypes = {
    "nfs", "nfs4", "cifs",       "smb3",        "smbfs", "ncpfs",
    "afs", "9p",   "fuse.sshfs", "fuse.rclone", "davfs", "fuse.davfs2",
};

constexpr std::array opticalTypes = {"iso9660", "udf"};

// FUSE file systems that show the storage of a camera or phone.
constexpr std::array cameraFuseTypes = {
    "fuse.jmtpfs", "fuse.simple-mtpfs", "fuse.go-mtpfs", "fuse.mtpfs", "fuse.aft-mtp-mount", "fuse.gphotofs",
};

template <size_t N>
bool contains(const std::array<const char*, N>& list, const std::string& value)
{
    return std::any_of(list.begin(), list.end(), [&](const char* entry) { return value == entry; });
}

bool isNetworkType(const std::string& type)
{
    return contains(networkTypes, type);
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// A run of blanks separates like a single one, so no field comes out empty. The views point into
// the text behind `line` and must not outlive it.
std::vector<std::string_view> splitBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A decimal number of digits only, at most 0xFFFFFF before its last digit.
bool parseNumber(std::string_view text, unsigned& value)
{
    if (text.empty())
        return false;
    unsigned result = 0;
    for (const char c : text) {
        // The limit is tested before the multiplication: a result of at most 16777215 grows to at
        // most 167772159, so the next step cannot overflow a 32-bit unsigned.
        if (c < '0' || c > '9' || result > 0xFFFFFFu)
            return false;
        result = result * 10 + static_cast<unsigned>(c - '0');
    }
    value = result;
    return true;
}

// "major:minor".
bool parseDevice(std::string_view text, unsigned& major, unsigned& minor)
{
    const size_t colon = text.find(':');
    // Both halves are parsed into locals, so a bad second half, as in "8:", leaves the caller's
    // major and minor untouched.
    unsigned values[2] = {0, 0};
    if (colon == std::string_view::npos || !parseNumber(text.substr(0, colon), values[0])
        || !parseNumber(text.substr(colon + 1), values[1]))
        return false;
    major = values[0];
    minor = values[1];
    return true;
}

// Compares whole comma-separated items: "ro" is found in "noatime,ro" but not in
// "errors=remount-ro".
bool hasOption(std::string_view options, std::string_view option)
{
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string_view::npos)
            end = options.size();
        if (options.substr(start, end - start) == option)
            return true;
        start = end + 1;
    }
    return false;
}

// `inner` is `outer` or lies below it (whole segments).
bool holds(const std::string& outer, const std::string& inner)
{
    // The root needs its own case: the test below wants a "/" right after the prefix, and in
    // "/home" the character after "/" is "h".
    if (outer == "/")
        return !inner.empty() && inner[0] == '/';
    // The character after the prefix decides: "/home" holds "/home/a", but not "/homework".
    return inner.size() >= outer.size() && inner.compare(0, outer.size(), outer) == 0
        && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

bool isUnderMediaFolder(const std::string& mountPoint)
{
    // rfind with position 0 can match only at the start, so these are prefix tests. The closing
    // "/" leaves out a mount at "/media" itself.
    return mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0;
}

// A camera's FUSE mount, or any FUSE mount of a removable medium.
bool isFuseMediaVolume(const MountEntry& entry)
{
    // The pseudo types are tested first, so that fuse.portal or fuse.lxcfs stays out even when
    // mounted under a media folder.
    if (entry.fileSystemType.rfind("fuse.", 0) != 0 || contains(pseudoTypes, entry.fileSystemType))
        return false;
    return contains(cameraFuseTypes, entry.fileSystemType) || isUnderMediaFolder(entry.mountPoint);
}

bool isDiskVolume(const MountEntry& entry)
{
    if (contains(pseudoTypes, entry.fileSystemType) || entry.fileSystemType.rfind("fuse.", 0) == 0)
        return false;
    // ZFS gives a dataset name as its source instead of a device node, so it passes without the
    // "/dev/" prefix.
    if (entry.source.rfind("/dev/", 0) != 0 && entry.fileSystemType != "zfs")
        return false;
    // A bind mount shows a folder of a file system mounted elsewhere; btrfs
    // subvolumes are whole volumes of their own.
    return entry.root == "/" || entry.fileSystemType == "btrfs" || entry.fileSystemType == "zfs";
}

std::string readFile(const char* path)
{
    std::ifstream stream(path, std::ios::binary);
    // A file that cannot be opened gives the same empty text as an empty one; sysfsFlag takes both
    // as "not set".
    if (!stream)
        return {};
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool sysfsFlag(const std::string& path)
{
    const std::string text = readFile(path.c_str());
    return !text.empty() && text[0] == '1';
}

}

std::string unescapeMountField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            // Three octal digits make one byte: "\040" is 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // "\000" would put a terminator inside a path, and values from "\400" (256) up do not
            // fit a byte. Both stay in the output as written, starting with the backslash copied
            // below.
            if (value > 0 && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::string normalizeAbsolutePath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char buffer[PATH_MAX];
        // When the working folder cannot be read, "/" serves as the base. The doubled slash this
        // makes is harmless, as empty segments are dropped below.
        const std::string base = getcwd(buffer, sizeof buffer) ? buffer : "/";
        absolute = base + "/" + absolute;
    }
    std::vector<std::string> segments;
    size_t start = 0;
    while (start < absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string segment = absolute.substr(start, end - start);
        // This works on the text alone: ".." removes the segment before it without following
        // links, and at the root it has no effect, so "/../a" becomes "/a".
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& segment : segments)
        out += "/" + segment;
    return out.empty() ? "/" : out;
}

std::vector<MountEntry> parseMountTable(std::string_view mountInfo, std::string_view home)
{
    std::vector<MountEntry> table;
    size_t start = 0;
    while (start < mountInfo.size()) {
        size_t end = mountInfo.find('\n', start);
        if (end == std::string_view::npos)
            end = mountInfo.size();
        const std::vector<std::string_view> fields = splitBlanks(mountInfo.substr(start, end - start));
        start = end + 1;
        // id, parent, major:minor, root, mount point, options, optional
        // fields, "-", type, source, super options.
        const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
        // The number of optional fields varies, so type and source are counted from the "-". It
        // has to come after the six fixed fields and be followed by at least two more; a line that
        // does not fit is skipped without giving up the table.
        if (fields.size() < 6 || separator == fields.end() || separator - fields.begin() < 6
            || fields.end() - separator < 3)
            continue;
        MountEntry entry;
        if (!parseNumber(fields[0], entry.id) || !parseNumber(fields[1], entry.parentId)
            || !parseDevice(fields[2], entry.major, entry.minor))
            continue;
        // Decoding waits until the line is split; a "\040" decoded earlier would cut a path with a
        // blank in two.
        entry.root = unescapeMountField(fields[3]);
        entry.mountPoint = unescapeMountField(fields[4]);
        if (entry.mountPoint.empty() || entry.mountPoint[0] != '/' || entry.root.empty())
            continue;
        // markHiddenMounts requires normalized mount points, and the find functions compare them
        // as plain text.
        entry.mountPoint = normalizeAbsolutePath(entry.mountPoint);
        entry.readOnly = hasOption(fields[5], "ro");
        entry.fileSystemType = unescapeMountField(separator[1]);
        entry.source = unescapeMountField(separator[2]);
        table.push_back(std::move(entry));
    }

    // Needs the complete table, because a later line can hide an earlier one, and has to run
    // before the lookup and the loop below, which read `hidden`.
    markHiddenMounts(table);

    const std::string homePath = home.empty() ? std::string() : normalizeAbsolutePath(std::string(home));
    // Searches all visible mounts, as no entry has been marked a volume yet. The pointer stays
    // good because the table no longer grows.
    const MountEntry* homeMount = homePath.empty() ? nullptr : findMountOf(table, homePath, false);
    for (MountEntry& entry : table) {
        if (entry.hidden)
            continue;
        // The root and the home mount count whatever their type, so an overlay root is a volume
        // although "overlay" is a pseudo type.
        entry.volume = entry.mountPoint == "/" || &entry == homeMount || isDiskVolume(entry)
            || isNetworkType(entry.fileSystemType) || isFuseMediaVolume(entry);
    }
    return table;
}

const MountEntry* findMountOf(const std::vector<MountEntry>& table, const std::string& path, bool volumesOnly)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : table) {
        if (entry.hidden || (volumesOnly && !entry.volume) || !holds(entry.mountPoint, path))
            continue;
        // All candidates hold the path, so the longest mount point is the deepest: for "/home/a",
        // "/home" wins over "/". Among equal ones the first stays.
        if (!best || entry.mountPoint.size() > best->mountPoint.size())
            best = &entry;
    }
    return best;
}

const MountEntry* findMountAt(const std::vector<MountEntry>& table, const std::string& path)
{
    // A relative path has to be refused before normalizing, which would complete it with the
    // working folder.
    if (path.empty() || path[0] != '/')
        return nullptr;
    const std::string wanted = normalizeAbsolutePath(path);
    for (const MountEntry& entry : table) {
        if (!entry.hidden && entry.mountPoint == wanted)
            return &entry;
    }
    return nullptr;
}

// The first match wins, so the order matters: a disc in a drive that reports itself removable is
// still DRIVE_CDROM, and a share mounted under /media is still DRIVE_REMOTE.
UINT driveTypeOf(const MountEntry& entry, bool removableDevice)
{
    const std::string& type = entry.fileSystemType;
    if (isNetworkType(type))
        return DRIVE_REMOTE;
    if (contains(opticalTypes, type) || entry.source.rfind("/dev/sr", 0) == 0)
        return DRIVE_CDROM;
    if (type == "tmpfs" || type == "ramfs")
        return DRIVE_RAMDISK;
    if (removableDevice || isUnderMediaFolder(entry.mountPoint))
        return DRIVE_REMOVABLE;
    if (entry.volume)
        return DRIVE_FIXED;
    return DRIVE_UNKNOWN;
}

bool isRemovableDevice(const MountEntry& entry)
{
    // Linux gives major 0 to file systems without a block device of their own, so there would be
    // no device folder to ask.
    if (entry.source.rfind("/dev/", 0) != 0 || entry.major == 0)
        return false;
    // This path is a link into the device tree, so the ".." below is taken from the link's target
    // and leads from a partition to its disk. Normalizing the text first would drop the device
    // segment and break that.
    const std::string device = "/sys/dev/block/" + std::to_string(entry.major) + ":" + std::to_string(entry.minor);
    // A partition has the flag on its disk, one folder up.
    return sysfsFlag(device + "/removable") || sysfsFlag(device + "/../removable");
}

std::string volumeRootOf(const MountEntry& entry)
{
    return entry.mountPoint == "/" ? entry.mountPoint : entry.mountPoint + "/";
}

}
