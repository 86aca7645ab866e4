// kernel32: open files, finding files, their attributes and times, moving,
// copying and deleting them, and the system folders.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32/handles.h"
#include "winapi/kernel32/time.h"

// Overlapped input and output is not supported: the pointer must be null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_NORMAL 0x00000080u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
                     LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite, LPDWORD numberOfBytesWritten,
                      LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL WINAPI SetEndOfFile(HANDLE file);
// Data reach the disk before it returns; needs write access.
BOOL WINAPI FlushFileBuffers(HANDLE file);

// Whether the file is a program: TRUE (with SCS_64BIT_BINARY) for a
// regular file that anybody may execute or that starts like a program (an
// ELF image or a "#!" script); FALSE otherwise, with the last error 0 for a
// file that is no program.
#define SCS_64BIT_BINARY 6u
BOOL WINAPI GetBinaryTypeW(LPCWSTR applicationName, LPDWORD binaryType);

// Locks between processes, always of the whole file whatever the range
// (flock): exclusive or shared; with LOCKFILE_FAIL_IMMEDIATELY a lock held
// elsewhere fails at once with ERROR_LOCK_VIOLATION. Only synchronous
// calls: the OVERLAPPED must be null. Closing the handle unlocks.
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001u
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002u
BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytesToLockLow, DWORD bytesToLockHigh,
                       LPOVERLAPPED overlapped);
BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytesToUnlockLow, DWORD bytesToUnlockHigh,
                         LPOVERLAPPED overlapped);

#define MAX_PATH 260u

// ---- Finding files and their attributes ----

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_WRITE_ATTRIBUTES 0x00000100u

// Attributes on Linux: DIRECTORY for folders; READONLY when the owner may not
// write; HIDDEN when the name starts with "." or the extended attribute
// "user.hidden" holds "1"; REPARSE_POINT for symbolic links (the other
// values are those of the link's target when it exists); NORMAL when no
// other bit applies. SYSTEM and ARCHIVE are never reported.
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
using LPWIN32_FILE_ATTRIBUTE_DATA = WIN32_FILE_ATTRIBUTE_DATA*;

enum GET_FILEEX_INFO_LEVELS {
    GetFileExInfoStandard,
    GetFileExMaxInfoLevel,
};

// `*` and `?` match in the last path component only, letters A-Z ignoring
// case; a name without them is looked up as written (the disk tells case
// apart). "." and ".." are listed as readdir gives them. Nothing matching
// fails with ERROR_FILE_NOT_FOUND, a missing folder with
// ERROR_PATH_NOT_FOUND; the end of the listing is ERROR_NO_MORE_FILES. The
// short name is always empty; names that are no UTF-8 text are passed over.
HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData);
BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData);
BOOL WINAPI FindClose(HANDLE findFile);

DWORD WINAPI GetFileAttributesW(LPCWSTR fileName);
BOOL WINAPI GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevelId, LPVOID fileInformation);
// READONLY removes every write permission; without it the owner gets write
// permission back. HIDDEN sets or removes "user.hidden".
// Clearing HIDDEN on a dot-name fails with ERROR_ACCESS_DENIED; setting it
// where extended attributes are not supported fails with
// ERROR_NOT_SUPPORTED. Other bits are accepted and not kept.
BOOL WINAPI SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);

// Times of an open file handle. The creation time is the one SetFileTime
// stored (extended attribute "user.creationtime"), else the birth time
// where the file system keeps one, else the status-change time. Null
// pointers (and, in SetFileTime, all-zero or all-ones values) leave a time
// alone; values with the top bit set fail with ERROR_INVALID_PARAMETER. The
// handle's access rights are not checked (the file's owner may set times).
BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime);
BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime);

// ---- Moving, copying and deleting files ----

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Renames; never replaces (ERROR_ALREADY_EXISTS). A file or link moves to
// another device by a copy and a delete; a folder cannot (ERROR_NOT_SAME_DEVICE).
BOOL WINAPI MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// REPLACE_EXISTING replaces a file or link, never a folder or a read-only
// file (ERROR_ACCESS_DENIED), and a folder replaces nothing. COPY_ALLOWED
// copies a file or link to another device beside the target, puts it in
// place by a rename and deletes the source. Moving at reboot is not supported.
BOOL WINAPI MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
// Copies every byte, the permissions and the access and write times into a
// temporary file beside the target, which is renamed onto the target only
// when complete: a failed copy leaves the target as it was. Only regular
// files are copied. An existing target fails with ERROR_FILE_EXISTS when
// `failIfExists`, otherwise a folder or read-only target fails with
// ERROR_ACCESS_DENIED. The source's sharing is checked as a read open.
BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
// A symbolic link is deleted itself. A folder or a read-only file fails with
// ERROR_ACCESS_DENIED, as on the platform.
BOOL WINAPI DeleteFileW(LPCWSTR fileName);
// New folders get 0777 less the umask; the security attributes are ignored.
// An existing name fails with ERROR_ALREADY_EXISTS, a missing parent with
// ERROR_PATH_NOT_FOUND.
BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// Only an empty folder (ERROR_DIR_NOT_EMPTY); anything else, a symbolic
// link included, fails with ERROR_DIRECTORY.
BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName);

// ---- System folders ----
//
// $TMPDIR when it is an absolute path, else "/tmp/", always with a trailing
// "/"; "/usr/" stands for the Windows folder. Both answer the length without
// the terminator, or the size needed with it when `size` is too small.
DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer);
UINT WINAPI GetWindowsDirectoryW(LPWSTR buffer, UINT size);
