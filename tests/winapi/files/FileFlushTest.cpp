/*
 * Checks when FlushFileBuffers succeeds: on a file open for writing and on a device, but not on a
 * read-only or closed handle.
 */
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::TemporaryFolder;
using testsupport::utf16;

namespace {

// Shares reading and writing, so that a sharing conflict does not get in the way of these tests.
HANDLE openFile(const std::string& path, DWORD access, DWORD disposition)
{
    return CreateFileW(utf16(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}

TEST(FileFlush, flushesWrittenData)
{
    TemporaryFolder folder;
    const std::string path = folder.file("data.bin");
    HANDLE file = openFile(path, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "abc", 3, &count, nullptr));
    // Plants an error, so that ERROR_SUCCESS below shows the flush itself reset it.
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(file);
}

TEST(FileFlush, needsWriteAccessAndAnOpenFile)
{
    TemporaryFolder folder;
    const std::string path = folder.file("data.bin");
    std::ofstream(path) << "x";
    HANDLE file = openFile(path, GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The handle is valid but lacks write access, which gives a different code from the closed
    // handle below.
    EXPECT_FALSE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(file);
    EXPECT_FALSE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FileFlush, devicesHaveNothingToFlush)
{
    if (access("/dev/null", W_OK) != 0)
        GTEST_SKIP() << "no /dev/null";
    // Linux fsync fails with EINVAL on special files that cannot be synchronized; the Win32 call
    // must still succeed.
    HANDLE device = openFile("/dev/null", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FlushFileBuffers(device));
    CloseHandle(device);
}
