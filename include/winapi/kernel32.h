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
