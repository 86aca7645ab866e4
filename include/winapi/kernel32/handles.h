// kernel32: closing handles, and the security attributes of the calls that
// make them.
#pragma once

#include "winapi/base.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Kernel object handles are never reused. A call that makes one fails with
// ERROR_NO_SYSTEM_RESOURCES once the layer has given out all its values.
BOOL WINAPI CloseHandle(HANDLE object);
