/*
 * Checks how Win32 file attributes map to POSIX state. Read-only follows the owner's write bit;
 * hidden follows a leading dot in the name or the extended attribute "user.hidden". The fixture
 * gives each test a fresh folder with one 4-byte file of mode 0644. Tests change the file through
 * chmod or SetFileAttributesW, then read it back through the Win32 calls, stat or getxattr, so
 * both sides of the mapping are compared.
 */
#include "support/ExtendedAttributes.h"
#include "support/FileText.h"
#include "support/FileTimeUnits.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

using testsupport::supportsExtendedAttributes;
using testsupport::TemporaryFolder;
using testsupport::unitsOf;
using testsupport::utf16;
using testsupport::writeText;

namespace {

// The converted path is a temporary that lives until the call returns, which is long enough for
// its c_str().
DWORD attributesOf(const std::string& path)
{
    return GetFileAttributesW(utf16(path).c_str());
}

BOOL setAttributes(const std::string& path, DWORD attributes)
{
    return SetFileAttributesW(utf16(path).c_str(), attributes);
}

// Keeps the permission bits and drops the file type. The status starts zeroed, so a failed stat is
// reported and gives mode 0.
mode_t modeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

class FileAttributes : public testing::Test {
protected:
    void SetUp() override
    {
        // The mode is set explicitly after writing, so the umask of the test run cannot change the
        // starting point.
        writeText(file, "data");
        ::chmod(file.c_str(), 0644);
    }

    // Must stay above file, whose initializer uses it; members are initialized in the order they
    // are declared.
    TemporaryFolder folder;
    std::string file = folder.file("picture.jpg");
};

}

TEST_F(FileAttributes, tellsFoldersFilesAndDotNames)
{
    std::filesystem::create_directory(folder.file("sub"));
    std::filesystem::create_directory(folder.file(".cache"));
    writeText(folder.file(".hidden"), "");
    struct SCase {
        std::string path;
        DWORD attributes;
    };
    // FILE_ATTRIBUTE_NORMAL stands alone, when nothing else applies. "sub/." ends in a dot
    // component but names the folder sub, so it is not hidden.
    const SCase cases[] = {
        {file, FILE_ATTRIBUTE_NORMAL},
        {folder.file("sub"), FILE_ATTRIBUTE_DIRECTORY},
        {folder.file("sub/"), FILE_ATTRIBUTE_DIRECTORY},
        {folder.file("sub/."), FILE_ATTRIBUTE_DIRECTORY},
        {folder.file(".cache"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {folder.file(".hidden"), FILE_ATTRIBUTE_HIDDEN},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(attributesOf(test.path), test.attributes) << test.path;
}

TEST_F(FileAttributes, readOnlyIsTheOwnersMissingWritePermission)
{
    // Mode bits, not access checks: the same as root.
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_READONLY);
    ::chmod(file.c_str(), 0466);
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_READONLY) << "others' write permission does not count";
    ::chmod(file.c_str(), 0200);
    // Mode 0200 lacks read permission, yet only the owner's write bit decides.
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileAttributes, reportsMissingFilesAndFolders)
{
    // Clears the last error, so the code checked below must come from the failing call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(attributesOf(folder.file("missing.jpg")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing parent folder gives a different code from a missing last component.
    EXPECT_EQ(attributesOf(folder.file("missing/a.jpg")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(u"C:\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(FileAttributes, extendedFormGivesSizeAndTimes)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(utf16(file).c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    const uint64_t write = unitsOf(data.ftLastWriteTime);
    // A FILETIME counts 100 ns units from 1601: dividing by 10000000 gives seconds, and
    // 11644473600 is the distance in seconds to the Unix epoch of 1970.
    EXPECT_EQ(write / 10000000 - 11644473600u, static_cast<uint64_t>(status.st_mtim.tv_sec));
    EXPECT_NE(data.ftCreationTime.dwHighDateTime, 0u);

    // An unknown information level is refused even though the file exists.
    EXPECT_FALSE(GetFileAttributesExW(utf16(file).c_str(), GetFileExMaxInfoLevel, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GetFileAttributesExW(utf16(folder.file("missing")).c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileAttributes, setsAndClearsReadOnly)
{
    ::chmod(file.c_str(), 0666);
    // Setting read-only removes the write bit of owner, group and others: 0666 becomes 0444.
    // Clearing it restores the owner's bit alone, so the result is 0644 and not the former 0666.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(modeOf(file), 0444u) << "nobody may write";
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(modeOf(file), 0644u) << "the owner gets write permission back";
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileAttributes, keepsOtherBitsAsAsked)
{
    // Unsupported attributes do not make the call fail; they are dropped, and the mode stays as it
    // was.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_NORMAL) << "archive and system are not kept";
    EXPECT_EQ(modeOf(file), 0644u);
}

TEST_F(FileAttributes, hidesAndShowsAFileThroughItsMark)
{
    if (!supportsExtendedAttributes(file))
        GTEST_SKIP() << "no extended attributes here";
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_HIDDEN);
    // The call replaces the whole set, so each attribute to be kept has to be named again.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_NORMAL);
    // For a name without a dot the mark is what hides the file, so showing it means removing the
    // mark.
    char value[8];
    EXPECT_LT(::getxattr(file.c_str(), "user.hidden", value, sizeof value), 0) << "the mark is removed";
}

TEST_F(FileAttributes, hidesAReadOnlyFileAndMakesItWritable)
{
    if (!supportsExtendedAttributes(file))
        GTEST_SKIP() << "no extended attributes here";
    ::chmod(file.c_str(), 0444);
    // Leaving out the read-only flag clears it, so 0444 becomes 0644. Linux lets a user other than
    // root set a user attribute only on a file they may write, so the order of marking and
    // changing the mode matters.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(modeOf(file), 0644u);

    // A read-only file stays read-only while it is hidden.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_READONLY));
    // Here the mark is added to a 0444 file that must end up as 0444 again.
    ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(attributesOf(file), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(modeOf(file), 0444u);
}

TEST_F(FileAttributes, aDotNameStaysHidden)
{
    const std::string dotFile = folder.file(".config");
    writeText(dotFile, "");
    ::chmod(dotFile.c_str(), 0644);
    ASSERT_TRUE(setAttributes(dotFile, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(attributesOf(dotFile), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    // No attribute can show a name that starts with a dot, so the request fails as a whole. The
    // read-only state must survive too, so the refusal has to leave the mode alone.
    EXPECT_FALSE(setAttributes(dotFile, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(attributesOf(dotFile), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY) << "nothing changed";
}

TEST_F(FileAttributes, setFailsForMissingFiles)
{
    EXPECT_FALSE(setAttributes(folder.file("missing.jpg"), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileAttributes, setFailsWithoutOwnership)
{
    // Root passes ownership checks, so the refusal could not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may change any file";
    // A folder this user does not own.
    EXPECT_FALSE(setAttributes("/", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
