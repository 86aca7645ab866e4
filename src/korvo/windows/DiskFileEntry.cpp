/*
 * Translates between WIN32_FIND_DATAW entries and the library's own values: name, size, times and
 * attribute bits. Two writers go the other way, changing a file's attributes or creation time on
 * disk and then copying the new value into the caller's entry, so that entry and file agree. A
 * process-wide icon lookup can be swapped at run time, and without one there are no icons.
 */
#include "korvo/windows/DiskFileEntry.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"
#include "korvo/windows/Win32System.h"

#include <atomic>
#include <string>

namespace korvo::win32 {

namespace {

// Atomic, so the lookup can be swapped while other threads ask for icons; null means that none is
// installed.
std::atomic<FDiskFileIconLookup> iconLookup{nullptr};

IWin32System& win32System(const P<ISystem>& system)
{
    return *mustCast<IWin32System>(system.get());
}

// Closes a file handle on every way out.
class CHandleCloser {
public:
    explicit CHandleCloser(HANDLE handle) : m_handle(handle) {}
    ~CHandleCloser() { CloseHandle(m_handle); }
    // Not copyable: a second closer would close the same handle again.
    CHandleCloser(const CHandleCloser&) = delete;
    CHandleCloser& operator=(const CHandleCloser&) = delete;

private:
    HANDLE m_handle;
};

}

FDiskFileIconLookup setDiskFileIconLookup(FDiskFileIconLookup lookup)
{
    // Hands back the previous lookup, so a caller can put it back later.
    return iconLookup.exchange(lookup);
}

P<IURI> getDiskFileIcon(const IURI& uri, bool opened)
{
    // Loaded once into a local, so a swap to null between the test and the call cannot matter.
    const FDiskFileIconLookup lookup = iconLookup.load();
    if (!lookup)
        return nullptr;
    try {
        return lookup(uri, opened);
    } catch (const CException&) {
        // A lookup that fails with a CException counts as having no icon.
        return nullptr;
    }
}

namespace diskentry {

bool isFolder(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

String getName(const WIN32_FIND_DATAW& entry)
{
    // Stops at MAX_PATH units even if no terminating zero was met, so the scan stays inside
    // cFileName.
    int32_t length = 0;
    while (length < static_cast<int32_t>(MAX_PATH) && entry.cFileName[length])
        ++length;
    return String::fromWideCount(entry.cFileName, length);
}

int64_t getSize(const WIN32_FIND_DATAW& entry)
{
    // The high half is widened before the shift; high 1 and low 5 give 4294967301.
    return static_cast<int64_t>((uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow);
}

int64_t toTime(const FILETIME& time)
{
    return win32System(requireSystem()).fileTimeToTime(time);
}

uint32_t getAttributes(const WIN32_FIND_DATAW& entry)
{
    uint32_t attributes = 0;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
        attributes |= IFileObject::attributeHidden;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        attributes |= IFileObject::attributeReadOnly;
    // A symbolic link keeps the Win32 bit, by which walkers pass it over.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

void writeAttributes(const IURI& uri, WIN32_FIND_DATAW& entry, uint32_t attributes)
{
    const std::u16string path = wideTextOf(uriToNativePath(&uri, false));
    DWORD word = GetFileAttributesW(path.c_str());
    if (word == INVALID_FILE_ATTRIBUTES)
        throwWin32Error(GetLastError(), String(), const_cast<IURI*>(&uri));
    // Only these two bits are replaced and the others stay as read: read-only plus archive (0x21)
    // with only hidden requested becomes 0x22.
    word &= ~(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    if (attributes & IFileObject::attributeHidden)
        word |= FILE_ATTRIBUTE_HIDDEN;
    if (attributes & IFileObject::attributeReadOnly)
        word |= FILE_ATTRIBUTE_READONLY;
    if (!SetFileAttributesW(path.c_str(), word))
        throwWin32Error(GetLastError(), String(), const_cast<IURI*>(&uri));
    // Reached only once the disk accepted the change, so a failure leaves the entry as it was.
    entry.dwFileAttributes = word;
}

void writeCreationTime(const IURI& uri, WIN32_FIND_DATAW& entry, int64_t time)
{
    const P<ISystem> system = requireSystem();
    const std::u16string path = wideTextOf(system->uriToNativePath(&uri, false));
    HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throwWin32Error(GetLastError(), String(), const_cast<IURI*>(&uri));
    FILETIME creation{};
    {
        // Also closed when the time cannot be converted.
        const CHandleCloser closer(file);
        win32System(system).timeToFileTime(time, creation);
        // The null arguments leave the last access and last write times alone.
        if (!SetFileTime(file, &creation, nullptr, nullptr))
            throwWin32Error(GetLastError(), String(), const_cast<IURI*>(&uri));
    }
    entry.ftCreationTime = creation;
}

}

}
