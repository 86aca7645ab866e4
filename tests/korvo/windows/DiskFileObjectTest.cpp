/*
 * Checks CFileSystemFileObject against real files in a temporary folder. An object is built from a
 * URI, reads the entry of that path once while it is constructed, and answers its getters from
 * that snapshot. The setters write the disk first and change the snapshot only when the write
 * succeeded, so the tests compare three views: the object, a second object made afterwards, and
 * the system's own answer. Icons take another path, through a lookup function that is installed
 * globally and reports to a counter shared by the tests here.
 */
#include "korvo/windows/DiskFileObject.h"

#include "korvo/Errors.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/System.h"
#include "support/DiskFileFixture.h"
#include "support/ExtendedAttributes.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using korvo::adopt;
using korvo::IFileObject;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CFileSystemFileObject;
using korvo::win32::CSystem;
using testsupport::fromUtf8;
using testsupport::supportsExtendedAttributes;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::utf8;
using testsupport::writeText;

namespace {

// Framework time (microseconds since 1900) of a POSIX time.
int64_t frameworkTime(const struct timespec& time)
{
    // 70 years with 17 leap days are 25567 days, and 25567 * 86400 = 2208988800.
    constexpr int64_t secondsFrom1900To1970 = 2208988800;
    // The offset is added in seconds, before scaling. Nanoseconds are cut, not rounded: 1999 ns
    // count as 1 microsecond.
    return (time.tv_sec + secondsFrom1900To1970) * 1000000 + time.tv_nsec / 1000;
}

// Counts the calls of countingLookup. A test that relies on it must set it to 0 first.
int lookups = 0;

// Marks the requested form in the fragment of the answer, so a test can tell from the icon URI
// which value of `opened` reached the lookup.
P<IURI> countingLookup(const IURI& uri, bool opened)
{
    ++lookups;
    return korvo::createURI(concatLatin1(uri.getText(), opened ? "#opened" : "#normal"));
}

// Stands for a lookup that fails; the object must turn the error into an empty icon.
P<IURI> throwingLookup(const IURI&, bool)
{
    throw korvo::CError(String("no shell"));
}

class DiskFileObject : public testing::Test, protected testsupport::DiskFileFixture {
protected:
    P<CFileSystemFileObject> objectOf(const std::string& path)
    {
        // The URI handle is a temporary that is gone after this statement, so this works only
        // because the object keeps its own clone.
        return adopt(new CFileSystemFileObject(*uriOf(path)));
    }
};

}

TEST_F(DiskFileObject, answersFromTheEntryOfAFile)
{
    const std::string path = folder.file("photo.jpg");
    writeText(path, "0123456789");
    P<CFileSystemFileObject> object = objectOf(path);
    EXPECT_EQ(utf8(object->getName()), "photo.jpg");
    EXPECT_EQ(object->getSize(), 10);
    EXPECT_TRUE(object->isFile());
    EXPECT_FALSE(object->isFolder());
    EXPECT_FALSE(object->isContainer());
    EXPECT_FALSE(object->mayHaveSubFolders());
    EXPECT_FALSE(object->isFileSystemAncestor());
    EXPECT_EQ(object->getAttributes(), 0u);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(object->getModificationTime(), frameworkTime(status.st_mtim));
    EXPECT_EQ(object->getAccessTime(), frameworkTime(status.st_atim));
    EXPECT_GT(object->getCreationTime(), 0);
    // POSIX stat has no creation time to compare with, so the value is only bounded: it cannot be
    // later than the last status change.
    EXPECT_LE(object->getCreationTime(), frameworkTime(status.st_ctim));

    // Answers stay those of the moment the entry was read.
    writeText(path, "more than ten bytes");
    // The file now has 19 bytes. An object that asked the disk again would answer 19 here.
    EXPECT_EQ(object->getSize(), 10);
}

TEST_F(DiskFileObject, answersForAFolderWithOrWithoutSlash)
{
    std::filesystem::create_directory(folder.file("album"));
    // The trailing slash must not become part of the name, nor leave the name empty.
    for (const std::string& path : {folder.file("album"), folder.file("album/")}) {
        P<CFileSystemFileObject> object = objectOf(path);
        EXPECT_EQ(utf8(object->getName()), "album") << path;
        EXPECT_TRUE(object->isFolder()) << path;
        EXPECT_TRUE(object->isContainer()) << path;
        EXPECT_TRUE(object->mayHaveSubFolders()) << path;
        EXPECT_TRUE(object->isFileSystemAncestor()) << path;
        EXPECT_FALSE(object->isFile()) << path;
        EXPECT_EQ(object->getSize(), 0) << path;
    }
}

TEST_F(DiskFileObject, theRootHasNoEntry)
{
    P<CFileSystemFileObject> object = objectOf("/");
    EXPECT_EQ(utf8(object->getName()), "");
    EXPECT_EQ(object->getSize(), 0);
    EXPECT_TRUE(object->isFolder());
    // A zero FILETIME stands for the year 1601, not for 1900, so the expected value is converted
    // by the system instead of being written as 0.
    EXPECT_EQ(object->getModificationTime(), system->fileTimeToTime(FILETIME{0, 0}));
}

TEST_F(DiskFileObject, getURIKeepsOneURI)
{
    const std::string path = folder.file("a.png");
    writeText(path, "");
    P<IURI> uri = uriOf(path);
    P<CFileSystemFileObject> object = adopt(new CFileSystemFileObject(*uri));
    P<IURI> first = object->getURI();
    // Both calls must answer the same instance, hence the comparison of pointers and not of texts.
    EXPECT_EQ(first.get(), object->getURI().get());
    EXPECT_NE(first.get(), uri.get()) << "the object keeps a clone";
    EXPECT_EQ(utf8(first->getText()), utf8(uri->getText()));
}

TEST_F(DiskFileObject, aMissingFileThrowsFileNotFoundForItsURI)
{
    // The second path lacks its folder as well as the file. Both cases must end in the same error
    // type.
    for (const std::string& path : {folder.file("missing.jpg"), folder.file("missing/a.jpg")}) {
        P<IURI> uri = uriOf(path);
        try {
            adopt(new CFileSystemFileObject(*uri));
            // Reached only when the constructor returns. It records a failure without throwing, so
            // the handler below cannot hide it.
            ADD_FAILURE() << "no error for " << path;
        } catch (const korvo::CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI()) << path;
            EXPECT_EQ(utf8(error.getURI()->getText()), utf8(uri->getText()));
        }
    }
}

TEST_F(DiskFileObject, wildcardCharactersInANameAreNoPattern)
{
    // A name with "?" or "*" must name that file, not the first one the
    // search pattern matches.
    writeText(folder.file("ab.jpg"), "first");
    writeText(folder.file("a?.jpg"), "the literal one");
    P<CFileSystemFileObject> object = objectOf(folder.file("a?.jpg"));
    EXPECT_EQ(utf8(object->getName()), "a?.jpg");
    // "the literal one" has 15 characters and "first" has 5, so the size shows which of the two
    // files was read.
    EXPECT_EQ(object->getSize(), 15);
    // As a pattern "a*" would match both files, but no file bears that name.
    EXPECT_THROW(objectOf(folder.file("a*")), korvo::CFileNotFoundError);
}

TEST_F(DiskFileObject, readsHiddenAndReadOnly)
{
    writeText(folder.file(".thumbs"), "");
    writeText(folder.file("locked.jpg"), "");
    ::chmod(folder.file("locked.jpg").c_str(), 0444);
    // No attribute was set on this file; the leading dot alone makes it hidden.
    EXPECT_EQ(objectOf(folder.file(".thumbs"))->getAttributes(), IFileObject::attributeHidden);
    EXPECT_EQ(objectOf(folder.file("locked.jpg"))->getAttributes(), IFileObject::attributeReadOnly);
}

TEST_F(DiskFileObject, setAttributesHidesAReadOnlyFileAndMakesItWritable)
{
    const std::string path = folder.file("locked.jpg");
    writeText(path, "");
    // The name has no leading dot, so the hidden flag set below has to be stored in an extended
    // attribute.
    if (!supportsExtendedAttributes(path))
        GTEST_SKIP() << "no extended attributes here";
    ::chmod(path.c_str(), 0444);
    P<CFileSystemFileObject> object = objectOf(path);
    ASSERT_EQ(object->getAttributes(), IFileObject::attributeReadOnly);
    // The argument replaces the whole set of attributes: read-only is not named, so it is cleared
    // and the file becomes writable.
    object->setAttributes(IFileObject::attributeHidden);
    EXPECT_EQ(object->getAttributes(), IFileObject::attributeHidden);
    // Asks the system directly, past the object's snapshot, to prove that the flag reached the
    // disk.
    EXPECT_EQ(GetFileAttributesW(utf16(path).c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(objectOf(path)->getAttributes(), IFileObject::attributeHidden) << "a new object reads it from disk";

    object->setAttributes(IFileObject::attributeReadOnly | IFileObject::attributeHidden);
    EXPECT_EQ(GetFileAttributesW(utf16(path).c_str()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    object->setAttributes(0);
    EXPECT_EQ(object->getAttributes(), 0u);
    // Windows reports a file without attributes as FILE_ATTRIBUTE_NORMAL, which is not 0, while
    // the object answers 0.
    EXPECT_EQ(GetFileAttributesW(utf16(path).c_str()), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DiskFileObject, setAttributesKeepsTheFolderBit)
{
    std::filesystem::create_directory(folder.file("album"));
    P<CFileSystemFileObject> object = objectOf(folder.file("album/"));
    // The argument cannot carry the folder bit, so the setter has to keep it from the entry.
    // Without that, isFolder would turn false after this call.
    object->setAttributes(IFileObject::attributeReadOnly);
    EXPECT_TRUE(object->isFolder());
    EXPECT_EQ(object->getAttributes(), IFileObject::attributeReadOnly);
    EXPECT_EQ(GetFileAttributesW(utf16(folder.file("album")).c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    object->setAttributes(0);
}

TEST_F(DiskFileObject, failedWritesLeaveTheEntryAlone)
{
    const std::string path = folder.file("gone.jpg");
    writeText(path, "");
    P<CFileSystemFileObject> object = objectOf(path);
    const int64_t created = object->getCreationTime();
    // Removed behind the object's back: the snapshot still exists, but each write to the path must
    // now fail.
    std::filesystem::remove(path);
    EXPECT_THROW(object->setAttributes(IFileObject::attributeReadOnly), korvo::CFileNotFoundError);
    // Had the setter changed the snapshot before writing, the object would answer read-only here
    // although nothing was written.
    EXPECT_EQ(object->getAttributes(), 0u);
    EXPECT_THROW(object->setCreationTime(created + 1000000), korvo::CFileNotFoundError);
    EXPECT_EQ(object->getCreationTime(), created);

    // A dot-name cannot be shown: the layer refuses, the object keeps hidden.
    writeText(folder.file(".hidden"), "");
    P<CFileSystemFileObject> dotFile = objectOf(folder.file(".hidden"));
    EXPECT_THROW(dotFile->setAttributes(0), korvo::CError);
    EXPECT_EQ(dotFile->getAttributes(), IFileObject::attributeHidden);
}

TEST_F(DiskFileObject, setCreationTimeWritesTheDisk)
{
    const std::string path = folder.file("photo.jpg");
    writeText(path, "");
    if (!supportsExtendedAttributes(path))
        GTEST_SKIP() << "no extended attributes here";
    P<CFileSystemFileObject> object = objectOf(path);
    // 2010-06-07 08:09:10.123456 UTC.
    const int64_t time = (int64_t{1275898150} + 2208988800) * 1000000 + 123456;
    object->setCreationTime(time);
    EXPECT_EQ(object->getCreationTime(), time);
    // FILETIME counts steps of 100 ns, so 123456 microseconds are 1234560 steps and come back
    // without loss.
    EXPECT_EQ(objectOf(path)->getCreationTime(), time) << "a new object reads it from disk";
}

TEST_F(DiskFileObject, setCreationTimeOnAFolderFailsAndKeepsTheTime)
{
    std::filesystem::create_directory(folder.file("album"));
    P<CFileSystemFileObject> object = objectOf(folder.file("album/"));
    const int64_t created = object->getCreationTime();
    try {
        // The setter has to open the path as a file, which is refused for a folder with access
        // denied.
        object->setCreationTime(created + 5000000);
        ADD_FAILURE() << "a folder cannot be opened as a file";
    } catch (const korvo::CFileNotFoundError&) {
        ADD_FAILURE() << "the folder is there";
    } catch (const korvo::CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), utf8(korvo::win32::getWin32ErrorText(ERROR_ACCESS_DENIED)));
    }
    // The refused write must not leave the time that is 5 seconds later in the snapshot.
    EXPECT_EQ(object->getCreationTime(), created);
}

namespace {

// Whether any descriptor of this process names `path`.
bool isOpenHere(const std::string& path)
{
    // On Linux each entry here is a symbolic link from a descriptor number to the file it has
    // open.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code a descriptor that is closed during the walk yields an empty path,
        // which matches nothing, instead of an exception.
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            return true;
    }
    return false;
}

}

TEST_F(DiskFileObject, setCreationTimeClosesTheFileWhenTheTimeCannotBeConverted)
{
    // isOpenHere compares texts, and the links in /proc hold resolved paths. If the temporary
    // folder were reached through a symbolic link, an unresolved path would never match and the
    // check below would pass without proving anything.
    const std::string path = std::filesystem::canonical(folder.path()).string() + "/photo.jpg";
    writeText(path, "");
    P<CFileSystemFileObject> object = objectOf(path);
    const int64_t created = object->getCreationTime();
    {
        // A system service without the Win32 time conversions.
        testsupport::ScopedGlobalSystem plainSystem{adopt<korvo::ISystem>(new testsupport::CTestSystem)};
        // The substitute system lacks the interface for the time conversions, so the cast to it
        // fails inside the setter.
        EXPECT_THROW(object->setCreationTime(created + 5000000), korvo::CCastError);
    }
    // A file opened before the conversion failed must have been closed while the error left the
    // setter.
    EXPECT_FALSE(isOpenHere(path));
    EXPECT_EQ(object->getCreationTime(), created);
}

TEST_F(DiskFileObject, iconsComeFromTheInstalledLookupOncePerForm)
{
    const std::string path = folder.file("photo.jpg");
    writeText(path, "");
    P<CFileSystemFileObject> object = objectOf(path);
    EXPECT_FALSE(object->getIcon(false)) << "no lookup installed";

    korvo::win32::setDiskFileIconLookup(countingLookup);
    // A new object, so that no answer given before the lookup was installed can play a part.
    P<CFileSystemFileObject> fresh = objectOf(path);
    lookups = 0;
    P<IURI> normal = fresh->getIcon(false);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->getFragment(), String("normal"));
    // The same instance shows that the first answer was kept and not looked up again.
    EXPECT_EQ(fresh->getIcon(false).get(), normal.get());
    P<IURI> opened = fresh->getIcon(true);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getFragment(), String("opened"));
    fresh->getIcon(true);
    // Four calls, two per form, must cost two lookups: the normal and the opened icon are kept
    // separately.
    EXPECT_EQ(lookups, 2);

    korvo::win32::setDiskFileIconLookup(throwingLookup);
    // Again a new object, since `fresh` already holds both icons and would not ask the throwing
    // lookup.
    EXPECT_FALSE(objectOf(path)->getIcon(false)) << "errors give no icon";
}
