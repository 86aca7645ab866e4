/*
 * Checks that file times set through SetFileTime reach a real file and come back unchanged from
 * GetFileTime, in 100-ns units. The fixture gives each test a fresh file and one open handle;
 * tests write times through that handle and compare what the handle, the path or stat reports. A
 * null pointer, a zero time and an all-ones time leave the stored value alone, while a time of
 * 2^63 is refused. Tests that store a creation time need extended attributes and skip themselves
 * where there are none.
 */
#include "support/ExtendedAttributes.h"
#include "support/FileTimeUnits.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

using testsupport::fileTimeOf;
using testsupport::supportsExtendedAttributes;
using testsupport::TemporaryFolder;
using testsupport::unitsOf;
using testsupport::utf16;

namespace {

// 100-ns units from 1601 to 1970.
constexpr uint64_t unitsAt1970 = 116444736000000000u;

// 2021-03-04 05:06:07.1234567 UTC.
constexpr uint64_t someTime = unitsAt1970 + uint64_t{1614834367} * 10000000 + 1234567;

class FileTimes : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream is destroyed at the end of this statement, so the file exists and
        // is closed before OPEN_EXISTING looks for it.
        std::ofstream(path) << "x";
        handle = CreateFileW(utf16(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle may still be
        // invalid here.
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }

    // Declaration order matters: path is initialised from folder, and folder must outlive the
    // handle that TearDown closes.
    TemporaryFolder folder;
    std::string path = folder.file("file.txt");
    HANDLE handle = INVALID_HANDLE_VALUE;
};

}

TEST_F(FileTimes, writesAndReadsAccessAndWriteTimes)
{
    const FILETIME access = fileTimeOf(someTime);
    // One second later than the access time, so swapped fields would show up.
    const FILETIME write = fileTimeOf(someTime + 10000000);
    ASSERT_TRUE(SetFileTime(handle, nullptr, &access, &write));
    FILETIME readAccess{};
    FILETIME readWrite{};
    ASSERT_TRUE(GetFileTime(handle, nullptr, &readAccess, &readWrite));
    EXPECT_EQ(unitsOf(readAccess), someTime);
    EXPECT_EQ(unitsOf(readWrite), someTime + 10000000);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The extra second turns 1614834367 into 1614834368, and the fraction of 1234567 units times
    // 100 gives 123456700 ns.
    EXPECT_EQ(status.st_mtim.tv_sec, 1614834368);
    EXPECT_EQ(status.st_mtim.tv_nsec, 123456700);
}

TEST_F(FileTimes, leavesTimesAloneForNullAndZero)
{
    const FILETIME write = fileTimeOf(someTime);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &write));
    FILETIME creationBefore{};
    ASSERT_TRUE(GetFileTime(handle, &creationBefore, nullptr, nullptr));

    const FILETIME zero{};
    // Five units are 500 ns, enough to tell the new access time from the write time set above.
    const FILETIME access = fileTimeOf(someTime + 5);
    ASSERT_TRUE(SetFileTime(handle, &zero, &access, nullptr));
    FILETIME creation{};
    FILETIME readAccess{};
    FILETIME readWrite{};
    ASSERT_TRUE(GetFileTime(handle, &creation, &readAccess, &readWrite));
    EXPECT_EQ(unitsOf(readAccess), someTime + 5);
    EXPECT_EQ(unitsOf(readWrite), someTime) << "null leaves the write time";
    EXPECT_EQ(unitsOf(creation), unitsOf(creationBefore)) << "zero leaves the creation time";
}

TEST_F(FileTimes, keepsACreationTimeThatWasSet)
{
    // Linux has no call that sets a file's birth time, so a chosen creation time has to be kept
    // beside the file.
    if (!supportsExtendedAttributes(path))
        GTEST_SKIP() << "no extended attributes here";
    const FILETIME creation = fileTimeOf(someTime);
    ASSERT_TRUE(SetFileTime(handle, &creation, nullptr, nullptr));
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(handle, &read, nullptr, nullptr));
    EXPECT_EQ(unitsOf(read), someTime);

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(utf16(path).c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(unitsOf(data.ftCreationTime), someTime) << "the path reads the same creation time";
}

TEST_F(FileTimes, reportsABirthOrChangeTimeByDefault)
{
    FILETIME creation{};
    FILETIME write{};
    ASSERT_TRUE(GetFileTime(handle, &creation, nullptr, &write));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Converts the change time to FILETIME units: seconds times 10^7, plus nanoseconds divided by
    // 100 with the rest dropped. It is the upper bound, since a file can't be born after its last
    // change.
    const uint64_t changed =
        unitsAt1970 + uint64_t(status.st_ctim.tv_sec) * 10000000 + uint64_t(status.st_ctim.tv_nsec) / 100;
    EXPECT_GT(unitsOf(creation), unitsAt1970);
    EXPECT_LE(unitsOf(creation), changed);
}

TEST_F(FileTimes, ignoresAStoredCreationTimeThatIsNoNumber)
{
    if (!supportsExtendedAttributes(path))
        GTEST_SKIP() << "no extended attributes here";
    // The length 4 stores the digits and letters without a terminating zero. A parser that stopped
    // at the first letter would return 12, which the check below rules out.
    ASSERT_EQ(::setxattr(path.c_str(), "user.creationtime", "12ab", 4, 0), 0);
    FILETIME creation{};
    ASSERT_TRUE(GetFileTime(handle, &creation, nullptr, nullptr));
    EXPECT_NE(unitsOf(creation), 12u);
    EXPECT_GT(unitsOf(creation), unitsAt1970);
}

TEST_F(FileTimes, convertsTimesBeforeTheUnixEpoch)
{
    // One second before 1970 must become -1 in tv_sec rather than wrap round to a huge unsigned
    // value.
    const FILETIME write = fileTimeOf(unitsAt1970 - 10000000);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &write));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, -1);
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(handle, nullptr, nullptr, &read));
    EXPECT_EQ(unitsOf(read), unitsAt1970 - 10000000);
}

TEST_F(FileTimes, refusesTimesBeyondTheSignedRange)
{
    // A known write time goes in first, so that the read after the refused calls can show that it
    // is unchanged.
    const FILETIME write = fileTimeOf(someTime);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &write));
    // The first value that no longer fits a signed 64-bit number.
    const FILETIME tooLate = fileTimeOf(uint64_t{1} << 63);
    EXPECT_FALSE(SetFileTime(handle, &tooLate, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetFileTime(handle, nullptr, nullptr, &tooLate));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(handle, nullptr, nullptr, &read));
    EXPECT_EQ(unitsOf(read), someTime) << "nothing was written";
    // All ones also has the top bit set, yet it is a marker for "leave alone" and must be
    // recognised before the range check refuses it.
    const FILETIME keep = fileTimeOf(~uint64_t{0});
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &keep)) << "all ones leaves the time alone";
    ASSERT_TRUE(GetFileTime(handle, nullptr, nullptr, &read));
    EXPECT_EQ(unitsOf(read), someTime);
}

TEST_F(FileTimes, refusesHandlesThatAreNoFiles)
{
    FILETIME time{};
    EXPECT_FALSE(GetFileTime(nullptr, &time, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetFileTime(INVALID_HANDLE_VALUE, nullptr, &time, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A valid handle of the wrong kind: the call has to check what the handle stands for, not just
    // that it exists.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(GetFileTime(event, &time, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}
