// The kernel's volume queries behind the file system and its volume objects.
//
// The functions that older systems lack are looked up by name in
// "kernel32.dll" when the object is made; a missing one is null and the
// query that needs it answers the null string or no enumeration, so callers
// fall back. Roots and mount points end with the native separator ("/"),
// which stands where the system writes a backslash. One caller at a time;
// make one per thread.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/String.h"
#include "winapi/kernel32.h"

#include <cstdint>

namespace korvo::win32 {

class CVolumeManager : public CObject {
public:
    using GetDiskFreeSpaceExWFunction = BOOL (*)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    using GetVolumeNameForVolumeMountPointWFunction = BOOL (*)(LPCWSTR, LPWSTR, DWORD);
    using GetVolumePathNameWFunction = BOOL (*)(LPCWSTR, LPWSTR, DWORD);
    using FindFirstVolumeWFunction = HANDLE (*)(LPWSTR, DWORD);
    using FindNextVolumeWFunction = BOOL (*)(HANDLE, LPWSTR, DWORD);
    using FindVolumeCloseFunction = BOOL (*)(HANDLE);
    using GetVolumePathNamesForVolumeNameWFunction = BOOL (*)(LPCWSTR, LPWSTR, DWORD, LPDWORD);

    CVolumeManager();
    CVolumeManager(const CVolumeManager&) = delete;
    CVolumeManager& operator=(const CVolumeManager&) = delete;

    // The text ending with the native separator: kept when it ends with one,
    // else one is appended.
    static String ensureTrailingBackslash(const String& text);

    // The root of the volume holding the path; the null string when the
    // function is missing or fails.
    String getVolumePathName(const String& path);
    // The volume GUID path of a mount point; the null string when the
    // function is missing or fails.
    String getVolumeNameForMountPoint(const String& path);
    // Free bytes the caller may use and free bytes of the whole volume.
    // Win32 failures throw (CFileNotFoundError for a missing path).
    void queryDiskFreeSpace(const String& path, uint64_t& freeBytesAvailableToCaller, uint64_t& totalFreeBytes);
    // Volume GUID paths; null when the enumeration functions are missing.
    P<IConstEnum> getVolumeNames();
    // The volume roots (Strings). Win32 failures throw.
    P<IConstEnum> getLogicalDrives();
    // The mount points (Strings) of a volume GUID path; null when the
    // function is missing. Win32 failures throw.
    P<IConstEnum> getMountPoints(const String& volumeName);
    // The volume's label. Win32 failures throw.
    String getVolumeLabel(const String& root);

    bool hasVolumeNameForMountPoint() const { return m_getVolumeNameForVolumeMountPoint != nullptr; }
    bool hasDiskFreeSpaceEx() const { return m_getDiskFreeSpaceEx != nullptr; }

private:
    GetDiskFreeSpaceExWFunction m_getDiskFreeSpaceEx = nullptr;
    GetVolumeNameForVolumeMountPointWFunction m_getVolumeNameForVolumeMountPoint = nullptr;
    GetVolumePathNameWFunction m_getVolumePathName = nullptr;
    FindFirstVolumeWFunction m_findFirstVolume = nullptr;
    FindNextVolumeWFunction m_findNextVolume = nullptr;
    FindVolumeCloseFunction m_findVolumeClose = nullptr;
    GetVolumePathNamesForVolumeNameWFunction m_getVolumePathNamesForVolumeName = nullptr;
};

}
