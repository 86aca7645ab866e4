/*
 * Checks what CSystem tells about the process, the machine, the user and the Windows version.
 * Values that depend on the machine are compared with what the C library reports in the same
 * process, so the tests hold on different hosts. The library versions and platform tests are
 * compared with fixed values, those of NT 6.1. The naming of Windows versions is a static function
 * and is tested with records made by hand, apart from the running system.
 */
#include "korvo/windows/System.h"

#include "support/ScopedMutexFactory.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

using korvo::adopt;
using korvo::P;
using korvo::String;
using korvo::win32::CSystem;

namespace {

class SystemInfo : public testing::Test {
protected:
    testsupport::ScopedMutexFactory mutexFactory;
    P<CSystem> system = adopt(new CSystem);
};

// Builds a version record by hand. The record starts out zeroed, so the service-pack text needs no
// terminator copied as long as it is shorter than the array.
OSVERSIONINFOW version(DWORD platform, DWORD major, DWORD minor, const char16_t* servicePack = u"")
{
    OSVERSIONINFOW record{};
    record.dwOSVersionInfoSize = sizeof record;
    record.dwPlatformId = platform;
    record.dwMajorVersion = major;
    record.dwMinorVersion = minor;
    for (size_t index = 0; servicePack[index]; ++index)
        record.szCSDVersion[index] = servicePack[index];
    return record;
}

TEST_F(SystemInfo, processIdIsThePid)
{
    EXPECT_EQ(system->getProcessId(), static_cast<uint32_t>(getpid()));
}

TEST_F(SystemInfo, osNameIsTheKernelsNameAndRelease)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // The name is that of the running kernel, for instance "Linux 6.1.0", and not one of the
    // Windows names from osNameFromVersion.
    const std::string expected = std::string(names.sysname) + " " + names.release;
    EXPECT_TRUE(system->getOSName() == String::fromLatin1(expected.c_str()));
}

struct NameCase {
    OSVERSIONINFOW record;
    const char* name;
};

// Has a suite name of its own because gtest does not let TEST and TEST_F share one.
TEST(SystemOSName, namesEachWindowsVersion)
{
    const DWORD windows = 1;
    const DWORD nt = VER_PLATFORM_WIN32_NT;
    // The platform counts as much as the numbers: 4.0 is "Windows NT 4.0" on one and "Windows 95"
    // on the other. Versions without a name of their own, such as 6.0, fall back to the plain
    // numbers, and a service-pack text is added after a blank.
    const NameCase cases[] = {
        {version(nt, 3, 51), "Windows NT 3.51"},
        {version(nt, 4, 0), "Windows NT 4.0"},
        {version(nt, 5, 0, u"Service Pack 4"), "Windows 2000 Service Pack 4"},
        {version(nt, 5, 1), "Windows XP"},
        {version(nt, 5, 2), "Windows 2003 Server"},
        {version(nt, 6, 0), "Windows NT 6.0"},
        {version(nt, 6, 1, u"Service Pack 1"), "Windows NT 6.1 Service Pack 1"},
        {version(windows, 4, 0), "Windows 95"},
        {version(windows, 4, 10, u"A"), "Windows 98 A"},
        {version(windows, 4, 90), "Windows ME"},
        {version(windows, 3, 10), "Windows 3.10"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(CSystem::osNameFromVersion(c.record) == String::fromLatin1(c.name)) << c.name;

    // A service-pack text without its terminator is left out.
    OSVERSIONINFOW unterminated = version(nt, 5, 1);
    // Fills the array to its last unit, so that no zero is left to end the text.
    for (auto& unit : unterminated.szCSDVersion)
        unit = u'x';
    EXPECT_TRUE(CSystem::osNameFromVersion(unterminated) == String::fromLatin1("Windows XP"));
}

TEST_F(SystemInfo, memoryCountsAreConsistent)
{
    korvo::SMemoryInfo info;
    system->getMemoryInfo(info);
    const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // The page count is widened to 64 bits before multiplying: 2097152 pages of 4096 bytes are
    // 8589934592 bytes, too many for 32 bits.
    EXPECT_EQ(info.totalPhysical, static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * pageSize);
    // The free amounts change from moment to moment, so only their limits can be checked.
    EXPECT_GT(info.availablePhysical, 0u);
    EXPECT_LE(info.availablePhysical, info.totalPhysical);
    EXPECT_GT(info.availableVirtual, 0u);
    // Strictly less, since the running process already takes up some of its address space.
    EXPECT_LT(info.availableVirtual, info.totalVirtual);
}

TEST_F(SystemInfo, processorCountMatchesTheProcessorsOnline)
{
    EXPECT_GE(system->getProcessorCount(), 1);
    EXPECT_EQ(system->getProcessorCount(), static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST_F(SystemInfo, userNameIsTheMachineAndThePasswordEntrysName)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    char host[256] = {};
    // One byte less than the array is offered, so the last one stays zero and ends the text even
    // if the host name is cut off.
    gethostname(host, sizeof host - 1);
    std::string machine(host);
    // Keeps the part before the first dot: "box.lan" becomes "box". Without a dot, find gives npos
    // and the whole name stays.
    machine = machine.substr(0, machine.find('.'));
    const std::string expected = machine + "\\" + entry->pw_name;
    EXPECT_TRUE(system->getUserName() == String::fromLatin1(expected.c_str()));
}

TEST_F(SystemInfo, dllVersionsAreThoseOfNT61)
{
    // The major version is in the upper 16 bits and the minor in the lower: 6.1 is 0x60001, and
    // 6.10 for comctl32 is 0x6000A. A full path, capitals and a missing ".dll" lead to the same
    // library.
    EXPECT_EQ(system->getDllVersion(String(u"shell32.dll")), 0x60001u);
    EXPECT_EQ(system->getDllVersion(String(u"C:\\Windows\\System32\\SHLWAPI")), 0x60001u);
    EXPECT_EQ(system->getDllVersion(String(u"comctl32.dll")), 0x6000Au);
    EXPECT_EQ(system->getShell32Version(), 0x60001u);
    EXPECT_EQ(system->getShlwapiVersion(), 0x60001u);
    EXPECT_EQ(system->getComctl32Version(), 0x6000Au);
}

TEST_F(SystemInfo, dllWithoutVersionReadsAsZero)
{
    EXPECT_EQ(system->getDllVersion(String(u"kernel32.dll")), 0u); // no DllGetVersion
    EXPECT_EQ(system->getDllVersion(String(u"nosuchlibrary.dll")), 0u);
    EXPECT_EQ(system->getDllVersion(String()), 0u);
}

struct AtLeastCase {
    uint32_t major;
    uint32_t minor;
    bool shell32;
    bool comctl32;
};

TEST_F(SystemInfo, versionComparisons)
{
    // The major number decides first, and the minor counts only when the majors are equal: 4.71 is
    // met by 6.1 although 71 is greater than 1, while 7.0 is not. Minors compare as numbers, so
    // 6.10 is beyond shell32's 6.1 but is exactly what comctl32 has.
    const AtLeastCase cases[] = {
        {4, 71, true, true}, {5, 0, true, true},   {6, 0, true, true},    {6, 1, true, true},
        {6, 2, false, true}, {6, 10, false, true}, {6, 11, false, false}, {7, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system->isShell32VersionAtLeast(c.major, c.minor), c.shell32) << c.major << "." << c.minor;
        EXPECT_EQ(system->isShlwapiVersionAtLeast(c.major, c.minor), c.shell32) << c.major << "." << c.minor;
        EXPECT_EQ(system->isComctl32VersionAtLeast(c.major, c.minor), c.comctl32) << c.major << "." << c.minor;
    }
}

// Each "or later" test also holds for all newer systems, so NT 6.1 passes even those named after
// the Windows 9x line.
TEST_F(SystemInfo, platformTestsSeeNT61)
{
    EXPECT_TRUE(system->isNT());
    EXPECT_TRUE(system->isWin98OrLater());
    EXPECT_TRUE(system->isWinMeOrLater());
    EXPECT_TRUE(system->isWin2000OrLater());
    EXPECT_TRUE(system->isWinXPOrLater());
    EXPECT_TRUE(system->isVistaOrLater());
}

}
