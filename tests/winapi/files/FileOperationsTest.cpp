/*
 * Checks moving, copying and deleting of files and creating and removing of folders through the
 * Win32 calls. Each test lays out a small tree with writeText and std::filesystem, makes one or
 * more calls, and then checks the last error and what is left on disk. Failing calls are followed
 * by a look at the source or target in many tests, because a refusal must not lose data. POSIX
 * calls would permit several of the refused cases, so the expected results mark where the Win32
 * rules are stricter.
 */
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::namesIn;
using testsupport::readText;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::writeText;

namespace fs = std::filesystem;

namespace {

// MoveFileW has no flags, so it stands for the move that must not replace anything; moveEx covers
// the cases with flags.
BOOL move(const std::string& from, const std::string& to)
{
    return MoveFileW(utf16(from).c_str(), utf16(to).c_str());
}

BOOL moveEx(const std::string& from, const std::string& to, DWORD flags)
{
    return MoveFileExW(utf16(from).c_str(), utf16(to).c_str(), flags);
}

// A true failIfExists protects an existing target; FALSE asks for it to be replaced.
BOOL copy(const std::string& from, const std::string& to, BOOL failIfExists)
{
    return CopyFileW(utf16(from).c_str(), utf16(to).c_str(), failIfExists);
}

class FileOperations : public testing::Test {
protected:
    // Each test gets its own folder, so names such as "a" and "b" can be used again without
    // conflict.
    TemporaryFolder folder;
    std::string path(const std::string& name) const { return folder.file(name); }
};

}

TEST_F(FileOperations, moveRenamesAFile)
{
    writeText(path("a"), "alpha");
    ASSERT_TRUE(move(path("a"), path("b")));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(path("a")));
    EXPECT_EQ(readText(path("b")), "alpha");
}

TEST_F(FileOperations, moveRenamesAFolderWithItsContents)
{
    fs::create_directories(path("d/inner"));
    writeText(path("d/inner/f"), "x");
    ASSERT_TRUE(move(path("d"), path("e")));
    EXPECT_EQ(readText(path("e/inner/f")), "x");
}

TEST_F(FileOperations, moveNeverReplaces)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    fs::create_directory(path("d"));
    // POSIX rename would silently replace b, so an existing target has to be detected separately.
    EXPECT_FALSE(move(path("a"), path("b")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(move(path("a"), path("d")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readText(path("a")), "alpha");
    EXPECT_EQ(readText(path("b")), "beta");
}

TEST_F(FileOperations, moveReportsWhatIsMissing)
{
    EXPECT_FALSE(move(path("missing"), path("b")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder on either side gives ERROR_PATH_NOT_FOUND; only a missing last component of
    // the source gives ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(move(path("no/missing"), path("b")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    writeText(path("a"), "alpha");
    EXPECT_FALSE(move(path("a"), path("no/b")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(fs::exists(path("a")));
}

TEST_F(FileOperations, moveOfAFolderIntoItselfFails)
{
    fs::create_directories(path("d/sub"));
    // The target lies below the source, so the move would cut the folder off from the tree.
    EXPECT_FALSE(move(path("d"), path("d/sub/d")));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(fs::is_directory(path("d/sub")));
}

TEST_F(FileOperations, moveExReplacesOnlyFiles)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    fs::create_directory(path("d"));
    // Replacing is for a file over a file. A folder on either side is refused, even an empty one.
    EXPECT_FALSE(moveEx(path("a"), path("d"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(moveEx(path("d"), path("b"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The write-through flag is accepted together with replacing.
    ASSERT_TRUE(moveEx(path("a"), path("b"), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(readText(path("b")), "alpha");
    EXPECT_FALSE(fs::exists(path("a")));
}

TEST_F(FileOperations, moveExRefusesToReplaceAReadOnlyFile)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    // POSIX rename looks at the permissions of the folder, not of the replaced file, so a
    // read-only target needs a check of its own.
    ASSERT_EQ(::chmod(path("b").c_str(), 0444), 0);
    EXPECT_FALSE(moveEx(path("a"), path("b"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readText(path("b")), "beta");
}

TEST_F(FileOperations, moveExRefusesUnknownFlagsAndReboot)
{
    writeText(path("a"), "alpha");
    // An unsupported flag makes the call fail instead of being ignored, and the source stays in
    // place.
    EXPECT_FALSE(moveEx(path("a"), path("b"), 0x4));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A null target is a bad parameter too.
    EXPECT_FALSE(MoveFileExW(utf16(path("a")).c_str(), nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(fs::exists(path("a")));
}

// Moves to another device copy and delete; runs where /dev/shm is a device
// of its own.
TEST_F(FileOperations, moveToAnotherDeviceCopiesAndDeletes)
{
    struct stat here {
    }, there{};
    // Equal device numbers would mean a plain rename, which does not reach the copying path.
    if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable device";
    // The process id keeps test runs that go on at the same time apart in the shared folder.
    const std::string target = "/dev/shm/korvo-move-" + std::to_string(::getpid());
    writeText(path("a"), "alpha");
    // An unusual mode, so that the check below shows it was carried over and not just produced by
    // the umask.
    ASSERT_EQ(::chmod(path("a").c_str(), 0640), 0);
    const BOOL moved = move(path("a"), target);
    // Results are gathered first and the target is removed before the first assertion, since a
    // failing ASSERT leaves the test at once and would leave the file behind.
    const std::string content = readText(target);
    struct stat info {};
    const int statResult = ::stat(target.c_str(), &info);
    ::unlink(target.c_str());
    ASSERT_TRUE(moved);
    EXPECT_EQ(content, "alpha");
    ASSERT_EQ(statResult, 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::exists(path("a")));

    // A folder is not copied across devices; the call fails and the folder stays. The target name
    // is free again at this point.
    fs::create_directory(path("d"));
    EXPECT_FALSE(move(path("d"), target));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    EXPECT_TRUE(fs::is_directory(path("d")));
}

TEST_F(FileOperations, copyCopiesEveryByteWithPermissionsAndTimes)
{
    // 300000 bytes are likely to need more than one read. The pattern repeats every 26 bytes,
    // which divides no power of two, so swapped blocks of such a size would not match.
    std::string content;
    for (int i = 0; i < 300000; ++i)
        content += static_cast<char>('a' + i % 26);
    writeText(path("a"), content);
    ASSERT_EQ(::chmod(path("a").c_str(), 0750), 0);
    // The first entry is the access time, the second the modification time. Both lie far in the
    // past, so a fresh time on the copy would show.
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("a").c_str(), times, 0), 0);

    ASSERT_TRUE(copy(path("a"), path("b"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(readText(path("b")), content);
    struct stat info {};
    ASSERT_EQ(::stat(path("b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(readText(path("a")), content);
    // The listing also proves that no helper file was left beside the target.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FileOperations, copyFailsOrReplacesAnExistingTarget)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    // The same pair of files is refused with TRUE and replaced with FALSE, so the flag alone
    // decides.
    EXPECT_FALSE(copy(path("a"), path("b"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(readText(path("b")), "beta");
    ASSERT_TRUE(copy(path("a"), path("b"), FALSE));
    EXPECT_EQ(readText(path("b")), "alpha");
}

TEST_F(FileOperations, copyRefusesFoldersAndReadOnlyTargets)
{
    writeText(path("a"), "alpha");
    fs::create_directory(path("d"));
    // A folder is refused as source and as target, and with the same code.
    EXPECT_FALSE(copy(path("d"), path("e"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(copy(path("a"), path("d"), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    writeText(path("r"), "kept");
    ASSERT_EQ(::chmod(path("r").c_str(), 0444), 0);
    // Permission to replace does not override the target's read-only state.
    EXPECT_FALSE(copy(path("a"), path("r"), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readText(path("r")), "kept");
}

TEST_F(FileOperations, copyReportsWhatIsMissing)
{
    // As with moving, a missing source file and a missing target folder are told apart by their
    // codes.
    EXPECT_FALSE(copy(path("missing"), path("b"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    writeText(path("a"), "alpha");
    EXPECT_FALSE(copy(path("a"), path("no/b"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A copy that fails half-way leaves neither a partial target nor its
// temporary file; reading /proc/self/mem from offset 0 fails after the
// target was begun.
TEST_F(FileOperations, failedCopyLeavesNoPartialTarget)
{
    // First with a new target, which must not appear, then with an old one, which must keep its
    // contents although replacing was allowed.
    EXPECT_FALSE(copy("/proc/self/mem", path("new"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_IO_DEVICE);
    writeText(path("old"), "untouched");
    EXPECT_FALSE(copy("/proc/self/mem", path("old"), FALSE));
    EXPECT_EQ(readText(path("old")), "untouched");
    // With both failures done, the old file is the only entry, so no temporary file remains.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"old"}));
}

TEST_F(FileOperations, copySharingFollowsOpenHandles)
{
    writeText(path("a"), "alpha");
    // Share mode 0 shuts out each other opening, including the one the copy makes to read its
    // source.
    const HANDLE exclusive = CreateFileW(utf16(path("a")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(copy(path("a"), path("b"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(exclusive);
    // Succeeding with failIfExists set also shows that the refused copy had not created b.
    EXPECT_TRUE(copy(path("a"), path("b"), TRUE));
}

TEST_F(FileOperations, deleteRemovesFilesAndLinksOnly)
{
    writeText(path("a"), "alpha");
    ASSERT_TRUE(DeleteFileW(utf16(path("a")).c_str()));
    EXPECT_FALSE(fs::exists(path("a")));

    fs::create_directory(path("target"));
    fs::create_directory_symlink(path("target"), path("link"));
    // The link points to a folder, yet it is the link that is deleted and the folder stays. A
    // check that followed links would refuse this as a folder.
    ASSERT_TRUE(DeleteFileW(utf16(path("link")).c_str()));
    EXPECT_FALSE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_directory(path("target")));

    // Folders need RemoveDirectoryW; the folder itself is refused here.
    EXPECT_FALSE(DeleteFileW(utf16(path("target")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileOperations, deleteRefusesAReadOnlyFile)
{
    writeText(path("r"), "kept");
    ASSERT_EQ(::chmod(path("r").c_str(), 0444), 0);
    // POSIX unlink needs write permission on the folder only, so the file's own read-only state
    // must be checked before deleting.
    EXPECT_FALSE(DeleteFileW(utf16(path("r")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(path("r")));
}

TEST_F(FileOperations, deleteReportsWhatIsMissing)
{
    EXPECT_FALSE(DeleteFileW(utf16(path("missing")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(utf16(path("no/missing")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // An empty name counts as a missing path, as it does for CreateFileW.
    EXPECT_FALSE(DeleteFileW(u""));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileOperations, createDirectory)
{
    ASSERT_TRUE(CreateDirectoryW(utf16(path("d")).c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(path("d")));
    // The name being taken is what counts: an existing folder and an existing file give the same
    // code.
    EXPECT_FALSE(CreateDirectoryW(utf16(path("d")).c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    writeText(path("f"), "x");
    EXPECT_FALSE(CreateDirectoryW(utf16(path("f")).c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Missing parent folders are not created along the way.
    EXPECT_FALSE(CreateDirectoryW(utf16(path("no/d")).c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A trailing slash is accepted and does not become part of the name.
    ASSERT_TRUE(CreateDirectoryW(utf16(path("e/")).c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(path("e")));
}

TEST_F(FileOperations, removeDirectoryRemovesOnlyEmptyFolders)
{
    fs::create_directories(path("full/inner"));
    fs::create_directory(path("empty"));
    writeText(path("f"), "x");
    fs::create_directory_symlink(path("empty"), path("link"));

    // Removal does not reach into the contents, so inner must still be there at the end.
    EXPECT_FALSE(RemoveDirectoryW(utf16(path("full")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryW(utf16(path("f")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // The link leads to an empty folder, yet it is judged as a link and refused; DeleteFileW is
    // the call that removes it.
    EXPECT_FALSE(RemoveDirectoryW(utf16(path("link")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(RemoveDirectoryW(utf16(path("missing")).c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Succeeds with a trailing slash, and shows that the refused removal of the link had left its
    // target alone.
    ASSERT_TRUE(RemoveDirectoryW(utf16(path("empty/")).c_str()));
    EXPECT_FALSE(fs::exists(path("empty")));
    EXPECT_TRUE(fs::exists(path("full/inner")));
}
