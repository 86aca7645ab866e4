// kernel32: last error, handles and files.
#pragma once

#include "winapi/base.h"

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
