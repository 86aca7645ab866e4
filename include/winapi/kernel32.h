// kernel32: last error, handles, files, waiting, events, threads and message texts.
#pragma once

#include "winapi/base.h"

#include <cstdarg>

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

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

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD errorCode);

BOOL WINAPI CloseHandle(HANDLE object);

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead,
                     LPDWORD numberOfBytesRead, LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite,
                      LPDWORD numberOfBytesWritten, LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
                            DWORD moveMethod);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL WINAPI SetEndOfFile(HANDLE file);
// Data reach the disk before it returns; needs write access.
BOOL WINAPI FlushFileBuffers(HANDLE file);

// ---- Critical sections, thread-local slots and sleeping ----

// A recursive mutex: the owning thread may enter again and leaves as often as
// it entered. The bytes hold the layer's own lock; nothing may read them.
struct CRITICAL_SECTION {
    alignas(16) BYTE opaque[64];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION criticalSection);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION criticalSection);
// TRUE when the calling thread now owns the section, without waiting.
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION criticalSection);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION criticalSection);

// Per-thread pointer slots. A new index reads null on every thread; freeing
// an index forgets its value on every thread at once.
#define TLS_MINIMUM_AVAILABLE 64u
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu

DWORD WINAPI TlsAlloc();
LPVOID WINAPI TlsGetValue(DWORD tlsIndex);
BOOL WINAPI TlsSetValue(DWORD tlsIndex, LPVOID tlsValue);
BOOL WINAPI TlsFree(DWORD tlsIndex);

// Not alertable; 0 gives up the rest of the time slice.
void WINAPI Sleep(DWORD milliseconds);

// ---- Threads ----

// Unique among the threads that are running; an ended thread's id may be
// given to a new thread later.
DWORD WINAPI GetCurrentThreadId();

// ---- Waiting, events and threads ----

#define INFINITE 0xFFFFFFFFu

#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 0x102u
#define WAIT_FAILED 0xFFFFFFFFu

// Events and threads are waitable; an auto-reset event is reset again by the
// one wait it releases. Closing a handle while another thread waits on it is
// a caller error.
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Named events are not supported: the name must be null.
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES eventAttributes, BOOL manualReset, BOOL initialState,
                           LPCWSTR name);
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

// From the C runtime: starts `startAddress(argList)` on a new thread and
// returns the handle of its thread object (0 on failure, with errno and the
// last error set). The thread object stays waitable until its handle is
// closed and keeps the procedure's result as the exit code. Only an
// immediate start is supported (initFlag 0); the security attributes are
// ignored.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*startAddress)(void*), void* argList,
                         unsigned initFlag, unsigned* threadId);
// STILL_ACTIVE while the thread runs.
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// As Sleep; no asynchronous calls are ever queued, so it always answers 0.
DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable);

// ---- Local memory and message texts ----

using SIZE_T = size_t;
using HLOCAL = HANDLE;

#define LMEM_FIXED 0x0000u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Only fixed blocks: the handle is the block's address.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
// Null when freed (and for null); the block itself with ERROR_INVALID_HANDLE
// when it is no live block of LocalAlloc.
HLOCAL WINAPI LocalFree(HLOCAL memory);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u

// The layer's own English texts for the error codes it produces, each ending
// in "\r\n". Only FORMAT_MESSAGE_FROM_SYSTEM is supported; the texts hold no
// inserts, so the arguments are never read. With ALLOCATE_BUFFER, `buffer`
// receives a LocalAlloc'd text (free it with LocalFree); otherwise the text
// and its terminator must fit `size` characters. Language 0 or English. A
// code without a text fails with ERROR_MR_MID_NOT_FOUND. Answers the length
// without the terminator, 0 on failure.
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                            DWORD size, va_list* arguments);

// ---- Modules, version and error mode ----

using ULONG_PTR = uintptr_t;

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
// Untyped as `void (*)()`, the one type GCC lets callers cast to their own
// function type without -Wcast-function-type.
using FARPROC = void (*)();

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

#define MAX_PATH 260u

#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u

// Null is the program itself. The name is the executable's path (from
// /proc/self/exe). A path longer than `size` is cut, terminated and fails
// with ERROR_INSUFFICIENT_BUFFER, answering `size`; otherwise the length.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// Null is the program; otherwise a module of the layer's export table.
HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);

// The layer's own export table: the DLLs it stands in for and the functions
// that code looks up by name. A name without extension gets ".dll"; names
// compare case-insensitively, any folder is ignored. Unknown DLLs fail with
// ERROR_MOD_NOT_FOUND, unknown functions (and ordinals) with
// ERROR_PROC_NOT_FOUND. Nothing is ever unloaded.
HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
BOOL WINAPI FreeLibrary(HMODULE module);

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

#define VER_PLATFORM_WIN32_NT 2u
#define VER_NT_WORKSTATION 1u

// Always NT 6.1, build 7601, service pack 1. The size field must be that of
// OSVERSIONINFOW or OSVERSIONINFOEXW (ERROR_INSUFFICIENT_BUFFER otherwise).
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW versionInformation);

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004u
#define SEM_NOOPENFILEERRORBOX 0x8000u

// Process-wide; there are no error boxes, so the mode is only kept.
// Answers the previous mode.
UINT WINAPI SetErrorMode(UINT mode);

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
BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime,
                        LPFILETIME lastWriteTime);
BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime);

// ---- Processes ----

// Required by CreateProcessW; its fields are not read.
struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a program directly, never through a shell. The program is
// `applicationName` when given (no search), else the first token of the
// command line: up to the next double quote when it starts with one, else
// up to the first blank or tab; a name without "/" is searched along PATH
// (never in the current folder); a relative path counts from the caller's
// current folder, not the child's. The command line is split into the
// child's arguments by the usual rules: blanks and tabs separate; double
// quotes group; 2n backslashes before a quote give n and the quote groups,
// 2n+1 give n and a literal quote; other backslashes are literal; "" inside
// quotes gives one literal quote. Only creation flags 0 and a null
// environment (the parent's) are supported; security attributes and the
// start-up fields are ignored, signals start at their defaults. Without
// inheritance the child gets the standard descriptors 0 to 2 only. A current
// folder that is no folder fails with ERROR_DIRECTORY, a missing program
// with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when its folder is
// missing), one that cannot be run with ERROR_ACCESS_DENIED or
// ERROR_BAD_EXE_FORMAT. Both handles of the result are waitable and
// signalled once the process has ended; the ids are the process id. The
// process is reaped by the layer, so closing the handles leaves no zombie.
BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                           LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                           BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                           LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                           LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs; then its exit status, or 128 plus
// the signal number when a signal ended it.
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// ---- Volumes and disk space ----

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

// ---- Global memory ----

// Blocks of GlobalAlloc live in the handle table: the handle is not the
// block's address, so only movable blocks are supported (GMEM_FIXED fails
// with ERROR_INVALID_PARAMETER). Blocks always start zero-filled; a
// zero-byte block cannot be locked (ERROR_DISCARDED), as a discarded one.
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had (the layer
// refuses blocks above 1 GiB).
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Counts the locks; the address stays the same while the block lives.
LPVOID WINAPI GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked. FALSE with NO_ERROR as the last error
// after the last unlock, FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
// The byte count asked for; 0 with ERROR_INVALID_HANDLE for a bad handle.
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
// Null when freed (and for null); the handle itself with ERROR_INVALID_HANDLE
// when it is no live block. A block is freed even while locked.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

// ---- Time zones and system information ----

// Calendar fields of a FILETIME, years 1601 through 30827; wDayOfWeek is 0
// for Sunday.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Fails with ERROR_INVALID_PARAMETER from 0x8000000000000000 on.
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// wDayOfWeek is ignored; any other field out of range fails with
// ERROR_INVALID_PARAMETER.
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// Biases in minutes, UTC = local time + bias. A transition date with wYear 0
// is a rule: month, day of week, occurrence 1 to 5 in wDay (5 is the last)
// and the local wall-clock time at which it happens.
struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

// The zone of tzdata (TZ, else /etc/localtime) as a record: the standard
// offset, and the daylight-saving rule taken from this year's transitions
// (no rule, DaylightDate.wMonth 0, in a year without daylight saving). The
// names are tzdata's abbreviations. Answers TIME_ZONE_ID_UNKNOWN without a
// rule, else whether daylight time is in force now.
DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION timeZoneInformation);
// Only the current zone is supported: a null record, or one whose biases and
// dates equal those of GetTimeZoneInformation (any other record fails with
// ERROR_NOT_SUPPORTED). The conversion then follows tzdata's full history,
// not only this year's rule. Milliseconds are kept.
BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* universalTime,
                                            LPSYSTEMTIME localTime);
// As above. A local time in the hour that is skipped when daylight saving
// starts is read with the offset after the change; one in the hour that is
// repeated when it ends is the first of the two (daylight time).
BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* localTime,
                                            LPSYSTEMTIME universalTime);

DWORD WINAPI GetCurrentProcessId();

#define PROCESSOR_ARCHITECTURE_INTEL 0u
#define PROCESSOR_ARCHITECTURE_ARM 5u
#define PROCESSOR_ARCHITECTURE_AMD64 9u
#define PROCESSOR_ARCHITECTURE_ARM64 12u
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFFu

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

// The processors online (sysconf) and the page size; the architecture of
// the build.
void WINAPI GetSystemInfo(LPSYSTEM_INFO systemInfo);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Physical memory from /proc/meminfo (MemTotal, MemAvailable), the page
// file as memory plus swap, and the virtual space as the process's address
// space limit less what it has mapped.
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS buffer);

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
