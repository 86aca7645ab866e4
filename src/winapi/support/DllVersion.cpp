// DllGetVersion of the shell and control libraries, with the versions they
// have on NT 6.1 (service pack 1).
#include "winapi/shlwapi.h"

namespace {

HRESULT answerVersion(DLLVERSIONINFO* versionInfo, DWORD major, DWORD minor)
{
    constexpr DWORD build = 7601;
    if (!versionInfo)
        return E_INVALIDARG;
    // The caller's cbSize tells which of the two structures it passed, so it is checked before
    // anything is written; other sizes are refused.
    const DWORD size = versionInfo->cbSize;
    if (size != sizeof(DLLVERSIONINFO) && size != sizeof(DLLVERSIONINFO2))
        return E_INVALIDARG;
    versionInfo->dwMajorVersion = major;
    versionInfo->dwMinorVersion = minor;
    versionInfo->dwBuildNumber = build;
    versionInfo->dwPlatformID = DLLVER_PLATFORM_NT;
    if (size == sizeof(DLLVERSIONINFO2)) {
        // Only the larger size makes this cast valid, since the extra fields lie past the end of a
        // DLLVERSIONINFO. Version 6.1 with build 7601 gives 0x000600011DB10000, with revision 0.
        auto* extended = reinterpret_cast<DLLVERSIONINFO2*>(versionInfo);
        extended->dwFlags = 0;
        // Major, minor, build and revision, 16 bits each.
        extended->ullVersion = (ULONGLONG{major} << 48) | (ULONGLONG{minor} << 32) | (ULONGLONG{build} << 16);
    }
    return S_OK;
}

}

HRESULT winapi::shell32DllGetVersion(DLLVERSIONINFO* versionInfo)
{
    return answerVersion(versionInfo, 6, 1);
}

HRESULT winapi::shlwapiDllGetVersion(DLLVERSIONINFO* versionInfo)
{
    return answerVersion(versionInfo, 6, 1);
}

HRESULT winapi::comctl32DllGetVersion(DLLVERSIONINFO* versionInfo)
{
    // The minor number is ten, so this is version 6.10, above 6.9.
    return answerVersion(versionInfo, 6, 10);
}
