/*
 * Compares the system facts the layer reports with what Linux itself answers through getpid,
 * sysconf and uname. Values that change from moment to moment, such as free memory, are only
 * checked against their bounds and against each other.
 */
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <bitset>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

TEST(GetCurrentProcessId, isThePid)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(GetSystemInfo, countsTheProcessorsOnline)
{
    SYSTEM_INFO facts{};
    GetSystemInfo(&facts);
    EXPECT_GE(facts.dwNumberOfProcessors, 1u);
    EXPECT_EQ(facts.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
    // The mask has 64 bits, one for each processor: 8 processors set 8 bits, while 96 can set only
    // 64.
    const size_t maskBits = facts.dwNumberOfProcessors < 64 ? facts.dwNumberOfProcessors : 64;
    EXPECT_EQ(std::bitset<64>(facts.dwActiveProcessorMask).count(), maskBits);
    EXPECT_EQ(facts.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_LT(facts.lpMinimumApplicationAddress, facts.lpMaximumApplicationAddress);
#if defined(__x86_64__)
    EXPECT_EQ(facts.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#endif
}

TEST(GlobalMemoryStatus, givesConsistentCounts)
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(status.dwTotalPhys, static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * pageSize);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    // The page file figures include physical memory, so neither the total nor the available one
    // may fall below its physical counterpart.
    EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
    EXPECT_GE(status.dwAvailPageFile, status.dwAvailPhys);
    EXPECT_LE(status.dwAvailPageFile, status.dwTotalPageFile);
    EXPECT_GT(status.dwTotalVirtual, 0u);
    EXPECT_GT(status.dwAvailVirtual, 0u);
    EXPECT_LT(status.dwAvailVirtual, status.dwTotalVirtual); // this program maps something
    EXPECT_LE(status.dwMemoryLoad, 100u);
}

TEST(OperatingSystemName, isTheKernelsNameAndRelease)
{
    utsname names{};
    // The names are read only if uname succeeded.
    ASSERT_EQ(uname(&names), 0);
    const std::u16string name = winapi::operatingSystemName();
    const std::string expected = std::string(names.sysname) + " " + names.release;
    // Copying unit by unit narrows UTF-16 to bytes, which keeps the text as long as it is ASCII.
    EXPECT_EQ(std::string(name.begin(), name.end()), expected);
}

}
