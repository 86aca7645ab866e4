/*
 * Checks the Windows module calls of this layer: loading a library by name, finding a function in
 * it and reading the path of the running program. Handles from LoadLibraryW go into
 * GetProcAddress, and the addresses that come back are compared with the functions linked into the
 * test itself. The last error outlives a call, so the failure cases set it to 0 first; a wrong
 * code left by an earlier call cannot pass for the result.
 */
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"
#include "winapi/winmm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct LibraryCase {
    const char16_t* name;
    bool found;
};

TEST(LoadLibrary, findsOnlyTheLayersOwnModules)
{
    // Letter case and a leading folder do not matter, and ".dll" may be left out:
    // "/usr/lib/ole32.dll" is found by its last part. Another extension is not dropped, so
    // "kernel32.exe" fails.
    const LibraryCase cases[] = {
        {u"kernel32.dll", true},       {u"KERNEL32.DLL", true},
        {u"kernel32", true},           {u"C:\\Windows\\System32\\winmm.dll", true},
        {u"/usr/lib/ole32.dll", true}, {u"nosuchlibrary.dll", false},
        {u"kernel32.exe", false},      {u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        SetLastError(0);
        const HMODULE module = LoadLibraryW(c.name);
        EXPECT_EQ(module != nullptr, c.found);
        if (c.found) {
            // Loading and asking for the handle must agree, so a name has one handle however it is
            // reached.
            EXPECT_EQ(module, GetModuleHandleW(c.name));
            EXPECT_TRUE(FreeLibrary(module));
        } else {
            EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        }
    }
    EXPECT_EQ(LoadLibraryA("WinMM"), LoadLibraryW(u"winmm.dll"));
    // The layer gave out no such handle, so it must answer FALSE and not follow the value as a
    // pointer.
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000))));
}

TEST(GetProcAddress, answersTheLayersFunctionsByName)
{
    const HMODULE kernel32 = LoadLibraryW(u"kernel32.dll");
    const auto getVersion = reinterpret_cast<BOOL (*)(LPOSVERSIONINFOW)>(GetProcAddress(kernel32, "GetVersionExW"));
    // An assertion, because the pointer is called below.
    ASSERT_EQ(getVersion, &GetVersionExW);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    EXPECT_TRUE(getVersion(&version));

    EXPECT_EQ(reinterpret_cast<DWORD (*)()>(GetProcAddress(LoadLibraryW(u"winmm"), "timeGetTime")), &timeGetTime);

    // Names are compared with their case, and a name known to one module is unknown to another.
    // The pointer value 12 is how Windows passes an ordinal; reading it as text would crash. An
    // unknown module has its own error code, apart from that of an unknown name.
    const struct {
        HMODULE module;
        LPCSTR name;
        DWORD error;
    } failures[] = {
        {kernel32, "NoSuchFunction", ERROR_PROC_NOT_FOUND},
        {kernel32, "getversionexw", ERROR_PROC_NOT_FOUND},
        {kernel32, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(12)), ERROR_PROC_NOT_FOUND},
        {LoadLibraryW(u"winmm"), "GetVersionExW", ERROR_PROC_NOT_FOUND},
        {reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000)), "GetVersionExW", ERROR_MOD_NOT_FOUND},
    };
    for (const auto& f : failures) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(f.module, f.name), nullptr);
        EXPECT_EQ(GetLastError(), f.error);
    }
}

TEST(GetProcAddress, answersTheLookedUpDrawingAndWindowFunctionsUntilHidden)
{
    const HMODULE msimg32 = LoadLibraryW(u"msimg32.dll");
    const HMODULE user32 = LoadLibraryW(u"user32.dll");
    EXPECT_EQ(reinterpret_cast<decltype(&AlphaBlend)>(GetProcAddress(msimg32, "AlphaBlend")), &AlphaBlend);
    EXPECT_EQ(reinterpret_cast<decltype(&TrackMouseEvent)>(GetProcAddress(user32, "TrackMouseEvent")),
              &TrackMouseEvent);
    EXPECT_EQ(reinterpret_cast<decltype(&SetLayeredWindowAttributes)>(
                  GetProcAddress(user32, "SetLayeredWindowAttributes")),
              &SetLayeredWindowAttributes);

    // Hiding takes effect on the next lookup, also for a module loaded before. It lasts beyond
    // this test, so it is undone below.
    winapi::hideExport("AlphaBlend", true);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(msimg32, "AlphaBlend"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetProcAddress(user32, "TrackMouseEvent"), nullptr);
    winapi::hideExport("AlphaBlend", false);
    EXPECT_NE(GetProcAddress(msimg32, "AlphaBlend"), nullptr);
}

TEST(GetModuleFileName, isTheRunningProgramsPath)
{
    WCHAR path[4096];
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    ASSERT_GT(length, 0u);
    const std::u16string name(path, length);
    EXPECT_EQ(name.front(), u'/');
    EXPECT_TRUE(name.ends_with(u"/winapi_tests"));
    // The null handle and the program's own handle mean the same module.
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), path, 4096), length);
}

TEST(GetModuleFileName, cutsAndTerminatesAShortBuffer)
{
    WCHAR full[4096];
    const DWORD length = GetModuleFileNameW(nullptr, full, 4096);
    ASSERT_GT(length, 5u);
    // Filled with "x", so the zero checked at the end must come from the call.
    WCHAR cut[5] = {u'x', u'x', u'x', u'x', u'x'};
    SetLastError(0);
    // Five units hold four characters and the terminator. A cut path answers the buffer size, 5,
    // not the 4 characters copied.
    EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(cut, 4), std::u16string(full, 4));
    EXPECT_EQ(cut[4], 0);
}

}
