// kernel32: starting processes and their exit codes.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32/handles.h"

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
BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                           LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs; then its exit status, or 128 plus
// the signal number when a signal ended it.
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

DWORD WINAPI GetCurrentProcessId();
