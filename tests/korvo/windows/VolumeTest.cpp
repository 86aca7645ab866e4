/*
 * Checks the volume classes on a POSIX system that offers the Win32 calls through a layer.
 * Expected values come from calling the same layer functions directly or from statvfs, so the
 * tests adapt to the machine and to which exports exist. The CVolumeManager tests cover drive
 * lists, path roots, free space and labels, and the CFileSystemVolume tests cover ids, roots and
 * queries on top of that. Where a feature is missing, the tests expect a null or empty answer
 * instead of an error.
 */
#include "korvo/windows/Volume.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/windows/DeviceManager.h"
#include "korvo/windows/VolumeManager.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/statvfs.h>
#include <vector>

using korvo::adopt;
using korvo::IConstEnum;
using korvo::IString;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CDeviceManager;
using korvo::win32::CFileSystemVolume;
using korvo::win32::CVolumeManager;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

// Reads the enumerator to its end, so it cannot be used again afterwards, and it must not be null.
// Elements that are neither strings nor URIs are left out without notice.
std::vector<std::string> textsOf(P<IConstEnum> texts)
{
    std::vector<std::string> out;
    while (texts->hasMoreElements()) {
        const korvo::PC<korvo::IBase> element = texts->next();
        if (const auto* text = dynamic_cast<const IString*>(element.get()))
            out.push_back(utf8(String(const_cast<IString*>(text))));
        else if (const auto* uri = dynamic_cast<const IURI*>(element.get()))
            out.push_back(utf8(uri->getText()));
    }
    return out;
}

std::vector<std::string> layerDriveRoots()
{
    // With no buffer the call returns the size needed, including the final terminator; the second
    // call returns the length without it, hence needed - 1. For the single root "/" that is 3 and
    // then 2.
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    std::vector<WCHAR> buffer(needed);
    EXPECT_EQ(GetLogicalDriveStringsW(needed, buffer.data()), needed - 1);
    std::vector<std::string> roots;
    // The roots lie one after another, each with its own terminator, and an empty string ends the
    // list. For "/" the step is 1 + 1, which lands on that empty string.
    for (const WCHAR* root = buffer.data(); *root; root += std::char_traits<char16_t>::length(root) + 1)
        roots.push_back(utf8(String::fromWide(root)));
    return roots;
}

// Asks at run time, so a test can choose its expectation by what the layer offers.
bool kernelExports(const char* name)
{
    return GetProcAddress(LoadLibraryA("kernel32.dll"), name) != nullptr;
}

// Puts a test system service in place for the whole life of each volume test.
class Volumes : public testing::Test {
protected:
    testsupport::ScopedGlobalSystem system{adopt<korvo::ISystem>(new testsupport::CTestSystem)};
};

struct SeparatorCase {
    const char* text;
    const char* expected;
};

TEST(VolumeManager, ensuresTheTrailingSeparator)
{
    const SeparatorCase cases[] = {
        {"/media/stick", "/media/stick/"},
        {"/media/stick/", "/media/stick/"},
        {"/", "/"},
        {"", "/"},
        {"name\\", "name\\/"}, // a backslash is an ordinary character here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(CVolumeManager::ensureTrailingBackslash(c.text)), c.expected);
    }
}

TEST(VolumeManager, listsTheLayersVolumeRoots)
{
    const P<CVolumeManager> manager = adopt(new CVolumeManager);
    const std::vector<std::string> drives = textsOf(manager->getLogicalDrives());
    EXPECT_EQ(drives, layerDriveRoots());
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    // No volume GUID paths on this platform: the callers' fallbacks apply.
    EXPECT_EQ(manager->getVolumeNames(), nullptr);
    EXPECT_EQ(manager->getMountPoints("anything"), nullptr);
    EXPECT_TRUE(manager->getVolumeNameForMountPoint("/").isNull());
    EXPECT_FALSE(manager->hasVolumeNameForMountPoint());
}

TEST(VolumeManager, volumePathNameFollowsTheKernelExport)
{
    testsupport::TemporaryFolder folder;
    const P<CVolumeManager> manager = adopt(new CVolumeManager);
    const String root = manager->getVolumePathName(fromUtf8(folder.file("photo.jpg")));
    // Without the export there is nothing to compare with, and a null string is the agreed answer.
    if (!kernelExports("GetVolumePathNameW")) {
        EXPECT_TRUE(root.isNull());
        return;
    }
    WCHAR expected[4096];
    ASSERT_TRUE(GetVolumePathNameW(testsupport::utf16(folder.file("photo.jpg")).c_str(), expected, 4096));
    EXPECT_EQ(utf8(root), utf8(String::fromWide(expected)));
}

TEST(VolumeManager, freeSpaceOfTheTemporaryFolder)
{
    testsupport::TemporaryFolder folder;
    const P<CVolumeManager> manager = adopt(new CVolumeManager);
    uint64_t available = 0;
    uint64_t totalFree = 0;
    manager->queryDiskFreeSpace(fromUtf8(folder.path().string()), available, totalFree);
    struct statvfs status {};
    ASSERT_EQ(statvfs(folder.path().c_str(), &status), 0);
    EXPECT_LE(available, totalFree);
    EXPECT_LE(totalFree, uint64_t{status.f_blocks} * status.f_frsize);
    // f_bavail counts the blocks open to ordinary users, which matches the available figure and
    // not the total free one.
    const uint64_t statAvailable = uint64_t{status.f_bavail} * status.f_frsize;
    // The values are unsigned, so the smaller is taken from the larger to keep the difference from
    // wrapping.
    const uint64_t drift = available > statAvailable ? available - statAvailable : statAvailable - available;
    // The two measurements are taken at different moments and other programs may write in between,
    // so they may differ by up to 512 MiB.
    EXPECT_LT(drift, uint64_t{512} << 20);
    if (!manager->hasDiskFreeSpaceEx()) {
        // Without the extended call no separate figure for the user is expected, so both outputs
        // must be equal.
        EXPECT_EQ(available, totalFree);
    }

    EXPECT_THROW(manager->queryDiskFreeSpace(fromUtf8(folder.file("missing")), available, totalFree),
                 korvo::CFileNotFoundError);
}

TEST(VolumeManager, labelOfRootsOnly)
{
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "inner");
    const P<CVolumeManager> manager = adopt(new CVolumeManager);
    EXPECT_FALSE(manager->getVolumeLabel("/").isEmpty());
    // The inner folder exists but is not the root of a volume, which gives the general error; the
    // missing path gives the more specific one.
    EXPECT_THROW(manager->getVolumeLabel(fromUtf8(folder.file("inner/"))), korvo::CError);
    EXPECT_THROW(manager->getVolumeLabel(fromUtf8(folder.file("missing"))), korvo::CFileNotFoundError);
}

struct IdCase {
    const char* made;
    const char* root;
    const char* id;
};

// The volume may be made from an id or from a plain path, with or without the last separator. Both
// "osfs:/media/stick" and "osfs:/media/stick/" end up with the same root and id, and "/home/"
// gains the prefix.
TEST_F(Volumes, idsAndRoots)
{
    const IdCase cases[] = {
        {"osfs:/", "/", "osfs:/"},
        {"osfs:/media/stick", "/media/stick/", "osfs:/media/stick/"},
        {"osfs:/media/stick/", "/media/stick/", "osfs:/media/stick/"},
        {"/home/", "/home/", "osfs:/home/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        const P<CFileSystemVolume> volume = adopt(new CFileSystemVolume(c.made));
        EXPECT_EQ(utf8(volume->getRoot()), c.root);
        EXPECT_EQ(utf8(volume->getID()), c.id);
    }
}

TEST_F(Volumes, rootVolumeAnswersItsQueries)
{
    const P<CFileSystemVolume> volume = adopt(new CFileSystemVolume("osfs:/"));
    EXPECT_EQ(textsOf(volume->getRootObjects()), std::vector<std::string>{"file:///"});
    EXPECT_FALSE(volume->getLabel().isEmpty());
    EXPECT_GE(volume->getFreeSpace(), volume->getDiskSpace());
    EXPECT_TRUE(volume->getDeviceName().isEmpty());
    // Both interfaces must be reachable from the object through korvo's own cast.
    EXPECT_NE(korvo::cast<korvo::win32::IWin32FileSystemVolume>(volume.get()), nullptr);
    EXPECT_NE(korvo::cast<korvo::IFileSystemVolume>(volume.get()), nullptr);
}

TEST_F(Volumes, aFolderThatIsNoVolumeHasNoRootObjects)
{
    testsupport::TemporaryFolder folder;
    // Creating a volume for an ordinary folder succeeds; that it is no volume root shows up only
    // in the queries.
    const P<CFileSystemVolume> volume = adopt(new CFileSystemVolume(fromUtf8("osfs:" + folder.path().string())));
    EXPECT_TRUE(textsOf(volume->getRootObjects()).empty());
    EXPECT_THROW(volume->getLabel(), korvo::CError);
}

TEST(DeviceManager, findsNothingWithoutTheSetupLibraries)
{
    const P<CDeviceManager> devices = adopt(new CDeviceManager);
    // Worked out from the same two libraries, so the expectation also holds on a system that has
    // them.
    EXPECT_EQ(devices->isAvailable(),
              LoadLibraryA("setupapi.dll") != nullptr && LoadLibraryA("cfgmgr32.dll") != nullptr);
    // An unknown volume gives an empty name and not an exception.
    EXPECT_TRUE(devices->getVolumeDeviceName("anything").isEmpty());
}

}
