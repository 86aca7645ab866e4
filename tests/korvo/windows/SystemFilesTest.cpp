/*
 * Runs CSystem's file and folder methods against a real temporary folder and checks both what they
 * report and what they leave on disk. A typical test lays out files with the standard library,
 * addresses them through uri(), calls the system and then reads the disk directly, so the result
 * does not depend on the code under test. Refused or failed calls are checked twice: by the type
 * or text of the error, and by the files that must have survived. Many tests end by comparing the
 * full list of names in the folder, which also shows up helper files left behind. Steps within a
 * test build on each other, so their order matters.
 */
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "korvo/RandomNumbers.h"
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using korvo::adopt;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CSystem;
using testsupport::fromUtf8;
using testsupport::namesIn;
using testsupport::readText;
using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;
using testsupport::utf8;
using testsupport::writeText;

namespace fs = std::filesystem;

namespace {

// The mask keeps the permission bits and drops the file type, so the result compares directly with
// values such as 0444. A path that cannot be read gives 0, which none of the expected modes
// equals, so a vanished file fails the check. stat follows links, so for a link this is the mode
// of its target.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Hands the caught error back by value, so a test can look at its text or address after the call
// is over. An error of a class derived from TError is caught too but is cut down to its TError
// part by the copy. An error of an unrelated type passes through and fails the test.
template <class TError, class TCall>
TError catchError(TCall call)
{
    try {
        call();
    } catch (const TError& error) {
        return error;
    }
    // Stands outside the try block, so this exception cannot be taken for the expected one,
    // whatever TError is.
    throw std::runtime_error("no error thrown");
}

class SystemFiles : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the mutex factory is in place
    // before CSystem is created and stays until it is gone. Keep it first.
    testsupport::ScopedMutexFactory mutexFactory;
    P<CSystem> system = adopt(new CSystem);
    TemporaryFolder folder;

    std::string path(const std::string& name) const { return folder.file(name); }
    // The URI of a path in the test folder; a name ending in "/" gives a
    // folder URI.
    P<IURI> uri(const std::string& name) const { return system->nativePathToURI(fromUtf8(path(name))); }
    std::string textOf(const P<IURI>& address) const { return utf8(address->getText()); }
};

}

// A folder never counts as a file and a file never counts as a folder. For a folder the answer is
// the same with and without the "/" at the end of its address.
TEST_F(SystemFiles, existenceOfFilesAndFolders)
{
    writeText(path("f"), "x");
    fs::create_directory(path("d"));
    EXPECT_TRUE(system->fileExists(uri("f").get()));
    EXPECT_FALSE(system->fileExists(uri("d").get()));
    EXPECT_FALSE(system->fileExists(uri("d/").get()));
    EXPECT_FALSE(system->fileExists(uri("missing").get()));
    EXPECT_TRUE(system->folderExists(uri("d").get()));
    EXPECT_TRUE(system->folderExists(uri("d/").get()));
    EXPECT_FALSE(system->folderExists(uri("f").get()));
    EXPECT_FALSE(system->folderExists(uri("missing/").get()));
}

// A URI that names no file became the empty path, which read as the root.
TEST_F(SystemFiles, otherURIsNameNothing)
{
    const P<IURI> registry = korvo::createURI(String("registry:HKCU/Software"));
    EXPECT_FALSE(system->fileExists(registry.get()));
    EXPECT_FALSE(system->folderExists(registry.get()));
    // A null address is answered with false here, whereas the move and copy methods treat it as an
    // invalid argument.
    EXPECT_FALSE(system->folderExists(nullptr));
    // The delete and recycle methods return false when there is nothing to remove and throw only
    // when something is there that cannot be removed. An address of another scheme belongs to the
    // first case.
    EXPECT_FALSE(system->deleteFile(registry.get()));
    EXPECT_FALSE(system->deleteFolder(registry.get()));
    EXPECT_FALSE(system->deleteFolderTree(registry.get()));
    EXPECT_FALSE(system->recycleFile(registry.get()));
}

TEST_F(SystemFiles, fileSize)
{
    // 70000 does not fit in 16 bits: a size cut down to them would read 70000 - 65536 = 4464.
    writeText(path("f"), std::string(70000, 'x'));
    EXPECT_EQ(system->getFileSize(uri("f").get()), 70000);
    const P<IURI> missing = uri("missing");
    const auto error = catchError<korvo::CFileNotFoundError>([&] { system->getFileSize(missing.get()); });
    // Stops the test here if the error carries no address, because the next line uses it.
    ASSERT_TRUE(error.getURI());
    EXPECT_EQ(textOf(error.getURI()), textOf(missing));
}

// "?" is an ordinary character here: it never matches another file.
TEST_F(SystemFiles, fileSizeOfANameWithPatternCharacters)
{
    writeText(path("a1"), "1234567890");
    // Only "a1" exists at this point. Taken as a pattern, "a?" would match it and give 10 instead
    // of an error; once the real "a?" is written, its own 2 bytes must be reported although "a1"
    // is still there.
    EXPECT_THROW(system->getFileSize(uri("a?").get()), korvo::CFileNotFoundError);
    writeText(path("a?"), "12");
    EXPECT_EQ(system->getFileSize(uri("a?").get()), 2);
}

TEST_F(SystemFiles, moveFile)
{
    writeText(path("a"), "alpha");
    system->moveFile(uri("a").get(), uri("b").get(), false);
    EXPECT_EQ(readText(path("b")), "alpha");
    EXPECT_FALSE(fs::exists(path("a")));
}

// The last argument decides what happens to an existing target: false refuses the move and leaves
// both files as they were, true replaces the target. The second move depends on the refused one
// having kept "a".
TEST_F(SystemFiles, moveFileOntoAnExistingFile)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    const auto error =
        catchError<korvo::CFileError>([&] { system->moveFile(uri("a").get(), uri("b").get(), false); });
    EXPECT_EQ(utf8(error.getDescription()), "Error moving file '" + path("a") + "' to '" + path("b") + "'.");
    EXPECT_EQ(readText(path("b")), "beta");

    // A read-only target must not stop a replacement that was asked for.
    ASSERT_EQ(::chmod(path("b").c_str(), 0444), 0);
    system->moveFile(uri("a").get(), uri("b").get(), true);
    EXPECT_EQ(readText(path("b")), "alpha");
    // Exactly one name may remain, so neither the source nor a file used along the way is left.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"b"});
}

// Permission to replace covers a file by a file only. The file inside "d" shows that the folder
// was not emptied before the move was refused, and the source must still be in its place.
TEST_F(SystemFiles, moveFileNeverReplacesAFolder)
{
    writeText(path("a"), "alpha");
    fs::create_directory(path("d"));
    writeText(path("d/kept"), "kept");
    EXPECT_THROW(system->moveFile(uri("a").get(), uri("d").get(), true), korvo::CFileError);
    EXPECT_EQ(readText(path("d/kept")), "kept");
    EXPECT_EQ(readText(path("a")), "alpha");
}

TEST_F(SystemFiles, moveFolderReplacingATree)
{
    fs::create_directories(path("src/inner"));
    writeText(path("src/inner/new"), "new");
    fs::create_directories(path("dst/old"));
    writeText(path("dst/old/f"), "old");
    // A read-only file deep in the old tree must not keep the tree from being replaced.
    ASSERT_EQ(::chmod(path("dst/old/f").c_str(), 0444), 0);
    EXPECT_THROW(system->moveFolder(uri("src/").get(), uri("dst/").get(), false), korvo::CFileError);
    system->moveFolder(uri("src/").get(), uri("dst/").get(), true);
    EXPECT_EQ(readText(path("dst/inner/new")), "new");
    // The old tree is replaced as a whole, not merged: what only the old one held is gone.
    EXPECT_FALSE(fs::exists(path("dst/old")));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dst"});
}

// The target used to be deleted before the second move, which then failed:
// here the folder cannot move into its own sub-folder, and the sub-folder
// that was to be replaced must survive.
TEST_F(SystemFiles, failedReplacingMoveKeepsTheTarget)
{
    fs::create_directories(path("a/b"));
    writeText(path("a/b/precious"), "precious");
    const auto error =
        catchError<korvo::CFileError>([&] { system->moveFolder(uri("a/").get(), uri("a/b/").get(), true); });
    // The paths in the message keep the "/" that the folder addresses end with.
    EXPECT_EQ(utf8(error.getDescription()), "Error moving folder '" + path("a/") + "' to '" + path("a/b/") + "'.");
    EXPECT_EQ(readText(path("a/b/precious")), "precious");
    // The sub-folder is back under its own name, with nothing beside it that was put aside during
    // the attempt.
    EXPECT_EQ(namesIn(path("a")), std::vector<std::string>{"b"});
}

TEST_F(SystemFiles, failedReplacingFileMoveKeepsTheTarget)
{
    writeText(path("target"), "precious");
    // Reading /proc/self/mem from its start fails, so the move across
    // devices fails after the target was put aside.
    const P<IURI> unreadable = korvo::createURI(String("file:///proc/self/mem"));
    EXPECT_THROW(system->moveFile(unreadable.get(), uri("target").get(), true), korvo::CFileError);
    EXPECT_EQ(readText(path("target")), "precious");
    // A lone "target" rules out both a copy that was begun and an old file still lying under
    // another name.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"target"});
}

// A missing address is reported as an invalid argument, not as a file error, whichever of the two
// addresses is null and whatever the replace flag says.
TEST_F(SystemFiles, moveWithoutAddressIsAnInvalidArgument)
{
    EXPECT_THROW(system->moveFile(nullptr, uri("b").get(), false), korvo::CInvalidArgError);
    EXPECT_THROW(system->moveFolder(uri("a/").get(), nullptr, true), korvo::CInvalidArgError);
    EXPECT_THROW(system->copyFile(nullptr, nullptr, true), korvo::CInvalidArgError);
}

TEST_F(SystemFiles, copyFile)
{
    writeText(path("a"), "alpha");
    writeText(path("b"), "beta");
    const auto error =
        catchError<korvo::CFileError>([&] { system->copyFile(uri("a").get(), uri("b").get(), false); });
    // Unlike the message of a refused move, that of a refused copy adds the reason in brackets.
    EXPECT_EQ(utf8(error.getDescription()),
              "Error copying file '" + path("a") + "' to '" + path("b") + "' (The file already exists.).");
    EXPECT_EQ(readText(path("b")), "beta");
    system->copyFile(uri("a").get(), uri("b").get(), true);
    EXPECT_EQ(readText(path("b")), "alpha");
    // With no file at the target, false does not stand in the way of the copy.
    system->copyFile(uri("a").get(), uri("c").get(), false);
    EXPECT_EQ(readText(path("c")), "alpha");
    EXPECT_EQ(readText(path("a")), "alpha");
}

// Replacing must not cost the old file when the source turns out to be unreadable: "b" keeps its
// text and no partial copy stays in the folder.
TEST_F(SystemFiles, failedCopyKeepsTheTarget)
{
    writeText(path("b"), "beta");
    const P<IURI> unreadable = korvo::createURI(String("file:///proc/self/mem"));
    EXPECT_THROW(system->copyFile(unreadable.get(), uri("b").get(), true), korvo::CFileError);
    EXPECT_EQ(readText(path("b")), "beta");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"b"});
}

TEST_F(SystemFiles, deleteFile)
{
    writeText(path("r"), "read-only");
    // The read-only mark does not protect a file from deleteFile; it has to be deleted all the
    // same.
    ASSERT_EQ(::chmod(path("r").c_str(), 0444), 0);
    EXPECT_TRUE(system->deleteFile(uri("r").get()));
    EXPECT_FALSE(fs::exists(path("r")));
    EXPECT_FALSE(system->deleteFile(uri("r").get()));
    // A missing parent folder counts as "nothing to delete" just like a missing file, so the
    // answer is false and not an error.
    EXPECT_FALSE(system->deleteFile(uri("missing/r").get()));
}

// A read-only folder cannot be deleted as a file: the error names the path
// and the system's reason, and the folder is read-only again.
TEST_F(SystemFiles, failedDeleteRestoresTheAttributes)
{
    fs::create_directory(path("d"));
    ASSERT_EQ(::chmod(path("d").c_str(), 0555), 0);
    const auto error = catchError<korvo::CError>([&] { system->deleteFile(uri("d").get()); });
    EXPECT_EQ(utf8(error.getDescription()),
              "Error deleting the file '" + path("d") + "' (Access to the resource was denied.).");
    EXPECT_EQ(utf8(error.getTitle()), "Error");
    // Compares the whole mode, so a write bit left over from the failed attempt would show.
    EXPECT_EQ(modeOf(path("d")), 0555u);
}

// Removes empty folders only. The three outcomes are true for a removed folder, false for one that
// is not there, and an error for one that still has content, here the sub-folder "inner".
TEST_F(SystemFiles, deleteFolder)
{
    fs::create_directories(path("full/inner"));
    fs::create_directory(path("empty"));
    EXPECT_TRUE(system->deleteFolder(uri("empty/").get()));
    EXPECT_FALSE(fs::exists(path("empty")));
    EXPECT_FALSE(system->deleteFolder(uri("empty/").get()));
    const auto error = catchError<korvo::CError>([&] { system->deleteFolder(uri("full/").get()); });
    EXPECT_EQ(utf8(error.getDescription()),
              "Error deleting the folder '" + path("full/") + "' (The folder is not empty.).");
}

TEST_F(SystemFiles, deleteFolderTree)
{
    fs::create_directories(path("tree/a/b"));
    writeText(path("tree/top"), "1");
    writeText(path("tree/a/b/deep"), "2");
    // A name with a leading dot must be found as well. If it were skipped, "tree/a" would not be
    // empty and could not be removed.
    writeText(path("tree/a/.hidden"), "3");
    ASSERT_EQ(::chmod(path("tree/a/b/deep").c_str(), 0444), 0);
    EXPECT_TRUE(system->deleteFolderTree(uri("tree/").get()));
    EXPECT_FALSE(fs::exists(path("tree")));
    EXPECT_FALSE(system->deleteFolderTree(uri("tree/").get()));
}

// Links inside the tree are deleted themselves; what they point to outside
// stays, with its attributes.
TEST_F(SystemFiles, deleteFolderTreeNeverFollowsALink)
{
    fs::create_directories(path("outside/keep"));
    writeText(path("outside/keep/file"), "kept");
    writeText(path("outside/readonly"), "kept");
    // The mode serves as a probe: clearing the read-only mark through "fileLink" would change this
    // file, which the last check would notice.
    ASSERT_EQ(::chmod(path("outside/readonly").c_str(), 0444), 0);
    fs::create_directories(path("tree/sub"));
    fs::create_directory_symlink(path("outside"), path("tree/folderLink"));
    fs::create_directory_symlink(path("outside/keep"), path("tree/sub/deepLink"));
    fs::create_symlink(path("outside/readonly"), path("tree/fileLink"));
    // Following this link finds nothing, yet the link itself is an entry of the tree and has to go
    // before the folder can be removed.
    fs::create_symlink(path("nowhere"), path("tree/danglingLink"));

    EXPECT_TRUE(system->deleteFolderTree(uri("tree/").get()));
    // symlink_status looks at the entry itself and not at what a link leads to, so a left-over
    // link would be seen too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("tree"))));
    EXPECT_EQ(readText(path("outside/keep/file")), "kept");
    EXPECT_EQ(readText(path("outside/readonly")), "kept");
    EXPECT_EQ(modeOf(path("outside/readonly")), 0444u);
}

// The address ends in "/", and the system resolves such a path to the folder behind the link. Even
// so, only the link may go, and the target keeps its file.
TEST_F(SystemFiles, deleteFolderTreeOfALinkDeletesTheLinkOnly)
{
    fs::create_directory(path("target"));
    writeText(path("target/file"), "kept");
    fs::create_directory_symlink(path("target"), path("link"));
    EXPECT_TRUE(system->deleteFolderTree(uri("link/").get()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("link"))));
    EXPECT_EQ(readText(path("target/file")), "kept");
}

// Without its trailing "/" the pattern used to list the folder's siblings.
TEST_F(SystemFiles, deleteFolderTreeWithoutTrailingSeparator)
{
    fs::create_directories(path("dir/inner"));
    writeText(path("dir/inner/f"), "x");
    // "dir2" begins with "dir", so a pattern made of that name and a wildcard would take it in as
    // well.
    fs::create_directory(path("dir2"));
    writeText(path("dir2/f"), "kept");
    EXPECT_TRUE(system->deleteFolderTree(uri("dir").get()));
    EXPECT_FALSE(fs::exists(path("dir")));
    EXPECT_EQ(readText(path("dir2/f")), "kept");
}

TEST_F(SystemFiles, recycleIntoTheTrash)
{
    // The trash lies below the data home. Pointing that into the test folder keeps the test away
    // from the user's own trash and lets it look at the result.
    ScopedEnvironment dataHome("XDG_DATA_HOME", path("data"));
    fs::create_directory(path("pictures"));
    writeText(path("pictures/a.jpg"), "picture");
    writeText(path("pictures/b.jpg"), "other");
    EXPECT_TRUE(system->recycleFile(uri("pictures/a.jpg").get()));
    EXPECT_FALSE(fs::exists(path("pictures/a.jpg")));
    EXPECT_EQ(readText(path("data/Trash/files/a.jpg")), "picture");
    // The file has already gone to the trash, so there is nothing left to recycle and the answer
    // is false, as with the delete methods.
    EXPECT_FALSE(system->recycleFile(uri("pictures/a.jpg").get()));

    // The folder still holds "b.jpg" and moves to the trash with its content; it need not be
    // empty.
    EXPECT_TRUE(system->recycleFolder(uri("pictures/").get()));
    EXPECT_FALSE(fs::exists(path("pictures")));
    EXPECT_EQ(readText(path("data/Trash/files/pictures/b.jpg")), "other");
    EXPECT_FALSE(system->recycleFolder(uri("pictures/").get()));
}

TEST_F(SystemFiles, failedRecycleOfAnExistingFileThrows)
{
    // The trash cannot be made under a file.
    writeText(path("data"), "in the way");
    // "data" is a file, so no "share" folder can be made in it.
    ScopedEnvironment dataHome("XDG_DATA_HOME", path("data/share"));
    writeText(path("a.jpg"), "picture");
    fs::create_directory(path("d"));
    const auto fileError = catchError<korvo::CError>([&] { system->recycleFile(uri("a.jpg").get()); });
    EXPECT_EQ(utf8(fileError.getDescription()),
              "Error deleting the file '" + path("a.jpg") + "' (shell error " + std::to_string(ERROR_PATH_NOT_FOUND)
                  + ").");
    const auto folderError = catchError<korvo::CError>([&] { system->recycleFolder(uri("d/").get()); });
    // 27 is the length of the expected text up to and including the opening quote; the rest of the
    // message is left open.
    EXPECT_EQ(utf8(folderError.getDescription()).substr(0, 27), "Error deleting the folder '");
    // A failed recycling must leave both things where they were and not fall back to deleting
    // them.
    EXPECT_TRUE(fs::exists(path("a.jpg")));
    EXPECT_TRUE(fs::exists(path("d")));
}

// Missing parents are made on the way. The last argument says whether an existing folder is an
// error: with false the repeated call changes nothing, with true it throws.
TEST_F(SystemFiles, createFolderWithItsParents)
{
    system->createFolder(uri("a/b/c/").get(), false);
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    system->createFolder(uri("a/b/c/").get(), false);
    const auto error = catchError<korvo::CError>([&] { system->createFolder(uri("a/b/c/").get(), true); });
    EXPECT_EQ(utf8(error.getDescription()),
              "Error creating the folder '" + path("a/b/c/") + "' (The file or folder already exists.).");
}

// The parent pass made the folder itself, so the last call always found it.
TEST_F(SystemFiles, createNewFolderWithFailIfExists)
{
    system->createFolder(uri("x/y/").get(), true);
    EXPECT_TRUE(fs::is_directory(path("x/y")));
    // The folder is made just the same when its address has no "/" at the end.
    system->createFolder(uri("z").get(), true);
    EXPECT_TRUE(fs::is_directory(path("z")));
}

// An existing file of the name is no folder.
TEST_F(SystemFiles, createFolderWhereAFileIs)
{
    writeText(path("f"), "x");
    EXPECT_THROW(system->createFolder(uri("f/").get(), false), korvo::CError);
    // The file stands where a parent folder is needed, which must fail as well and leave the file
    // alone.
    EXPECT_THROW(system->createFolder(uri("f/sub/").get(), false), korvo::CError);
    EXPECT_EQ(readText(path("f")), "x");
}

// Guards the fault of messages that named the addresses' text, in which a
// name's "%" and blanks are escaped once more ("file%253a%2520..."): they
// name the paths as the user knows them. The names are those the backup
// database gives its folders.
TEST_F(SystemFiles, failuresNameThePathsAsTheUserKnowsThem)
{
    const std::string base = "file%3a%2f%2fhome%2fann%2fmy photos_0A1B2C3D";
    fs::create_directories(path(base));
    writeText(path(base + "/a b.jpg"), "alpha");
    writeText(path(base + "/c d.jpg"), "gamma");
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string message;
    };
    // Each call fails because its target exists. The flags differ only because they mean different
    // things: false forbids replacing in move and copy, true forbids an existing folder in create.
    const Case cases[] = {
        {"move", [&] { system->moveFile(uri(base + "/a b.jpg").get(), uri(base + "/c d.jpg").get(), false); },
         "Error moving file '" + path(base + "/a b.jpg") + "' to '" + path(base + "/c d.jpg") + "'."},
        {"copy", [&] { system->copyFile(uri(base + "/a b.jpg").get(), uri(base + "/c d.jpg").get(), false); },
         "Error copying file '" + path(base + "/a b.jpg") + "' to '" + path(base + "/c d.jpg")
             + "' (The file already exists.)."},
        {"create", [&] { system->createFolder(uri(base + "/").get(), true); },
         "Error creating the folder '" + path(base + "/") + "' (The file or folder already exists.)."},
    };
    for (const Case& entry : cases) {
        // Caught as CError, which has to take in the CFileError that moveFile and copyFile throw.
        const auto error = catchError<korvo::CError>(entry.fail);
        EXPECT_EQ(utf8(error.getDescription()), entry.message) << entry.name;
    }
}

TEST_F(SystemFiles, createUniqueFile)
{
    const P<IURI> created = system->createUniqueFile(uri("").get(), String("img"), String(".tmp"));
    const std::string name = utf8(created->getFileName());
    // The name is the prefix, eight upper-case hexadecimal digits and the suffix, here 3 + 8 + 4 =
    // 15 characters. It is an ASSERT because the substr calls below would throw on a name shorter
    // than 11.
    ASSERT_EQ(name.size(), 3u + 8u + 4u) << name;
    EXPECT_EQ(name.substr(0, 3), "img");
    EXPECT_EQ(name.substr(11), ".tmp");
    EXPECT_TRUE(std::all_of(name.begin() + 3, name.begin() + 11, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    })) << name;
    // The file itself is created, empty, and not just a free name returned, so nobody else can
    // take the name in between.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{name});
    EXPECT_TRUE(fs::is_regular_file(path(name)));
    EXPECT_EQ(fs::file_size(path(name)), 0u);
}

// The same random number comes up again: the second creation must take the
// next one instead of sharing the name.
TEST_F(SystemFiles, uniqueNamesNeverCollide)
{
    // Seeding with the same number before each call makes the generator start the same sequence
    // again, so every call first comes upon a name that is already taken.
    korvo::getRandomGenerator()->seed(7);
    const P<IURI> first = system->createUniqueFile(uri("").get(), String("p"), String(".x"));
    korvo::getRandomGenerator()->seed(7);
    const P<IURI> second = system->createUniqueFile(uri("").get(), String("p"), String(".x"));
    EXPECT_NE(textOf(first), textOf(second));
    korvo::getRandomGenerator()->seed(7);
    const P<IURI> third = system->createUniqueFolder(uri("").get(), String("p"), String(".x"));
    // The address of a folder ends in "/", so the slash is added to the first address; without it
    // the two would differ even if the names were equal.
    EXPECT_NE(textOf(third), textOf(first) + "/");
    EXPECT_EQ(namesIn(folder.path()).size(), 3u);
}

TEST_F(SystemFiles, createUniqueFolder)
{
    const P<IURI> created = system->createUniqueFolder(uri("").get(), String("dir-"), String(""));
    EXPECT_TRUE(created->isFolder());
    const std::string text = textOf(created);
    EXPECT_EQ(text.back(), '/');
    const std::string createdPath = utf8(system->uriToNativePath(created.get(), false));
    EXPECT_TRUE(fs::is_directory(createdPath));
    // createdPath ends in "/", so the first parent_path only strips that slash and the second goes
    // up: "/t/dir-X/" becomes "/t/dir-X" and then "/t".
    EXPECT_EQ(fs::path(createdPath).parent_path().parent_path(), folder.path());
}

// Unlike createFolder, these methods do not make a missing parent; they report it as not found.
TEST_F(SystemFiles, uniqueNameInAMissingFolder)
{
    EXPECT_THROW(system->createUniqueFile(uri("missing/").get(), String("a"), String("")),
                 korvo::CFileNotFoundError);
    EXPECT_THROW(system->createUniqueFolder(uri("missing/").get(), String("a"), String("")),
                 korvo::CFileNotFoundError);
}

// The name stays inside the folder.
TEST_F(SystemFiles, uniqueNameRefusesSeparators)
{
    fs::create_directory(path("inner"));
    // With this prefix the file would land beside "inner" instead of in it. A separator is refused
    // in the suffix as well, and the list of names shows that nothing was made outside.
    EXPECT_THROW(system->createUniqueFile(uri("inner/").get(), String("../"), String("")), korvo::CInvalidArgError);
    EXPECT_THROW(system->createUniqueFolder(uri("inner/").get(), String(""), String("/x")), korvo::CInvalidArgError);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"inner"});
}

TEST_F(SystemFiles, temporaryFileAndFolder)
{
    // TMPDIR leads both methods into the test folder, where the two new entries can be counted.
    ScopedEnvironment temp("TMPDIR", folder.path().string());
    const P<IURI> file = system->createTempFile(String("t"), String(".tmp"));
    const P<IURI> created = system->createTempFolder(String("t"), String(""));
    EXPECT_EQ(textOf(created).back(), '/');
    EXPECT_TRUE(fs::is_regular_file(utf8(system->uriToNativePath(file.get(), false))));
    EXPECT_TRUE(fs::is_directory(utf8(system->uriToNativePath(created.get(), false))));
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST_F(SystemFiles, shellOpenHandsThePathToTheDesktop)
{
    fs::create_directory(path("bin"));
    const std::string script = path("bin/xdg-open");
    // Stands in for the desktop's opener: it writes each argument followed by "|", so an argument
    // split at a blank would show as an extra "|". The unnamed stream closes at the end of this
    // statement, before the script is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$KORVO_TEST_RECORD\"\n";
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const std::string record = path("record");
    // A fifo makes the test wait for the script: opening it for reading blocks until a writer
    // opens it, so the check holds even if shellOpen returns before the script has run. If the
    // script never ran, the read would hang and not fail.
    ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
    ScopedEnvironment recordVariable("KORVO_TEST_RECORD", record);
    const char* oldPath = std::getenv("PATH");
    // The test's own folder comes first, so its xdg-open is found before an installed one. The old
    // value is copied into the new string before the variable changes.
    ScopedEnvironment searchPath("PATH", path("bin") + ":" + std::string(oldPath ? oldPath : "/usr/bin:/bin"));
    writeText(path("my photo; 1.jpg"), "x");

    system->shellOpen(uri("my photo; 1.jpg").get());
    EXPECT_EQ(readText(record), path("my photo; 1.jpg") + "|");

    // An address that is no file is handed over as its text, with "?", "=" and ";" untouched,
    // where a file address becomes a native path.
    system->shellOpen(korvo::createURI(String("https://example.com/a?b=c;d")).get());
    EXPECT_EQ(readText(record), "https://example.com/a?b=c;d|");
}

TEST_F(SystemFiles, shellOpenReportsNothing)
{
    fs::create_directory(path("empty"));
    // The only folder in the search path is empty, so there is no opener to find. Callers get no
    // error for that, nor for a missing file or a null address.
    ScopedEnvironment searchPath("PATH", path("empty"));
    EXPECT_NO_THROW(system->shellOpen(uri("missing.jpg").get()));
    EXPECT_NO_THROW(system->shellOpen(nullptr));
    EXPECT_NO_THROW(system->shellOpen(korvo::createURI(String("https://example.com/")).get()));
}
