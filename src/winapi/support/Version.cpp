/*
 * Reports a fixed Windows version, 6.1 build 7601 with Service Pack 1, and keeps one error mode
 * for the whole process.
 */
#include "winapi/kernel32.h"

#include <atomic>

namespace {

std::atomic<UINT> errorMode{0};

// Copies up to and including the terminator; the target must have room for both.
void copyText(WCHAR* target, const char16_t* text)
{
    while ((*target++ = *text++) != 0) {
    }
}

}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW versionInformation)
{
    if (!versionInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD size = versionInformation->dwOSVersionInfoSize;
    // The size field tells which structure the caller passed, so it must be set before the call;
    // any other value is refused before anything is written.
    if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    versionInformation->dwMajorVersion = 6;
    versionInformation->dwMinorVersion = 1;
    versionInformation->dwBuildNumber = 7601;
    versionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    copyText(versionInformation->szCSDVersion, u"Service Pack 1");
    if (size == sizeof(OSVERSIONINFOEXW)) {
        auto* extended = reinterpret_cast<OSVERSIONINFOEXW*>(versionInformation);
        extended->wServicePackMajor = 1;
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = VER_NT_WORKSTATION;
        extended->wReserved = 0;
    }
    return TRUE;
}

// Returns the mode it replaces, 0 on the first call. The exchange is one atomic step, so
// concurrent callers each get the value they replaced.
UINT WINAPI SetErrorMode(UINT mode)
{
    return errorMode.exchange(mode);
}
