/*
 * Translates between native paths, runs of item IDs and SLocation places. A run is the items'
 * bytes without the terminating 0, and an empty one is the desktop. parseDiskPath and parseName
 * build runs from names that exist on disk, and resolve turns an absolute run back into a place.
 * The functions for attributes, display names, icons and children then work from that place. Since
 * resolve checks a run's form and not whether its file exists, a missing file shows only in those
 * later calls. No results are cached, so volumes and attributes are asked for anew each time.
 */
#include "winapi/shell/ShellNamespace.h"

#include "winapi/shell/ItemIdList.h"
#include "winapi/shell/SpecialFolders.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace winapi::shell {

namespace {

// The first byte of an item's data tells its kind. The item builders write these values and
// resolve compares against them, so a change to one makes lists already handed out unreadable.
constexpr char rootType = 0x1F;
constexpr char computerTag = 'C';
constexpr char homeTag = 'H';
constexpr char volumeType = 0x2F;
constexpr char segmentType = 0x31;

// The computer's parse name (the platform's class id of the computer folder).
constexpr char16_t computerParseName[] = u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// One item must stand for exactly one step down. A name with "/" or ".." could lead elsewhere, and
// a zero byte would cut the path short in system calls.
bool isSegmentName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

// "/" or "/a/b": no empty, "." or ".." segments and no trailing "/".
bool isNormalizedAbsolute(std::string_view path)
{
    if (path == "/")
        return true;
    if (path.size() < 2 || path.front() != '/' || path.back() == '/')
        return false;
    // For "/a/b" this checks "a" at 1 and "b" at 3, then start becomes 5 and the loop ends.
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (!isSegmentName(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::string joinPath(const std::string& folder, std::string_view name)
{
    // Adds a "/" only where none is there: "/" and "etc" give "/etc", "/home" and "etc" give
    // "/home/etc".
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// The segments of a path, split at "/", without empty and "." segments;
// nothing when a ".." segment appears (never resolved lexically: a link may
// stand before it).
std::optional<std::vector<std::string>> segmentsOf(std::string_view path)
{
    std::vector<std::string> segments;
    size_t start = 0;
    // "/a//b/" gives "a" and "b". The loop also visits the empty piece after a final "/", where
    // substr at the very end is still valid.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..")
            return std::nullopt;
        if (!segment.empty() && segment != ".")
            segments.emplace_back(segment);
        start = end + 1;
    }
    return segments;
}

// The bytes of a wide name or path (see fileNameFromUtf16).
std::optional<std::string> bytesOfName(const std::u16string& text)
{
    // The conversion below stops at the first zero unit, so a name holding one would silently be
    // shortened.
    if (text.find(u'\0') != std::u16string::npos)
        return std::nullopt;
    return fileNameFromUtf16(text.c_str());
}

DWORD attributesOfPath(const std::string& path)
{
    return GetFileAttributesW(utf16FromFileName(path).c_str());
}

// The volume roots, without their trailing "/" (except "/").
std::vector<std::string> volumeRoots()
{
    std::vector<std::string> roots;
    std::u16string buffer(1024, u'\0');
    // When the buffer is too small the call returns the length it needs. The buffer grows and the
    // call is repeated, since volumes may have been added in between.
    for (;;) {
        const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return roots;
        if (length < buffer.size())
            break;
        buffer.assign(length + 1, u'\0');
    }
    // The roots stand one after another, each ended by a zero, and an empty string ends them all.
    for (const char16_t* root = buffer.c_str(); *root; root += std::char_traits<char16_t>::length(root) + 1) {
        auto path = utf8FromUtf16(root);
        if (!path)
            continue;
        // "/media/usb/" becomes "/media/usb", the form resolve accepts, while "/" stays as it is.
        while (path->size() > 1 && path->back() == '/')
            path->pop_back();
        if (isNormalizedAbsolute(*path))
            roots.push_back(*path);
    }
    return roots;
}

// The deepest volume root that is a leading part of the normalized path;
// "/" when none is.
std::string volumeRootOf(const std::string& path)
{
    std::string best = "/";
    for (const std::string& root : volumeRoots()) {
        // Only a root longer than the best so far can win, so with "/media" and "/media/usb" the
        // deeper one is kept in either order.
        if (root == "/" || root.size() <= best.size())
            continue;
        // The match must end at a "/" or at the path's end; otherwise "/mnt/a" would claim
        // "/mnt/ab".
        if (path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
            best = root;
    }
    return best;
}

HRESULT lastErrorResult()
{
    const DWORD error = GetLastError();
    // An error of 0 would convert to S_OK, so a failure with no code set becomes E_FAIL.
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The root folder of a volume place as the volume calls take it, with its
// trailing "/".
std::u16string volumeRootText(const SLocation& volume)
{
    return utf16FromFileName(volume.path == "/" ? volume.path : volume.path + "/");
}

bool isRemovableVolume(const SLocation& volume)
{
    return GetDriveTypeW(volumeRootText(volume).c_str()) == DRIVE_REMOVABLE;
}

bool isDiskPlace(const SLocation& location)
{
    return location.place == EPlace::home || location.place == EPlace::volume || location.place == EPlace::path;
}

}

LPWSTR newTaskText(const std::u16string& text)
{
    // The extra unit is for the terminator. The caller owns the copy and frees it with
    // CoTaskMemFree; null means out of memory.
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy)
        std::char_traits<char16_t>::copy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string runOf(const ITEMIDLIST* list)
{
    // A null list gives an empty run, the same as the desktop's.
    return {reinterpret_cast<const char*>(list), itemListBytes(list)};
}

std::string computerItem()
{
    return {rootType, computerTag};
}
std::string homeItem()
{
    return {rootType, homeTag};
}
std::string volumeItem(const std::string& mountPoint)
{
    // The type byte is put before the whole mount point, so "/" in this item does not separate
    // items as it does segments.
    return volumeType + mountPoint;
}
std::string segmentItem(std::string_view name)
{
    return segmentType + std::string(name);
}

std::optional<SLocation> resolve(std::string_view run)
{
    std::vector<std::string_view> items;
    for (size_t at = 0; at < run.size();) {
        if (run.size() - at < 2)
            return std::nullopt;
        const USHORT size = itemSize(run.data() + at);
        // A size below 2 cannot cover its own field, and one beyond the rest would read past the
        // run. Checking both also makes sure the loop advances.
        if (size < 2 || size > run.size() - at)
            return std::nullopt;
        items.push_back(run.substr(at + 2, size - 2u));
        at += size;
    }
    SLocation location;
    if (items.empty())
        return location;
    size_t next = 1;
    if (items[0] == computerItem()) {
        location.place = EPlace::computer;
        if (items.size() >= 2) {
            const std::string_view volume = items[1];
            // Requires the form parseDiskPath writes, so joining segments gives a normalized path.
            // Whether the volume is still mounted is not checked.
            if (volume.empty() || volume[0] != volumeType || !isNormalizedAbsolute(volume.substr(1)))
                return std::nullopt;
            location.place = EPlace::volume;
            location.path = std::string(volume.substr(1));
            next = 2;
        }
    } else if (items[0] == homeItem()) {
        // The item holds no path, so a stored list follows the home folder as it is now.
        const auto home = homeFolder();
        if (!home)
            return std::nullopt;
        location.place = EPlace::home;
        location.path = *home;
    } else {
        return std::nullopt;
    }
    // Every further item must be a segment, and each one extends the path. The computer, volume
    // "/" and segments "etc" and "hosts" resolve to "/etc/hosts".
    for (size_t i = next; i < items.size(); ++i) {
        const std::string_view item = items[i];
        if (location.place == EPlace::computer || item.empty() || item[0] != segmentType
            || !isSegmentName(item.substr(1)))
            return std::nullopt;
        location.place = EPlace::path;
        location.path = joinPath(location.path, item.substr(1));
    }
    return location;
}

std::optional<SLocation> resolve(const ITEMIDLIST* absoluteList)
{
    return resolve(runOf(absoluteList));
}

HRESULT parseDiskPath(const std::string& path, std::string& absoluteRun)
{
    if (path.empty() || path.front() != '/')
        return E_INVALIDARG;
    const auto segments = segmentsOf(path);
    if (!segments)
        return E_INVALIDARG;
    // Rebuilding from the segments drops doubled slashes and "." steps: "//etc/./hosts/" becomes
    // "/etc/hosts", and no segments at all leave "/".
    std::string normalized;
    for (const std::string& segment : *segments)
        normalized += "/" + segment;
    if (normalized.empty())
        normalized = "/";
    struct stat status;
    // lstat does not follow a final link, so a broken link still gets a list of its own.
    if (lstat(normalized.c_str(), &status) != 0)
        return HRESULT_FROM_WIN32(win32ErrorFromErrno(errno, normalized));
    const std::string root = volumeRootOf(normalized);
    std::string run;
    if (!appendItem(run, computerItem()) || !appendItem(run, volumeItem(root)))
        return E_INVALIDARG;
    // Only the part below the volume root becomes segments: root "/media/usb" and path
    // "/media/usb/a/b" leave "a" and "b". The normalized path has no ".." left, so the result can
    // be used unchecked.
    const auto rest = segmentsOf(std::string_view(normalized).substr(root == "/" ? 0 : root.size()));
    for (const std::string& segment : *rest)
        if (!appendItem(run, segmentItem(segment)))
            return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // The caller's run is written only on success.
    absoluteRun = std::move(run);
    return S_OK;
}

HRESULT parseName(std::string_view folderRun, const SLocation& folder, const std::u16string& name,
                  std::string& relativeRun)
{
    if (name.empty())
        return E_INVALIDARG;
    // Names given to the desktop or the computer are parsed to an absolute run first, and the
    // folder's own run is then cut from its front.
    if (folder.place == EPlace::desktop || folder.place == EPlace::computer) {
        std::string absolute;
        if (name == computerParseName) {
            appendItem(absolute, computerItem());
        } else {
            const auto path = bytesOfName(name);
            if (!path)
                return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
            // Stays empty for a relative name that matches no volume, which is then reported as
            // not found. If several volumes share a last name, the last one listed is taken.
            std::optional<std::string> diskPath;
            if (path->front() == '/') {
                diskPath = *path;
            } else if (folder.place == EPlace::computer) {
                // A volume by the last name of its mount point.
                for (const std::string& root : volumeRoots())
                    if (root != "/" && root.substr(root.rfind('/') + 1) == *path)
                        diskPath = root;
            }
            if (!diskPath)
                return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            const HRESULT result = parseDiskPath(*diskPath, absolute);
            if (FAILED(result))
                return result;
        }
        // The result must lie below this folder. For the computer, "/etc" parses to the computer,
        // the volume and "etc", and the relative run keeps the last two.
        if (absolute.compare(0, folderRun.size(), folderRun) != 0)
            return E_INVALIDARG;
        relativeRun = absolute.substr(folderRun.size());
        return S_OK;
    }
    if (!isDiskPlace(folder))
        return E_INVALIDARG;
    const auto text = bytesOfName(name);
    if (!text)
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    if (text->front() == '/')
        return E_INVALIDARG;
    // "a/b" makes two items, while "." makes none and is refused, since it would name the folder
    // itself.
    const auto segments = segmentsOf(*text);
    if (!segments || segments->empty())
        return E_INVALIDARG;
    // The joined path serves only the check on disk below; the run takes just the segments,
    // because it is relative to the folder.
    std::string path = folder.path;
    std::string run;
    for (const std::string& segment : *segments) {
        path = joinPath(path, segment);
        if (!appendItem(run, segmentItem(segment)))
            return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    struct stat status;
    // Tests the full path once, which also fails when a folder in the middle is missing.
    if (lstat(path.c_str(), &status) != 0)
        return HRESULT_FROM_WIN32(win32ErrorFromErrno(errno, path));
    relativeRun = std::move(run);
    return S_OK;
}

HRESULT attributesOf(const SLocation& location, SFGAOF& attributes)
{
    // A place with this set can be opened as a folder; SFGAO_FILESYSTEM is added only for places
    // that have a path of their own.
    const SFGAOF folder = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    switch (location.place) {
    case EPlace::desktop:
    case EPlace::computer:
        attributes = folder;
        return S_OK;
    default:
        break;
    }
    const DWORD fileAttributes = attributesOfPath(location.path);
    if (fileAttributes == INVALID_FILE_ATTRIBUTES)
        return lastErrorResult();
    attributes = SFGAO_FILESYSTEM;
    if (fileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        attributes |= folder;
    else
        attributes |= SFGAO_STREAM;
    // Only items below a volume or the home folder can show as hidden or as links. A volume or
    // home folder is not marked so, even when its directory has these attributes.
    if (location.place == EPlace::path) {
        if (fileAttributes & FILE_ATTRIBUTE_HIDDEN)
            attributes |= SFGAO_HIDDEN;
        if (fileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            attributes |= SFGAO_LINK;
    }
    if (fileAttributes & FILE_ATTRIBUTE_READONLY)
        attributes |= SFGAO_READONLY;
    if (location.place == EPlace::volume && isRemovableVolume(location))
        attributes |= SFGAO_REMOVABLE;
    return S_OK;
}

std::u16string displayNameOf(const SLocation& location, SHGDNF flags)
{
    const bool forParsing = (flags & SHGDN_FORPARSING) != 0;
    switch (location.place) {
    case EPlace::desktop:
        return u"Desktop";
    case EPlace::computer:
        // The parse name is the text parseName recognizes, so it leads back to the same place.
        return forParsing ? computerParseName : u"Computer";
    case EPlace::home:
        if (!forParsing)
            return u"Home";
        break;
    case EPlace::volume:
        if (!forParsing) {
            // An unlabelled or unreadable volume falls through to its mount point as the name.
            WCHAR label[MAX_PATH + 1] = {};
            if (GetVolumeInformationW(volumeRootText(location).c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                      nullptr, nullptr, 0)
                && label[0])
                return label;
        }
        break;
    case EPlace::path: {
        // A parse name keeps every byte of the name; a shown one is readable.
        const std::string_view name = std::string_view(location.path).substr(location.path.rfind('/') + 1);
        if (!forParsing)
            return readableFileName(name);
        // For "/a/b.txt", SHGDN_FORPARSING with SHGDN_INFOLDER gives "b.txt", and SHGDN_FORPARSING
        // alone gives the full path.
        if (flags & SHGDN_INFOLDER)
            return utf16FromFileName(name);
        break;
    }
    }
    // A home folder or volume asked for parsing gets its full path, whatever SHGDN_INFOLDER says.
    return utf16FromFileName(location.path);
}

int iconIndexOf(const SLocation& location, bool opened)
{
    switch (location.place) {
    case EPlace::desktop:
        return opened ? SIID_FOLDEROPEN : SIID_FOLDER;
    case EPlace::computer:
        return SIID_DESKTOPPC;
    case EPlace::home:
        return SIID_USERS;
    case EPlace::volume:
        return isRemovableVolume(location) ? SIID_DRIVEREMOVE : SIID_DRIVEFIXED;
    case EPlace::path:
        break;
    }
    // If the attributes cannot be read, the item gets the plain document icon and no error is
    // reported.
    const DWORD fileAttributes = attributesOfPath(location.path);
    if (fileAttributes != INVALID_FILE_ATTRIBUTES && (fileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return opened ? SIID_FOLDEROPEN : SIID_FOLDER;
    return SIID_DOCNOASSOC;
}

HRESULT checkFolder(const SLocation& location)
{
    // The desktop and the computer have no directory behind them, so there is nothing to check.
    if (!isDiskPlace(location))
        return S_OK;
    const DWORD fileAttributes = attributesOfPath(location.path);
    if (fileAttributes == INVALID_FILE_ATTRIBUTES)
        return lastErrorResult();
    return (fileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? S_OK : HRESULT_FROM_WIN32(ERROR_DIRECTORY);
}

HRESULT childrenOf(const SLocation& folder, SHCONTF flags, std::vector<std::string>& children)
{
    // Cleared first, so that a failure does not leave the caller with old entries.
    children.clear();
    const bool folders = (flags & SHCONTF_FOLDERS) != 0;
    const bool nonFolders = (flags & SHCONTF_NONFOLDERS) != 0;
    if (folder.place == EPlace::desktop) {
        if (folders) {
            children.push_back(computerItem());
            // The home item is listed only when it can also be resolved.
            if (homeFolder())
                children.push_back(homeItem());
        }
        return S_OK;
    }
    if (folder.place == EPlace::computer) {
        // All children of the computer are volumes, which count as folders, so asking only for
        // other items gives an empty list.
        if (folders)
            for (const std::string& root : volumeRoots())
                children.push_back(volumeItem(root));
        return S_OK;
    }
    DIR* directory = opendir(folder.path.c_str());
    if (!directory)
        return HRESULT_FROM_WIN32(win32ErrorFromErrno(errno, folder.path));
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        // The name is copied because the next readdir may overwrite the entry.
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(directory);
    // readdir promises no order; sorting by bytes makes the listing repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const DWORD fileAttributes = attributesOfPath(joinPath(folder.path, name));
        // An entry may vanish after it was read or be unreadable; it is left out and the rest are
        // still listed.
        if (fileAttributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if ((fileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(flags & SHCONTF_INCLUDEHIDDEN))
            continue;
        const bool isFolder = (fileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A folder needs SHCONTF_FOLDERS and anything else SHCONTF_NONFOLDERS; with neither flag
        // the list stays empty.
        if (isFolder ? folders : nonFolders)
            children.push_back(segmentItem(name));
    }
    return S_OK;
}

}
