/*
 * Keeps the last error code per thread, starting at ERROR_SUCCESS.
 */
#include "winapi/kernel32.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError()
{
    return lastError;
}

void WINAPI SetLastError(DWORD errorCode)
{
    lastError = errorCode;
}
