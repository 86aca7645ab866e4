/*
 * Checks the version answers of the emulated system libraries, and which functions their export
 * tables hand out. Functions are reached as a program would reach them at run time: load the
 * module by name, then ask GetProcAddress. The caller states the record's size before the call,
 * and that size decides whether the short or the extended record is filled.
 */
#include "winapi/kernel32.h"
#include "winapi/shlwapi.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct VersionCase {
    const char16_t* dll;
    DWORD major;
    DWORD minor;
};

// Gives null both when the module does not load and when it lacks the export, so callers assert on
// the result before calling it.
DLLGETVERSIONPROC versionFunctionOf(const char16_t* dll)
{
    HMODULE module = LoadLibraryW(dll);
    if (!module)
        return nullptr;
    return reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"));
}

TEST(DllGetVersion, answersTheNT61VersionsThroughGetProcAddress)
{
    // The names differ in form on purpose: with extension, in capitals without one, and as a full
    // Windows path.
    const VersionCase cases[] = {
        {u"shell32.dll", 6, 1},
        {u"SHLWAPI", 6, 1},
        {u"C:\\Windows\\System32\\comctl32.dll", 6, 10},
    };
    for (const auto& c : cases) {
        // Narrows each UTF-16 unit to a char, which is enough because these names are ASCII.
        SCOPED_TRACE(std::string(c.dll, c.dll + std::char_traits<char16_t>::length(c.dll)));
        const DLLGETVERSIONPROC getVersion = versionFunctionOf(c.dll);
        ASSERT_NE(getVersion, nullptr);
        DLLVERSIONINFO info{};
        info.cbSize = sizeof info;
        ASSERT_EQ(getVersion(&info), S_OK);
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        EXPECT_EQ(info.dwBuildNumber, 7601u);
        EXPECT_EQ(info.dwPlatformID, DLLVER_PLATFORM_NT);

        DLLVERSIONINFO2 extended{};
        extended.info1.cbSize = sizeof extended;
        ASSERT_EQ(getVersion(&extended.info1), S_OK);
        EXPECT_EQ(extended.info1.dwMinorVersion, c.minor);
        // Four 16-bit fields, from the top: major, minor, build and zero. Version 6.10 build 7601
        // gives 0x0006000A1DB10000.
        EXPECT_EQ(extended.ullVersion,
                  (ULONGLONG{c.major} << 48) | (ULONGLONG{c.minor} << 32) | (ULONGLONG{7601} << 16));
    }
}

TEST(DllGetVersion, refusesAnUnknownRecordSize)
{
    const DLLGETVERSIONPROC getVersion = versionFunctionOf(u"shell32.dll");
    ASSERT_NE(getVersion, nullptr);
    EXPECT_EQ(sizeof(DLLVERSIONINFO), 20u);
    DLLVERSIONINFO info{};
    // 19 and 21 lie on either side of the valid 20, so the size must match exactly.
    for (DWORD size : {DWORD{0}, DWORD{19}, DWORD{21}}) {
        info.cbSize = size;
        EXPECT_EQ(getVersion(&info), E_INVALIDARG) << size;
        // A refused call leaves the zeroed record unfilled.
        EXPECT_EQ(info.dwMajorVersion, 0u);
    }
    EXPECT_EQ(getVersion(nullptr), E_INVALIDARG);
}

TEST(DllGetVersion, isNoExportOfKernel32)
{
    HMODULE kernel32 = LoadLibraryW(u"kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(kernel32, "DllGetVersion"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

TEST(ExportTable, holdsTheZoneAndUserNameFunctions)
{
    HMODULE kernel32 = LoadLibraryW(u"kernel32.dll");
    HMODULE secur32 = LoadLibraryA("secur32.dll");
    ASSERT_NE(secur32, nullptr);
    EXPECT_EQ(GetProcAddress(kernel32, "SystemTimeToTzSpecificLocalTime"),
              reinterpret_cast<FARPROC>(&SystemTimeToTzSpecificLocalTime));
    EXPECT_EQ(GetProcAddress(kernel32, "TzSpecificLocalTimeToSystemTime"),
              reinterpret_cast<FARPROC>(&TzSpecificLocalTimeToSystemTime));
    EXPECT_NE(GetProcAddress(secur32, "GetUserNameExW"), nullptr);
}

}
