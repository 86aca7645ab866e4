// shlwapi: registry tree deletion and DLL versions.
#pragma once

#include "winapi/advapi32.h"
#include "winapi/base.h"
#include "winapi/kernel32.h"

// ---- Registry tree deletion ----

// Deletes the sub-key with every key and value below it.
LSTATUS WINAPI SHDeleteKeyW(HKEY key, LPCWSTR subKey);

// ---- DLL versions ----

struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};

struct DLLVERSIONINFO2 {
    DLLVERSIONINFO info1;
    DWORD dwFlags;
    ULONGLONG ullVersion;
};

#define DLLVER_PLATFORM_WINDOWS 0x00000001u
#define DLLVER_PLATFORM_NT 0x00000002u

// The "DllGetVersion" export of a DLL, found with GetProcAddress. cbSize
// must be that of DLLVERSIONINFO or DLLVERSIONINFO2 (E_INVALIDARG
// otherwise).
using DLLGETVERSIONPROC = HRESULT (*)(DLLVERSIONINFO* versionInfo);

namespace winapi {

// The layer's DllGetVersion of each DLL, as on NT 6.1: shell32 and shlwapi
// 6.1, comctl32 6.10 (the version 6 controls), all build 7601.
HRESULT shell32DllGetVersion(DLLVERSIONINFO* versionInfo);
HRESULT shlwapiDllGetVersion(DLLVERSIONINFO* versionInfo);
HRESULT comctl32DllGetVersion(DLLVERSIONINFO* versionInfo);

}
