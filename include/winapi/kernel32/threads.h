// kernel32: critical sections, thread-local slots, sleeping, threads,
// events and waiting.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32/handles.h"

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

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// The pseudo handle that stands for the calling thread; it needs no
// closing. The priority functions accept only this handle (any other is
// ERROR_INVALID_HANDLE).
HANDLE WINAPI GetCurrentThread();
// Sets the thread's nice value to its value before the first change moved
// by the priority's step (5 per level; the idle and time-critical levels go
// to the ends of the range). A priority that is not one of the levels above
// is ERROR_INVALID_PARAMETER; a raise that the system refuses to an
// unprivileged process is ERROR_ACCESS_DENIED, the priority then unchanged.
// A new thread starts at THREAD_PRIORITY_NORMAL.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
// THREAD_PRIORITY_ERROR_RETURN for a handle other than the pseudo handle.
int WINAPI GetThreadPriority(HANDLE thread);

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
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES eventAttributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL WINAPI SetEvent(HANDLE event);

// Only named mutexes, shared by the processes of one user: a lock file in the
// user's runtime folder (see winapi::userRuntimeFolder), opened close-on-exec.
// The first handle of a name in the whole system takes the lock; every
// further one (of this or another process) is made without it and answers
// ERROR_ALREADY_EXISTS as its last error. Closing the owning handle frees the
// name. A null name is ERROR_INVALID_PARAMETER; a name with characters other
// than letters, digits and "{}-_." is ERROR_INVALID_NAME.
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES mutexAttributes, BOOL initialOwner, LPCWSTR name);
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
