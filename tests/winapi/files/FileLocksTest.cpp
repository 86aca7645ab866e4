/*
 * Checks LockFileEx and UnlockFileEx between separate openings of one file, in one process and
 * across a fork. The handles share reading and writing, so conflicts come from the locks and not
 * from the opening.
 */
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::TemporaryFolder;
using testsupport::utf16;

namespace {

HANDLE openShared(const std::string& path)
{
    return CreateFileW(utf16(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Failing at once matters here: a waiting request would block the test, as the holder is in the
// same thread.
constexpr DWORD tryExclusive = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;

TEST(FileLocks, anExclusiveLockShutsOutEveryOtherOpeningUntilItEnds)
{
    TemporaryFolder folder;
    const std::string path = folder.file("log.txt");
    HANDLE first = openShared(path);
    HANDLE second = openShared(path);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);

    ASSERT_TRUE(LockFileEx(first, tryExclusive, 0, 1, 0, nullptr));
    // Both handles belong to one process, so locks owned by the process, like classic fcntl record
    // locks, would not keep them apart.
    EXPECT_FALSE(LockFileEx(second, tryExclusive, 0, 1, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr));

    // Another process sees the lock too.
    const pid_t child = fork();
    if (child == 0) {
        // The child opens the file anew, because a descriptor inherited through fork shares the
        // parent's open file description.
        HANDLE own = openShared(path);
        // _exit leaves the child without running destructors, exit handlers or the rest of the
        // test. Status 1 means the lock was refused.
        _exit(LockFileEx(own, tryExclusive, 0, 1, 0, nullptr) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 1);

    EXPECT_TRUE(UnlockFileEx(first, 0, 1, 0, nullptr));
    EXPECT_TRUE(LockFileEx(second, tryExclusive, 0, 1, 0, nullptr));
    // Closing the handle ends its lock.
    CloseHandle(second);
    EXPECT_TRUE(LockFileEx(first, tryExclusive, 0, 1, 0, nullptr));
    CloseHandle(first);
}

TEST(FileLocks, sharedLocksGoTogether)
{
    TemporaryFolder folder;
    const std::string path = folder.file("data.bin");
    HANDLE first = openShared(path);
    HANDLE second = openShared(path);
    // Without the exclusive flag the lock is shared, so both requests succeed.
    EXPECT_TRUE(LockFileEx(first, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr));
    EXPECT_TRUE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, nullptr));
    EXPECT_FALSE(LockFileEx(nullptr, tryExclusive, 0, 1, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(first);
    CloseHandle(second);
}

}
