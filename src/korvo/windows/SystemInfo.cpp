// Facts about the process and the machine, the versions of the shell and
// control libraries, and the platform version tests of the system service.
// Nothing here takes the system lock.
#include "korvo/windows/System.h"

#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"
#include "winapi/advapi32.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/secur32.h"
#include "winapi/shlwapi.h"

#include <string>
#include <vector>

namespace korvo::win32 {

namespace {

// The 276-byte record, cleared; the platform's answer is not checked.
OSVERSIONINFOW platformVersion()
{
    // The record starts zeroed and its size is set before the call, because the platform reads
    // that size to learn which layout it was handed. If the call fails, the version stays 0.0,
    // which counts as older than anything the tests below ask for.
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    return version;
}

// This splits the NT family from the Windows 95 line, which matters because both lines have a
// version 4.0.
bool isNTPlatform(const OSVERSIONINFOW& version)
{
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// A version after major.minor.
bool isLaterThan(const OSVERSIONINFOW& version, DWORD major, DWORD minor)
{
    // The minor numbers count only when the major ones are equal. Against 5.0, version 5.1 is
    // later by its minor and 6.0 by its major, while 5.0 itself is not later.
    return version.dwMajorVersion > major || (version.dwMajorVersion == major && version.dwMinorVersion > minor);
}

// The limit is exclusive, so 5.1 is the first version that passes.
bool isWinXPOrLaterVersion(const OSVERSIONINFOW& version)
{
    return isLaterThan(version, 5, 0);
}

// Packs a version so that plain integer comparison orders it by major and then by minor. Version
// 4.71 becomes 0x00040047, which is below 4.72 at 0x00040048 and below 5.0 at 0x00050000. The mask
// keeps a large minor from spilling into the major half.
uint32_t versionNumber(uint32_t major, uint32_t minor)
{
    return (major << 16) | (minor & 0xFFFFu);
}

// Extra room the name buffers get beyond the size the platform asked for.
constexpr uint32_t nameSlack = 10;

}

// Resolves at run time the functions that some platforms lack. A lookup that finds nothing yields
// null, and the users of these pointers (getUserName, utcToLocal and localToUtc) test them first
// and have a fallback of their own.
CSystem::SPlatformFunctions CSystem::lookUpPlatformFunctions()
{
    SPlatformFunctions functions;
    const OSVERSIONINFOW version = platformVersion();
    // GetModuleHandleW adds no reference to the module, so there is nothing to release here.
    if (HMODULE kernel32 = GetModuleHandleW(u"kernel32.dll")) {
        if (isWinXPOrLaterVersion(version))
            functions.tzSpecificLocalTimeToSystemTime = reinterpret_cast<TzSpecificLocalTimeToSystemTimeFunction>(
                GetProcAddress(kernel32, "TzSpecificLocalTimeToSystemTime"));
        if (isNTPlatform(version))
            functions.systemTimeToTzSpecificLocalTime = reinterpret_cast<SystemTimeToTzSpecificLocalTimeFunction>(
                GetProcAddress(kernel32, "SystemTimeToTzSpecificLocalTime"));
    }
    if (version.dwMajorVersion >= 5) {
        // This load is deliberately not paired with a FreeLibrary: the pointer kept in the result
        // is valid only while the library stays loaded.
        if (HMODULE secur32 = LoadLibraryA("secur32.dll"))
            functions.getUserNameExW =
                reinterpret_cast<GetUserNameExWFunction>(GetProcAddress(secur32, "GetUserNameExW"));
    }
    return functions;
}

uint32_t CSystem::getProcessId()
{
    return GetCurrentProcessId();
}

// Builds a name from the version record alone, with the service-pack text added after a space, as
// in "Windows XP Service Pack 2". Versions without a name of their own get their numbers, so NT
// 6.1 gives "Windows NT 6.1".
String CSystem::osNameFromVersion(const OSVERSIONINFOW& version)
{
    const uint32_t major = version.dwMajorVersion;
    const uint32_t minor = version.dwMinorVersion;
    String name;
    if (isNTPlatform(version)) {
        if (major == 3)
            name = String::fromLatin1Literal("Windows NT 3.51");
        else if (major == 4)
            name = String::fromLatin1Literal("Windows NT 4.0");
        else if (major == 5 && minor == 0)
            name = String::fromLatin1Literal("Windows 2000");
        else if (major == 5 && minor == 1)
            name = String::fromLatin1Literal("Windows XP");
        else if (major == 5 && minor == 2)
            name = String::fromLatin1Literal("Windows 2003 Server");
        else
            name = String::fromLatin1(("Windows NT " + std::to_string(major) + "." + std::to_string(minor)).c_str());
    } else if (major == 4 && minor == 0) {
        name = String::fromLatin1Literal("Windows 95");
    } else if (major == 4 && minor == 10) {
        name = String::fromLatin1Literal("Windows 98");
    } else if (major == 4 && minor == 90) {
        name = String::fromLatin1Literal("Windows ME");
    } else {
        name = String::fromLatin1(("Windows " + std::to_string(major) + "." + std::to_string(minor)).c_str());
    }
    // The service-pack text, when it is terminated within its field.
    size_t length = 0;
    // The bound is tested before the unit is read, so a field without a terminator is not read
    // past its end.
    while (length < std::size(version.szCSDVersion) && version.szCSDVersion[length] != 0)
        ++length;
    // A length equal to the field size means that no terminator was found, and the text is then
    // left out.
    if (length > 0 && length < std::size(version.szCSDVersion)) {
        name.appendLatin1(" ");
        name.append(String::fromWideCount(version.szCSDVersion, static_cast<int32_t>(length)));
    }
    return name;
}

String CSystem::getOSName()
{
    // The layer reports an NT version for the code that tests it, but the
    // name it knows is that of the system really running.
    const std::u16string name = winapi::operatingSystemName();
    // An empty name means the layer knows none, and the name is then derived from the reported
    // version.
    if (!name.empty())
        return stringOfWideText(name);
    return osNameFromVersion(platformVersion());
}

// Copies the platform's figures, which are byte counts, into the caller's record.
void CSystem::getMemoryInfo(SMemoryInfo& info)
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    info.totalVirtual = status.dwTotalVirtual;
    info.availableVirtual = status.dwAvailVirtual;
    info.totalPhysical = status.dwTotalPhys;
    info.availablePhysical = status.dwAvailPhys;
}

int32_t CSystem::getProcessorCount()
{
    SYSTEM_INFO facts{};
    GetSystemInfo(&facts);
    return static_cast<int32_t>(facts.dwNumberOfProcessors);
}

String CSystem::getUserName()
{
    if (GetUserNameExWFunction getUserNameExW = platformFunctions.getUserNameExW) {
        ULONG size = 0;
        // The sizing call is expected to fail with ERROR_MORE_DATA and to leave the needed length
        // in size. Should it succeed without a buffer, there is no length to rely on, so a fixed
        // 1000 is used.
        if (getUserNameExW(NameSamCompatible, nullptr, &size)) {
            size = 1000;
        } else {
            const DWORD error = GetLastError();
            if (error != ERROR_MORE_DATA)
                throwWin32Error(error);
        }
        // The buffer is one unit longer than the size passed on and is zeroed, so the text is
        // terminated even if the call fills all it was offered. A reported size of 12 gives a
        // buffer of 23 units, of which 22 are offered.
        std::vector<WCHAR> buffer(size_t{size} + nameSlack + 1, 0);
        ULONG passed = size + nameSlack;
        if (!getUserNameExW(NameSamCompatible, buffer.data(), &passed))
            throwWin32Error(GetLastError());
        return String::fromWide(buffer.data());
    }
    DWORD size = 0;
    // Here the expected failure of the sizing call is ERROR_INSUFFICIENT_BUFFER, unlike the
    // ERROR_MORE_DATA of the call above.
    if (!GetUserNameA(nullptr, &size)) {
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER)
            throwWin32Error(error);
    }
    std::vector<char> buffer(size_t{size} + nameSlack + 1, 0);
    DWORD passed = size + nameSlack;
    if (!GetUserNameA(buffer.data(), &passed))
        throwWin32Error(GetLastError());
    return String::fromLatin1(buffer.data());
}

// Answers the packed version a library reports through its DllGetVersion export. The result is 0
// for a null name, for a library that does not load or lacks the export, and for a failed call.
uint32_t CSystem::getDllVersion(const String& dllName)
{
    HMODULE module = dllName.isNull() ? nullptr : LoadLibraryW(wideTextOf(dllName).c_str());
    if (!module)
        return 0;
    uint32_t version = 0;
    if (auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"))) {
        DLLVERSIONINFO info{};
        // The callee recognises the record's layout by this size, so it must be set before the
        // call.
        info.cbSize = sizeof info;
        if (getVersion(&info) >= 0)
            version = versionNumber(info.dwMajorVersion, info.dwMinorVersion);
    }
    // Released only now, because getVersion points into the module.
    FreeLibrary(module);
    return version;
}

// The value 0xFFFFFFFF marks a version not asked for yet, so the library is loaded on the first
// request and the stored number serves the later ones.
uint32_t CSystem::cachedDllVersion(std::atomic<uint32_t>& cache, const char16_t* dllName)
{
    uint32_t version = cache.load();
    if (version == 0xFFFFFFFFu) {
        // Two threads may both ask; both store the same answer.
        version = getDllVersion(String(dllName));
        // No answer counts as 4.0. Storing 0x00040000 also keeps a library that reports nothing
        // from being loaded again on the next request.
        if (version == 0)
            version = versionNumber(4, 0);
        cache.store(version);
    }
    return version;
}

uint32_t CSystem::getShell32Version()
{
    return cachedDllVersion(shell32Version, u"shell32.dll");
}

uint32_t CSystem::getShlwapiVersion()
{
    return cachedDllVersion(shlwapiVersion, u"shlwapi.dll");
}

uint32_t CSystem::getComctl32Version()
{
    return cachedDllVersion(comctl32Version, u"comctl32.dll");
}

// Both sides are packed by versionNumber, so one comparison covers major and minor.
bool CSystem::isShell32VersionAtLeast(uint32_t major, uint32_t minor)
{
    return getShell32Version() >= versionNumber(major, minor);
}

bool CSystem::isShlwapiVersionAtLeast(uint32_t major, uint32_t minor)
{
    return getShlwapiVersion() >= versionNumber(major, minor);
}

bool CSystem::isComctl32VersionAtLeast(uint32_t major, uint32_t minor)
{
    return getComctl32Version() >= versionNumber(major, minor);
}

bool CSystem::isNT()
{
    return isNTPlatform(platformVersion());
}

// The limit 4.9 makes 4.10, the version named Windows 98, the first to pass. NT 4.0 does not pass,
// as the platform family is not looked at.
bool CSystem::isWin98OrLater()
{
    return isLaterThan(platformVersion(), 4, 9);
}

// With 4.89 as the exclusive limit, 4.90 is the first version to pass.
bool CSystem::isWinMeOrLater()
{
    return isLaterThan(platformVersion(), 4, 89);
}

bool CSystem::isWin2000OrLater()
{
    return platformVersion().dwMajorVersion > 4;
}

bool CSystem::isWinXPOrLater()
{
    return isWinXPOrLaterVersion(platformVersion());
}

bool CSystem::isVistaOrLater()
{
    return platformVersion().dwMajorVersion > 5;
}

}
