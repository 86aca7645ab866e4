/*
 * Wraps the Win32 volume functions for the volume classes. The constructor looks several of them
 * up in kernel32 at run time, so their pointers may be null, and each method that uses one checks
 * it first and answers null or takes an older function instead. Name and path lookups also answer
 * null when the system call fails, while the queries for space, label and drives throw. Lists are
 * gathered into an array before they are returned, so no search handle or buffer outlives a call.
 */
#include "korvo/windows/VolumeManager.h"

#include "korvo/ConstArray.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/NativeSeparator.h"
#include "korvo/windows/WideText.h"

#include <string>
#include <vector>

namespace korvo::win32 {

namespace {

constexpr DWORD logicalDriveBufferLength = 2000;
constexpr DWORD labelBufferLength = 1000;
constexpr DWORD volumeNameBufferLength = 261;

template <class Function>
Function lookUp(HMODULE module, const char* name)
{
    // A missing module and a missing function both give null, so callers need to test only the
    // pointer.
    return module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

// The zero-separated texts of a list that ends with an empty text.
P<IConstEnum> textsOf(const char16_t* list, size_t length)
{
    P<CConstArray> texts = newConstArrayObject();
    size_t start = 0;
    // For "C:\", zero, "D:\", zero, zero the texts start at 0 and 4, and the zero at 8 ends the
    // list. The length guards against a list without that last zero.
    while (start < length && list[start]) {
        size_t end = start;
        while (end < length && list[end])
            ++end;
        const String text = String::fromWideCount(list + start, static_cast<int32_t>(end - start));
        texts->add(PC<IBase>(text.get()));
        start = end + 1;
    }
    return texts->getConstEnum();
}

}

CVolumeManager::CVolumeManager()
{
    // Never freed: the layer's modules stay for the process's life.
    const HMODULE kernel = LoadLibraryA("kernel32.dll");
    m_getDiskFreeSpaceEx = lookUp<GetDiskFreeSpaceExWFunction>(kernel, "GetDiskFreeSpaceExW");
    m_getVolumeNameForVolumeMountPoint =
        lookUp<GetVolumeNameForVolumeMountPointWFunction>(kernel, "GetVolumeNameForVolumeMountPointW");
    m_getVolumePathName = lookUp<GetVolumePathNameWFunction>(kernel, "GetVolumePathNameW");
    m_findFirstVolume = lookUp<FindFirstVolumeWFunction>(kernel, "FindFirstVolumeW");
    m_findNextVolume = lookUp<FindNextVolumeWFunction>(kernel, "FindNextVolumeW");
    m_findVolumeClose = lookUp<FindVolumeCloseFunction>(kernel, "FindVolumeClose");
    m_getVolumePathNamesForVolumeName =
        lookUp<GetVolumePathNamesForVolumeNameWFunction>(kernel, "GetVolumePathNamesForVolumeNameW");
}

String CVolumeManager::ensureTrailingBackslash(const String& text)
{
    return withTrailingSeparator(text);
}

String CVolumeManager::getVolumePathName(const String& path)
{
    if (!m_getVolumePathName)
        return String();
    const std::u16string wide = wideTextOf(path);
    // Twice the path's length, but at least 260: a path of 10 units gets 260, one of 200 units
    // gets 400. The buffer is larger than the length told to the system, so its last unit stays
    // zero.
    DWORD length = static_cast<DWORD>(wide.size()) * 2;
    if (length < 259)
        length = 260;
    std::vector<char16_t> buffer(length + 3, u'\0');
    if (!m_getVolumePathName(wide.c_str(), buffer.data(), length + 2))
        return String();
    return String::fromWide(buffer.data());
}

String CVolumeManager::getVolumeNameForMountPoint(const String& path)
{
    if (!m_getVolumeNameForVolumeMountPoint)
        return String();
    // The system function accepts a mount point only with its trailing backslash.
    const std::u16string wide = wideTextOf(ensureTrailingBackslash(path));
    const auto length = static_cast<DWORD>(wide.size());
    // The answer is a volume name of about 50 units, however long the path is, so the added units
    // alone have room for it.
    std::vector<char16_t> buffer(length + 103, u'\0');
    // CFileSystemVolume::getID reads the last error after a null answer, so nothing on this way
    // out may replace it.
    if (!m_getVolumeNameForVolumeMountPoint(wide.c_str(), buffer.data(), length + 101))
        return String();
    return String::fromWide(buffer.data());
}

void CVolumeManager::queryDiskFreeSpace(const String& path, uint64_t& freeBytesAvailableToCaller,
                                        uint64_t& totalFreeBytes)
{
    const std::u16string wide = wideTextOf(ensureTrailingBackslash(path));
    if (m_getDiskFreeSpaceEx) {
        ULARGE_INTEGER available{};
        ULARGE_INTEGER totalFree{};
        if (!m_getDiskFreeSpaceEx(wide.c_str(), &available, nullptr, &totalFree))
            throwWin32Error(GetLastError());
        freeBytesAvailableToCaller = available.QuadPart;
        totalFreeBytes = totalFree.QuadPart;
        return;
    }
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpaceW(wide.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        throwWin32Error(GetLastError());
    // Widened before the first multiplication, as 32 bits overflow from 4 GB on: 8 sectors of 512
    // bytes in 2,000,000 clusters are 8,192,000,000 bytes. This function makes no difference
    // between the caller's share and the total, so both results are the same.
    const uint64_t bytes = uint64_t{sectorsPerCluster} * bytesPerSector * freeClusters;
    freeBytesAvailableToCaller = bytes;
    totalFreeBytes = bytes;
}

P<IConstEnum> CVolumeManager::getVolumeNames()
{
    // A search needs all three functions, as it could not be continued or closed without the
    // others. Null says that volumes cannot be listed, while a search that fails to start gives an
    // empty list.
    if (!m_findFirstVolume || !m_findNextVolume || !m_findVolumeClose)
        return nullptr;
    P<CConstArray> names = newConstArrayObject();
    std::vector<char16_t> buffer(volumeNameBufferLength, u'\0');
    const HANDLE search = m_findFirstVolume(buffer.data(), volumeNameBufferLength - 1);
    if (search == INVALID_HANDLE_VALUE)
        return names->getConstEnum();
    do {
        const String name = String::fromWide(buffer.data());
        names->add(PC<IBase>(name.get()));
    } while (m_findNextVolume(search, buffer.data(), volumeNameBufferLength - 1));
    // A volume search has its own closing function; CloseHandle does not fit it.
    m_findVolumeClose(search);
    return names->getConstEnum();
}

P<IConstEnum> CVolumeManager::getLogicalDrives()
{
    // The list may outgrow any fixed buffer: a result beyond the buffer is
    // the size needed, and nothing was written.
    DWORD capacity = logicalDriveBufferLength;
    for (;;) {
        std::vector<char16_t> buffer(capacity + 1, u'\0');
        const DWORD length = GetLogicalDriveStringsW(capacity, buffer.data());
        if (length == 0)
            throwWin32Error(GetLastError());
        // On success the length leaves out the final zero and so is below the capacity. A result
        // that is not below it is the size to try next.
        if (length < capacity)
            return textsOf(buffer.data(), length);
        // Drives may be added between two calls, so the larger buffer is checked again like the
        // first.
        capacity = length + 1;
    }
}

P<IConstEnum> CVolumeManager::getMountPoints(const String& volumeName)
{
    if (!m_getVolumePathNamesForVolumeName)
        return nullptr;
    const std::u16string wide = wideTextOf(volumeName);
    DWORD needed = 0;
    // Asks for the size only. Success without a buffer means that there is nothing to return, so
    // the volume has no mount point; the usual outcome is ERROR_MORE_DATA with the size in needed.
    if (m_getVolumePathNamesForVolumeName(wide.c_str(), nullptr, 0, &needed))
        return newConstArrayObject()->getConstEnum();
    const DWORD error = GetLastError();
    if (error != ERROR_MORE_DATA)
        throwWin32Error(error);
    // The spare units leave room for mount points added between the two calls. If even those do
    // not suffice, the second call fails and throws.
    const DWORD capacity = needed + 1000;
    std::vector<char16_t> buffer(capacity + 1, u'\0');
    DWORD length = 0;
    if (!m_getVolumePathNamesForVolumeName(wide.c_str(), buffer.data(), capacity, &length))
        throwWin32Error(GetLastError());
    // The whole capacity may be given, because the empty text at the end of the list stops the
    // reading.
    return textsOf(buffer.data(), capacity);
}

String CVolumeManager::getVolumeLabel(const String& root)
{
    // The root is passed on without adding a backslash, unlike in the space and name queries, so
    // the caller must supply the one that the system function requires.
    const std::u16string wide = wideTextOf(root);
    std::vector<char16_t> buffer(labelBufferLength, u'\0');
    if (!GetVolumeInformationW(wide.c_str(), buffer.data(), labelBufferLength, nullptr, nullptr, nullptr, nullptr,
                               0))
        throwWin32Error(GetLastError());
    return String::fromWide(buffer.data());
}

}
