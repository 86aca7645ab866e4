// kernel32: volumes and their disk space.
#pragma once

#include "winapi/base.h"

// Volumes are the mounts of /proc/self/mountinfo that hold user files (see
// winapi::readMountTable); a volume's root is its mount point with a
// trailing "/". There are no drive letters and no volume GUID paths.
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u

#define FILE_CASE_SENSITIVE_SEARCH 0x00000001u
#define FILE_CASE_PRESERVED_NAMES 0x00000002u
#define FILE_UNICODE_ON_DISK 0x00000004u
#define FILE_READ_ONLY_VOLUME 0x00080000u

// The volume roots, each terminated, the list terminated once more. Answers
// the length written without the last terminator; when `bufferLength` is too
// small, the length needed including it (nothing written).
DWORD WINAPI GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer);
// The root of the mount that holds the path (which need not exist; symbolic
// links of its existing part are followed), always ending with "/". Too
// small a buffer fails with ERROR_FILENAME_EXCED_RANGE.
BOOL WINAPI GetVolumePathNameW(LPCWSTR fileName, LPWSTR volumePathName, DWORD bufferLength);
// Any folder of the volume; null is the current folder's. Each output may be
// null.
BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                                PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes);
// Clusters are the file system's fragments, sectors 512 bytes; counts above
// 2^32 - 1 are cut to it.
BOOL WINAPI GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                              LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);
// `rootPathName` must be a mount point (ERROR_DIR_NOT_ROOT otherwise); null
// is the current folder's volume. The label is the file system's label when
// the device has one, else the mount point's last name, else the device's
// last name; the serial number folds the device number; the file-system
// name is the Linux type ("ext4"). A text that does not fit its buffer
// fails with ERROR_BAD_LENGTH.
BOOL WINAPI GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                                  LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                                  LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize);
// DRIVE_* of a mount point; DRIVE_NO_ROOT_DIR for a path where nothing is
// mounted. Null is the current folder's volume.
UINT WINAPI GetDriveTypeW(LPCWSTR rootPathName);
