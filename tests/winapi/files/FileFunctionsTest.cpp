/*
 * Exercises the handle-based file calls on real files in a temporary folder: opening, reading,
 * writing, seeking, sizing and closing. Handles come from CreateFileW, mostly through openFile,
 * and the tests then check the return value together with GetLastError, which carries information
 * on some successes too. Contents are confirmed from outside with readText after the handles are
 * closed. Further tests cover share modes, access rights, name conversion and a full device.
 */
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::readText;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::writeText;

namespace {

// Takes the share mode from the caller, since a share of 0 shuts out other openings and some tests
// depend on that.
HANDLE openFile(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(utf16(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

constexpr DWORD readWrite = GENERIC_READ | GENERIC_WRITE;

}

TEST(FileFunctions, writesReadsSeeksAndSizes)
{
    TemporaryFolder folder;
    const std::string path = folder.file("data.bin");
    HANDLE file = openFile(path, readWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);

    // The write left the position at 11, so the test has to move back before it can read. Offset 6
    // skips "hello ".
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 5u) << "a read at the end answers the bytes that were there";
    EXPECT_EQ(std::string(buffer, count), "world");

    // From the end, 11 - 5 = 6; from there 2 further is 8. SetEndOfFile cuts at that position,
    // which leaves "hello wo".
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 8u);
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 8u);
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(readText(path), "hello wo");
}

TEST(FileFunctions, seeksBeyondFourGigabytesWithTheHighPart)
{
    TemporaryFolder folder;
    HANDLE file = openFile(folder.file("sparse.bin"), readWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);

    // The high part counts units of 4 GiB, so the target is 4294967296 + 16. Writing one byte
    // there makes the size low 17, high 1, with a hole before it.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    // A null count pointer is accepted for a plain write.
    ASSERT_TRUE(WriteFile(file, "x", 1, nullptr, nullptr));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 17u);
    EXPECT_EQ(sizeHigh, 1u);

    // The end lies past 32 bits and there is no high part to return it in, so the call fails
    // instead of cutting the position short.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER)
        << "a position past 32 bits needs the high part";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Without a high part the distance is a signed 32-bit value, so -1 leads to before the start.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    CloseHandle(file);
}

TEST(FileFunctions, dispositionsCreateOpenAndTruncate)
{
    TemporaryFolder folder;
    const std::string path = folder.file("existing.txt");
    writeText(path, "old contents");

    // CREATE_NEW fails on an existing file, where OPEN_ALWAYS and CREATE_ALWAYS succeed and tell
    // of it through ERROR_ALREADY_EXISTS. A caller must therefore not take a nonzero last error as
    // failure without looking at the handle.
    EXPECT_EQ(openFile(path, readWrite, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

    HANDLE file = openFile(path, GENERIC_READ, 0, OPEN_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(file, nullptr), 12u) << "OPEN_ALWAYS keeps the contents";
    CloseHandle(file);

    file = openFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // CREATE_ALWAYS empties the old 12 bytes; the size can be asked through a handle with write
    // access alone.
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    CloseHandle(file);

    // Fills the file again, so that the empty text at the end proves the truncation.
    writeText(path, "again");
    EXPECT_EQ(openFile(path, GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE)
        << "truncating needs write access";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    file = openFile(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(readText(path), "");

    // When OPEN_ALWAYS creates the file, the last error is ERROR_SUCCESS, which sets it apart from
    // opening an existing one.
    file = openFile(folder.file("fresh.txt"), GENERIC_WRITE, 0, OPEN_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(file);
}

TEST(FileFunctions, failuresGiveTheirErrorCodes)
{
    TemporaryFolder folder;
    struct Case {
        std::u16string name;
        DWORD expected;
    };
    // Drive letters, UNC paths and a lone surrogate, which has no UTF-8 form, are invalid names.
    // An empty name counts as a missing path, and a folder cannot be opened as a file.
    const Case cases[] = {
        {utf16(folder.file("missing.txt")), ERROR_FILE_NOT_FOUND},
        {utf16(folder.file("no-folder/missing.txt")), ERROR_PATH_NOT_FOUND},
        {u"", ERROR_PATH_NOT_FOUND},
        {u"C:\\Windows\\win.ini", ERROR_INVALID_NAME},
        {u"\\\\server\\share\\file", ERROR_INVALID_NAME},
        {utf16(folder.file("x")) + u"\xD800", ERROR_INVALID_NAME},
        {utf16(folder.path().string()), ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(CreateFileW(c.name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        // The message narrows each unit to a char, which is good enough for display only.
        EXPECT_EQ(GetLastError(), c.expected) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(FileFunctions, keepsNonAsciiNamesAsUtf8)
{
    TemporaryFolder folder;
    HANDLE file = CreateFileW((utf16(folder.path().string()) + u"/B\u00e4r \U0001F600.txt").c_str(), GENERIC_WRITE,
                              0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // The name is checked byte for byte: U+00E4 becomes two bytes, and U+1F600, a surrogate pair
    // in UTF-16, becomes one sequence of four.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "B\xc3\xa4r \xf0\x9f\x98\x80.txt"));
}

TEST(FileFunctions, shareModesRuleLaterOpens)
{
    TemporaryFolder folder;
    const std::string path = folder.file("shared.txt");
    writeText(path, "x");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    // The check runs both ways: the first share mode must allow the second access, and the second
    // share mode must allow the first access. In the fourth case the reader does not share writing
    // with the open writer and is refused; the fifth adds FILE_SHARE_WRITE and opens.
    const Case cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {readWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, readWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const Case& c : cases) {
        HANDLE first = openFile(path, c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = openFile(path, c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
            << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else
            CloseHandle(second);
        // Each case must end with no open handle, or its share mode would affect the next one.
        CloseHandle(first);
    }
    // Regression: a refused CREATE_ALWAYS must not empty the file it was refused.
    HANDLE reader = openFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // The reader does not share writing. The sharing check has to come before the truncation, or
    // the file would be empty despite the refusal.
    EXPECT_EQ(openFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_EQ(readText(path), "x");
}

TEST(FileFunctions, refusesBadHandlesAndMissingAccess)
{
    TemporaryFolder folder;
    const std::string path = folder.file("a.txt");
    writeText(path, "abc");
    HANDLE reader = openFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    // Starts at 7 so that the 0 below shows the failed write reset the count.
    DWORD count = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Both handles share reading and writing, so the later failures come from access rights and
    // not from sharing.
    HANDLE writer = openFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    char byte = 0;
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(writer);

    ASSERT_TRUE(CloseHandle(reader));
    // No handle is opened between the first close and the calls below, so the old value cannot
    // have been given out again.
    EXPECT_FALSE(CloseHandle(reader)) << "a closed handle is gone";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(reader, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A value that was never a handle is refused with an error code, not followed as a pointer.
    EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(0x12345), nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(FileFunctions, fullDeviceReportsDiskFull)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    HANDLE full = openFile("/dev/full", GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(full, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    // Linux answers each write to /dev/full with ENOSPC, which must arrive as ERROR_DISK_FULL.
    EXPECT_FALSE(WriteFile(full, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    CloseHandle(full);
}
