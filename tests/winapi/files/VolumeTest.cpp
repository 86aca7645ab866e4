/*
 * Asks the volume functions about a temporary folder on the machine's real mounts, with no
 * override set. The expected values therefore cannot be fixed: they are taken from stat, statvfs
 * and the mount table and compared with what the calls return. Most tests first find the mount
 * point with GetVolumePathNameW and build on that root. Failing calls are checked for their error
 * code, with the last error cleared beforehand so that an old code cannot pass for the new one.
 */
#include "support/TemporaryFolder.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::utf8;

// If stat fails, the test is marked as failed and the result is 0 from the zeroed structure.
dev_t deviceOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_dev;
}

std::string volumePathOf(const std::string& path)
{
    WCHAR buffer[4096];
    EXPECT_TRUE(GetVolumePathNameW(utf16(path).c_str(), buffer, 4096)) << path;
    return utf8(buffer);
}

TEST(GetVolumePathName, givesTheMountPointThatHoldsThePath)
{
    TemporaryFolder folder;
    const std::string real = std::filesystem::canonical(folder.path()).string();
    const std::string root = volumePathOf(folder.path().string());
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.back(), '/');
    // The root ends with a slash, which the real path lacks when the folder is itself the mount
    // point, so that slash is left out of the comparison. For "/tmp/" the first 4 characters are
    // compared, and for "/" its single one.
    EXPECT_EQ(
        real.compare(0, root.size() - (root.size() > 1 ? 1 : 0), root, 0, root.size() - (root.size() > 1 ? 1 : 0)),
        0)
        << root << " does not lead to " << real;
    // Being a prefix would also hold for a mount further up, so the devices have to agree as well.
    EXPECT_EQ(deviceOf(root), deviceOf(real));

    // A path that does not exist yet lies on the volume of its folder.
    EXPECT_EQ(volumePathOf(folder.file("missing/deeper.txt")), root);
    EXPECT_EQ(volumePathOf("/"), "/");
}

TEST(GetVolumePathName, failsWhenTheBufferIsTooSmall)
{
    TemporaryFolder folder;
    const std::string root = volumePathOf(folder.path().string());
    // Exactly enough for the path and its null. The second call below passes one less, which
    // leaves no room for the null.
    std::vector<WCHAR> buffer(root.size() + 1);
    EXPECT_TRUE(
        GetVolumePathNameW(utf16(folder.path().string()).c_str(), buffer.data(), static_cast<DWORD>(buffer.size())));
    SetLastError(0);
    EXPECT_FALSE(
        GetVolumePathNameW(utf16(folder.path().string()).c_str(), buffer.data(), static_cast<DWORD>(root.size())));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST(GetDiskFreeSpaceEx, agreesWithStatvfsForTheTemporaryFolder)
{
    TemporaryFolder folder;
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(utf16(folder.path().string()).c_str(), &available, &total, &free));
    struct statvfs status {};
    ASSERT_EQ(statvfs(folder.path().c_str(), &status), 0);
    // statvfs counts its blocks in units of f_frsize, so this is the factor for both totals.
    const ULONGLONG unit = status.f_frsize;
    EXPECT_EQ(total.QuadPart, ULONGLONG{status.f_blocks} * unit);
    // The available figure may be smaller than the free one, because a file system can keep blocks
    // back for the superuser.
    EXPECT_LE(available.QuadPart, free.QuadPart);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    // Other programs write meanwhile: allow a few hundred megabytes of drift.
    const ULONGLONG statFree = ULONGLONG{status.f_bfree} * unit;
    // The values are unsigned, so the smaller is taken from the larger. The limit below is 512 <<
    // 20, or 536870912 bytes.
    const ULONGLONG drift = free.QuadPart > statFree ? free.QuadPart - statFree : statFree - free.QuadPart;
    EXPECT_LT(drift, ULONGLONG{512} << 20);

    // Any output may be left out; the old form gives the same free figure.
    EXPECT_TRUE(GetDiskFreeSpaceExW(utf16(folder.path().string()).c_str(), nullptr, &total, nullptr));
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceW(utf16(folder.path().string()).c_str(), &sectorsPerCluster, &bytesPerSector,
                                  &freeClusters, &clusters));
    // The split between sector and cluster is left open: only their product has to equal the
    // statvfs unit.
    EXPECT_EQ(ULONGLONG{sectorsPerCluster} * bytesPerSector, unit);
    EXPECT_GE(clusters, freeClusters);
}

TEST(GetDiskFreeSpaceEx, missingFolderFails)
{
    TemporaryFolder folder;
    ULARGE_INTEGER free{};
    SetLastError(0);
    EXPECT_FALSE(GetDiskFreeSpaceExW(utf16(folder.file("missing")).c_str(), nullptr, nullptr, &free));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    SetLastError(0);
    // Here the parent is missing too, and that gives a different code than a missing last
    // component in an existing folder.
    EXPECT_FALSE(GetDiskFreeSpaceExW(utf16(folder.file("missing/below")).c_str(), nullptr, nullptr, &free));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(GetVolumeInformation, describesTheVolumeOfTheTemporaryFolder)
{
    TemporaryFolder folder;
    const std::string root = volumePathOf(folder.path().string());
    WCHAR label[256];
    WCHAR type[64];
    DWORD serial = 0;
    DWORD maximumLength = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(utf16(root).c_str(), label, 256, &serial, &maximumLength, &flags, type, 64));
    EXPECT_NE(label[0], 0);

    std::string mountType;
    for (const auto& entry : winapi::readMountTable()) {
        // The root ends with a slash while table entries do not, save for "/" itself, hence the
        // two comparisons: "/tmp" + "/" equals "/tmp/". Covered mounts are skipped, as their type
        // is not the one in use.
        if (!entry.hidden && (entry.mountPoint == root || entry.mountPoint + "/" == root))
            mountType = entry.fileSystemType;
    }
    EXPECT_EQ(utf8(type), mountType);
    struct statvfs status {};
    ASSERT_EQ(statvfs(root.c_str(), &status), 0);
    EXPECT_EQ(maximumLength, status.f_namemax);
    EXPECT_TRUE(flags & FILE_CASE_SENSITIVE_SEARCH);
    const auto device = static_cast<uint64_t>(deviceOf(root));
    // The upper half of the device number is folded into the lower one: 0x100000803 gives 0x803 ^
    // 1 = 0x802. With an empty upper half the serial is the device number itself.
    EXPECT_EQ(serial, static_cast<DWORD>(device ^ (device >> 32)));

    // The label must fit with its terminator.
    const size_t labelLength = std::char_traits<char16_t>::length(label);
    // The size passed next is the label's length without its null, so it is short by just one
    // character.
    SetLastError(0);
    EXPECT_FALSE(GetVolumeInformationW(utf16(root).c_str(), label, static_cast<DWORD>(labelLength), nullptr, nullptr,
                                       nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
}

TEST(GetVolumeInformation, refusesFoldersThatAreNoMountPoint)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "inner");
    SetLastError(0);
    // The folder exists but nothing is mounted on it, which is told apart from the missing folder
    // below by its error code.
    EXPECT_FALSE(GetVolumeInformationW(utf16(folder.file("inner/")).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                       nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_ROOT);
    SetLastError(0);
    EXPECT_FALSE(GetVolumeInformationW(utf16(folder.file("missing")).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                       nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetDriveTypeW(utf16(folder.file("inner/")).c_str()), DRIVE_NO_ROOT_DIR);
}

TEST(GetLogicalDriveStrings, listsTheRootOfTheRealTable)
{
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    // Even a list with "/" alone takes three characters: the slash, its null and the null that
    // ends the list.
    ASSERT_GT(needed, 2u);
    std::vector<WCHAR> buffer(needed);
    ASSERT_EQ(GetLogicalDriveStringsW(needed, buffer.data()), needed - 1);
    std::vector<std::string> roots;
    // Each step jumps over a string and its null, and the empty string at the end stops the loop.
    // With "/" and "/home/" the starts are 0 and 2, and the end is found at 9.
    for (const WCHAR* root = buffer.data(); *root; root += std::char_traits<char16_t>::length(root) + 1)
        roots.push_back(utf8(root));
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    for (const std::string& root : roots)
        EXPECT_EQ(root.back(), '/') << root;
    EXPECT_EQ(GetDriveTypeW(u"/"), DRIVE_FIXED);
}

}
