/*
 * Checks named mutexes, which the layer keeps as lock files in the user's runtime folder.
 * CreateMutexW answers a handle also when the name is taken; only the last error tells the first
 * holder from a later one. The fixture points XDG_RUNTIME_DIR at a temporary folder, so the locks
 * of a running program neither disturb the tests nor are disturbed by them.
 */
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char16_t* instanceName = u"{AF4039EC-61A1-43d8-ABA6-51E873A561EA}";

class NamedMutex : public ::testing::Test {
protected:
    // Declared before the environment, which takes its path; on the way out the variable is
    // restored before the folder is removed.
    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment environment{"XDG_RUNTIME_DIR", runtime.path().string()};
};

// The descriptor of this process that has the file open; -1 when none.
int descriptorOf(const std::string& path)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        // A descriptor may vanish during the walk; the failed read then gives an empty path, which
        // does not match.
        if (std::filesystem::read_symlink(entry.path(), ignored) == path)
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

TEST_F(NamedMutex, theFirstHandleOwnsTheNameUntilItIsClosed)
{
    HANDLE first = CreateMutexW(nullptr, TRUE, instanceName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // A further handle, as a second start would make, finds the name taken.
    HANDLE second = CreateMutexW(nullptr, TRUE, instanceName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexW(nullptr, TRUE, u"another.name");
    // The code was ERROR_ALREADY_EXISTS just before, so a successful call must set the last error
    // itself.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    EXPECT_TRUE(CloseHandle(second));
    // With both handles closed the name is free again, as the next call shows.
    EXPECT_TRUE(CloseHandle(first));
    HANDLE again = CreateMutexW(nullptr, TRUE, instanceName);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    CloseHandle(other);
}

// A restarted program must not inherit the lock of the one that started it.
TEST_F(NamedMutex, theLockIsNotHandedToStartedPrograms)
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, instanceName);
    ASSERT_NE(mutex, nullptr);
    const int descriptor = descriptorOf(runtime.file("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}.lock"));
    ASSERT_GE(descriptor, 0);
    // FD_CLOEXEC makes the kernel close the descriptor on exec. Without it a started program would
    // keep the lock after this one ends.
    EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
    CloseHandle(mutex);
    EXPECT_EQ(descriptorOf(runtime.file("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}.lock")), -1);
}

TEST_F(NamedMutex, refusesNamesThatWouldLeaveTheRuntimeFolder)
{
    // The name becomes part of a file name, so separators of either kind, "..", an empty name and
    // letters outside ASCII are refused. A null name has an error of its own.
    const struct {
        const char16_t* name;
        DWORD error;
    } cases[] = {
        {nullptr, ERROR_INVALID_PARAMETER}, {u"", ERROR_INVALID_NAME},          {u"..", ERROR_INVALID_NAME},
        {u"a/b", ERROR_INVALID_NAME},       {u"Global\\x", ERROR_INVALID_NAME}, {u"\u00e9", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(CreateMutexW(nullptr, TRUE, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(NamedMutex, aRuntimeFolderOthersMayEnterIsNotUsed)
{
    // With 0755 other users can enter the folder, so the layer must turn to one of its own.
    ASSERT_EQ(chmod(runtime.path().c_str(), 0755), 0);
    const std::optional<std::string> folder = winapi::userRuntimeFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, "/tmp/korvo-" + std::to_string(getuid()));
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link would not be judged by its target.
    ASSERT_EQ(lstat(folder->c_str(), &status), 0);
    // 077 selects the rights of group and others: 0700 leaves 0, while 0755 would leave 055.
    EXPECT_EQ(status.st_mode & 077, 0u);

    ASSERT_EQ(chmod(runtime.path().c_str(), 0700), 0);
    EXPECT_EQ(winapi::userRuntimeFolder(), runtime.path().string());
}

}
