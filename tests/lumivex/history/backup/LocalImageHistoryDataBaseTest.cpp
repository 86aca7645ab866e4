/*
 * Exercises the storage that keeps untouched copies in a subfolder of the picture folder, together
 * with one "history.ini" shared by the folder's pictures. The fixture puts two edited pictures on
 * disk; a test then either lays out an existing backup folder by hand or lets the database make
 * one. Calls go through the database, while results are checked on the real files, so that the
 * tests also see what happened to neighbouring pictures. Much depends on which files and folders
 * the database itself made, since rollback may delete only those.
 */
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/history/backup/LocalImageHistoryDataBase.h"
#include "lumivex/util/IniFileTools.h"

#include "korvo/FileSystem.h"

#include <gtest/gtest.h>

namespace {

using historytest::nativePathOf;
using korvo::IURI;
using korvo::P;
using testsupport::readText;
using testsupport::writeText;

// Members are initialised in the order of their declaration and before the constructor body, so
// the disk services come first: the folders and URIs below are made with them. The same order
// keeps the services alive until the database is destroyed.
class LocalImageHistoryDataBase : public testing::Test {
protected:
    // The pictures' text differs from that of the backups in writeOldBackups, so a test can tell a
    // copy from the picture itself. The backup folder is not made here, as some tests need it to
    // be missing.
    LocalImageHistoryDataBase()
    {
        writeText((pictures / "Holiday Pic.jpg").string(), "edited picture");
        writeText((pictures / "other.jpg").string(), "other edited picture");
    }

    // Writes the files directly and not through the database, so they count as found and not as
    // created by this run: hasCreatedFiles stays false and rollback has no claim on them.
    void writeOldBackups() const
    {
        std::filesystem::create_directories(backupFolder);
        writeText((backupFolder / "Holiday Pic.jpg").string(), "untouched picture");
        writeText((backupFolder / "other.jpg").string(), "other untouched picture");
        writeText((backupFolder / "history.ini").string(),
                  "[Holiday%20Pic.jpg]\r\nrotated=90\r\n[other.jpg]\r\nrotated=180\r\n");
    }
    // Takes the plain picture name, although the section is stored with "%20" for the blank. The
    // result is 0 when the picture has no section.
    int32_t rotationOf(const char* pictureName) const
    {
        return lvx::CIniFileTools::readIntEntry(testsupport::fromUtf8((backupFolder / "history.ini").string()),
                                                korvo::String(pictureName), korvo::String("rotated"));
    }

    historytest::ScopedPlatformDiskServices services;
    const std::filesystem::path pictures = services.folder("Pictures");
    const std::filesystem::path backupFolder = pictures / "_Quillomar Lumivex Backup";
    const P<IURI> picture = services.uriOf(pictures / "Holiday Pic.jpg");
    const P<IURI> other = services.uriOf(pictures / "other.jpg");
    const P<lvx::CLocalImageHistoryDataBase> database = lvx::CLocalImageHistoryDataBase::create();
};

TEST_F(LocalImageHistoryDataBase, findsTheFoldersOldBackupAndHistory)
{
    EXPECT_FALSE(database->getBackup(picture.get()));
    EXPECT_FALSE(database->getHistoryFile(picture.get()));
    std::filesystem::create_directories(backupFolder);
    // The folder alone is not enough; the copy of this very picture must exist.
    EXPECT_FALSE(database->getBackup(picture.get())) << "a backup folder without the copy";

    writeOldBackups();
    EXPECT_EQ(nativePathOf(database->getBackup(picture.get())), (backupFolder / "Holiday Pic.jpg").string());
    EXPECT_EQ(nativePathOf(database->getHistoryFile(picture.get())), (backupFolder / "history.ini").string());
    // This picture has neither a copy nor a section, yet the history file is returned, because it
    // belongs to the whole folder. Callers can't conclude from the path that the picture has a
    // history.
    const P<IURI> unrecorded = services.uriOf(pictures / "new.jpg");
    EXPECT_EQ(nativePathOf(database->getHistoryFile(unrecorded.get())), (backupFolder / "history.ini").string());
    EXPECT_FALSE(database->hasCreatedFiles());
}

// The operations that only a central database can serve answer with null or false here, even
// though a backup folder exists on disk.
TEST_F(LocalImageHistoryDataBase, createsNothingAndNeverMoves)
{
    writeOldBackups();
    const P<IURI> folder = services.folderURIOf(pictures);
    EXPECT_FALSE(database->getBackupFolder(folder.get()));
    EXPECT_FALSE(database->createHistoryFile(picture.get()));
    EXPECT_FALSE(database->getFolder());
    // The callback would agree to the move, so the refusal comes from the database itself.
    EXPECT_FALSE(database->changeFolder(services.folderURIOf(services.folder("Elsewhere")).get(), nullptr,
                                        [](const korvo::IURI&) { return true; }));
    EXPECT_EQ(readText((backupFolder / "Holiday Pic.jpg").string()), "untouched picture");
}

// Guards against the picture's section staying in "history.ini", so that a
// restored picture replayed its old edits.
TEST_F(LocalImageHistoryDataBase, removeBackupDropsOnlyThePicturesCopyAndSection)
{
    writeOldBackups();
    // Makes sure that the section can be read at first. Otherwise the 0 expected after the removal
    // would prove nothing.
    ASSERT_EQ(rotationOf("Holiday Pic.jpg"), 90);

    database->removeBackup(picture.get());

    EXPECT_FALSE(std::filesystem::exists(backupFolder / "Holiday Pic.jpg"));
    EXPECT_EQ(readText((backupFolder / "other.jpg").string()), "other untouched picture");
    EXPECT_EQ(rotationOf("Holiday Pic.jpg"), 0);
    EXPECT_EQ(rotationOf("other.jpg"), 180);
    // Compares the bytes as well, since the reader alone wouldn't notice a leftover header or
    // changed line ends.
    EXPECT_EQ(readText((backupFolder / "history.ini").string()), "[other.jpg]\r\nrotated=180\r\n");
    EXPECT_EQ(readText((pictures / "Holiday Pic.jpg").string()), "edited picture");
}

// Guards against a picture's removal taking the section of another picture
// whose name differs only in case, or more sections than the reader reads.
TEST_F(LocalImageHistoryDataBase, removeBackupLeavesTheSectionsOfCaseTwins)
{
    // The listed pictures are made as files in the folder, and the test hands over no list of
    // them: the database has to find out from the folder which sections belong to others.
    struct SCaseTwins {
        const char* name;
        std::vector<const char*> pictures;
        const char* history;
        const char* removed;
        const char* kept;
    };
    // In the first two cases the sections belong to files that exist under exactly those names, so
    // removing "a.jpg" or "photo.JPG" takes nothing. In the third no file is called "PHOTO.JPG",
    // so that section counts as an older spelling of "photo.jpg" and goes.
    const SCaseTwins cases[] = {
        {"theTwinsOwnSection",
         {"A.jpg", "a.jpg"},
         "[A.jpg]\r\nrotated=90\r\n",
         "a.jpg",
         "[A.jpg]\r\nrotated=90\r\n"},
        {"threeTwinsNoneExact",
         {"Photo.JPG", "photo.jpg", "PHOTO.JPG", "photo.JPG"},
         "[Photo.JPG]\r\nrotated=90\r\n[photo.jpg]\r\nrotated=180\r\n[PHOTO.JPG]\r\nrotated=270\r\n",
         "photo.JPG",
         "[Photo.JPG]\r\nrotated=90\r\n[photo.jpg]\r\nrotated=180\r\n[PHOTO.JPG]\r\nrotated=270\r\n"},
        {"anOlderSpellingOfThePicture",
         {"photo.jpg", "other.jpg"},
         "[PHOTO.JPG]\r\nrotated=90\r\n[other.jpg]\r\n",
         "photo.jpg",
         "[other.jpg]\r\n"},
    };
    for (const SCaseTwins& twins : cases) {
        SCOPED_TRACE(twins.name);
        // A folder for each case, so that the pictures of one case aren't taken for neighbours in
        // the next.
        const std::filesystem::path folder = services.folder(twins.name);
        std::filesystem::create_directories(folder / "_Quillomar Lumivex Backup");
        for (const char* name : twins.pictures)
            writeText((folder / name).string(), name);
        const std::string history = (folder / "_Quillomar Lumivex Backup" / "history.ini").string();
        writeText(history, twins.history);

        database->removeBackup(services.uriOf(folder / twins.removed).get());

        EXPECT_EQ(readText(history), twins.kept);
    }
}

TEST_F(LocalImageHistoryDataBase, removeBackupWithoutAHistoryFileDeletesTheCopy)
{
    writeOldBackups();
    std::filesystem::remove(backupFolder / "history.ini");
    database->removeBackup(picture.get());
    EXPECT_FALSE(std::filesystem::exists(backupFolder / "Holiday Pic.jpg"));
    EXPECT_TRUE(std::filesystem::exists(backupFolder / "other.jpg"));
    // A missing history file must not even be logged as an exception that was caught on the way.
    EXPECT_EQ(services.entriesWith("Exception"), 0);
}

TEST_F(LocalImageHistoryDataBase, createBackupCopiesOnceWithTheCreationTime)
{
    const P<korvo::IFileObject> original = korvo::IFileSystemManager::global->getFileObject(picture.get());
    // Sets a creation time of its own, so that a copy merely stamped with the current time would
    // be noticed.
    original->setCreationTime(116444736000000000 + 12345670000);
    // Reads the time back and compares with that, since a file system may store it more coarsely
    // than it was set.
    const int64_t created = original->getCreationTime();

    const P<IURI> backup = database->createBackup(picture.get(), nullptr);
    // Changes the picture between the two calls. A second copy would replace "edited picture" with
    // "edited again" and so lose the earlier state.
    writeText((pictures / "Holiday Pic.jpg").string(), "edited again");
    const P<IURI> again = database->createBackup(picture.get(), nullptr);

    EXPECT_EQ(nativePathOf(backup), (backupFolder / "Holiday Pic.jpg").string());
    EXPECT_EQ(nativePathOf(again), nativePathOf(backup));
    EXPECT_EQ(readText(nativePathOf(backup)), "edited picture");
    EXPECT_EQ(korvo::IFileSystemManager::global->getFileObject(backup.get())->getCreationTime(), created);
    EXPECT_TRUE(database->hasCreatedFiles());
}

TEST_F(LocalImageHistoryDataBase, rollbackRemovesOnlyWhatItMade)
{
    database->createBackup(picture.get(), nullptr);
    database->createBackup(other.get(), nullptr);
    // A copy made by someone else keeps the created folder.
    const P<IURI> kept = services.uriOf(backupFolder / "kept.jpg");
    // Written past the database, so it isn't in the record of created files. Rollback deletes the
    // two copies but must leave the folder, though it made it, because this file is still inside.
    writeText(nativePathOf(kept), "foreign");

    database->rollback();

    // The record is emptied even though the created folder remains.
    EXPECT_FALSE(database->hasCreatedFiles());
    EXPECT_EQ(testsupport::namesIn(backupFolder), std::vector<std::string>{"kept.jpg"});
}

TEST_F(LocalImageHistoryDataBase, rollbackDeletesAMadeFolderThatHoldsOnlyHistory)
{
    database->createBackup(picture.get(), nullptr);
    writeText((backupFolder / "history.ini").string(), "[Holiday%20Pic.jpg]\r\nrotated=90\r\n");
    // The database made the folder but not this "history.ini". Unlike a foreign picture copy, the
    // history file doesn't keep the folder alive.
    database->removeAll();
    EXPECT_FALSE(std::filesystem::exists(backupFolder));
    EXPECT_FALSE(database->hasCreatedFiles());
}

// Guards against rollback deleting an older installation's backup folder
// (with its "history.ini") that this run only added a copy to.
TEST_F(LocalImageHistoryDataBase, rollbackKeepsAFolderItDidNotMake)
{
    // The folder exists before the first backup, so the database records only the copy it adds.
    // Rollback then takes that copy and leaves the folder and its history.
    std::filesystem::create_directories(backupFolder);
    writeText((backupFolder / "history.ini").string(), "[other.jpg]\r\nrotated=180\r\n");

    database->createBackup(picture.get(), nullptr);
    database->rollback();

    EXPECT_EQ(testsupport::namesIn(backupFolder), std::vector<std::string>{"history.ini"});
}

TEST_F(LocalImageHistoryDataBase, addedFilesAreRolledBack)
{
    std::filesystem::create_directories(backupFolder);
    const P<IURI> added = services.uriOf(backupFolder / "redeye1.redo");
    writeText(nativePathOf(added), "stream");
    // Registers a file that was written by other code, which from then on is deleted by rollback
    // like the database's own files.
    database->addCreatedFile(added.get());
    EXPECT_TRUE(database->hasCreatedFiles());
    database->rollback();
    EXPECT_FALSE(std::filesystem::exists(backupFolder / "redeye1.redo"));
    EXPECT_TRUE(std::filesystem::exists(backupFolder));
}

}
