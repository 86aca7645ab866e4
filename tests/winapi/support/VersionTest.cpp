/*
 * Checks that the layer reports itself as version 6.1 and that SetErrorMode hands back the mode it
 * replaces. The caller's size field tells GetVersionExW which of the two structures it was given.
 */
#include "winapi/kernel32.h"

#include <gtest/gtest.h>

namespace {

TEST(GetVersionEx, reportsNt61ForBothStructureSizes)
{
    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof extended;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 6u);
    EXPECT_EQ(extended.dwMinorVersion, 1u);
    EXPECT_EQ(extended.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);

    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    ASSERT_TRUE(GetVersionExW(&plain));
    EXPECT_EQ(plain.dwMajorVersion, 6u);
    EXPECT_EQ(plain.dwMinorVersion, 1u);
    EXPECT_EQ(plain.dwPlatformId, VER_PLATFORM_WIN32_NT);

    // Twelve bytes fit neither structure, so the call must refuse to fill it.
    plain.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExW(&plain));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(SetErrorMode, answersThePreviousMode)
{
    const UINT original = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The answer is the mode set one line earlier, which also proves that it was stored.
    EXPECT_EQ(SetErrorMode(0), SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    SetErrorMode(original);
}

}
