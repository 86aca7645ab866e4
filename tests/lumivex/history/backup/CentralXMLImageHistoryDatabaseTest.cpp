/*
 * Tests the central database that keeps picture backups and XML history files in a folder of its
 * own, away from the pictures. Picture folder and backup folder point at one another: an ID file
 * for the picture folder holds "base folder/backup folder", and "_sourceID" in the backup folder
 * holds the picture folder's URI. A lookup goes through the ID file first and, when that is
 * missing or unusable, searches by "_sourceID". The tests damage one link or the other and check
 * which path still leads to the backup, then check what rollback, removeBackup and removeAll
 * delete and what they spare.
 */
#include "CentralDatabaseFixture.h"

#include "lumivex/history/backup/BackupNames.h"

#include <sys/stat.h>

#include <algorithm>

using centraltest::CentralDatabaseFixture;
using centraltest::filesBelow;
using centraltest::readFile;
using centraltest::writeFile;
using testsupport::textOf;
using testsupport::utf8;
namespace fs = std::filesystem;

namespace {

class CentralXMLDatabase : public CentralDatabaseFixture {
protected:
    fs::path baseFolderOf(const fs::path& pictureFolder) const
    {
        // The name is derived from the text of the folder's URI by the same function the library
        // offers, so these tests check where the base folder is used, not how its name is formed.
        const korvo::P<korvo::IURI> folder = folderURI(pictureFolder);
        return databaseFolder / utf8(lvx::backupBaseFolderName(folder->getText()));
    }
};

TEST_F(CentralXMLDatabase, createBackupCopiesThePictureAndNamesItsFolderBothWays)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/holiday/photo.jpg", "untouched");
    const fs::path pictureFolder = root / "pictures/holiday";
    // A fixed time set before the backup shows, further down, that the copy takes over the
    // picture's creation time instead of the moment of copying.
    korvo::IFileSystemManager::global->getFileObject(photo.get())->setCreationTime(123456789);

    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);

    const fs::path backupPath = pathOf(backup.get());
    const fs::path backupFolder = backupPath.parent_path();
    EXPECT_EQ(backupFolder.parent_path(), baseFolderOf(pictureFolder));
    EXPECT_EQ(backupPath.filename(), "photo.jpg");
    EXPECT_EQ(readFile(backupPath), "untouched");
    EXPECT_EQ(backupFolder.filename().string().size(), 8u);
    // The link back: the URI of the picture folder, which the search relies on when the ID file is
    // lost.
    EXPECT_EQ(readFile(backupFolder / "_sourceID"), textOf(folderURI(pictureFolder).get()));
    // The link forward is relative to the database folder: base folder name, a slash, then the
    // eight-character backup folder name.
    EXPECT_EQ(readFile(idFileOf(pictureFolder)),
              baseFolderOf(pictureFolder).filename().string() + "/" + backupFolder.filename().string());
    EXPECT_EQ(korvo::IFileSystemManager::global->getFileObject(backup.get())->getCreationTime(), 123456789);
    // The attribute bit is checked only where the file system can store extended attributes;
    // elsewhere this part is skipped.
    if (testsupport::supportsExtendedAttributes(idFileOf(pictureFolder).string())) {
        const korvo::P<korvo::IURI> idFile = fileURI(idFileOf(pictureFolder));
        EXPECT_NE(korvo::IFileSystemManager::global->getFileObject(idFile.get())->getAttributes() & 1u, 0u);
    }
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
    EXPECT_TRUE(database->hasCreatedFiles());
}

TEST_F(CentralXMLDatabase, twoPicturesOfAFolderShareOneBackupFolder)
{
    const korvo::P<korvo::IURI> first = picture("pictures/first.jpg", "1");
    const korvo::P<korvo::IURI> second = picture("pictures/second.jpg", "2");

    const korvo::P<korvo::IURI> firstBackup = database->createBackup(first.get(), nullptr);
    const korvo::P<korvo::IURI> secondBackup = database->createBackup(second.get(), nullptr);

    EXPECT_EQ(pathOf(firstBackup.get()).parent_path(), pathOf(secondBackup.get()).parent_path());
    // The count is 2 + 1 + 1 = 4. The ID file is not among them because it lies outside the
    // database folder.
    EXPECT_EQ(filesBelow(databaseFolder).size(), 4u) << "two backups, _sourceID and the lock file";
    EXPECT_EQ(readFile(pathOf(secondBackup.get())), "2");
}

TEST_F(CentralXMLDatabase, createBackupTwiceCopiesOnce)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "first state");
    const korvo::P<korvo::IURI> other = picture("elsewhere/other.jpg", "other bytes");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    writeFile(pathOf(photo.get()), "overwritten");

    // Neither the changed picture nor the different source may replace the first copy, which holds
    // the state before any editing. The single "Copying '" entry shows that the second call did
    // not copy at all.
    const korvo::P<korvo::IURI> again = database->createBackup(photo.get(), other.get());

    EXPECT_EQ(textOf(again.get()), textOf(backup.get()));
    EXPECT_EQ(readFile(pathOf(backup.get())), "first state");
    EXPECT_EQ(logEntriesWith("Copying '"), 1);
}

TEST_F(CentralXMLDatabase, createBackupCopiesTheGivenSource)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "edited");
    const korvo::P<korvo::IURI> original = picture("camera/original.jpg", "original");

    // The first argument decides the backup's folder and name, the second only where the bytes
    // come from. With null as the second argument the picture itself is copied.
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), original.get());

    EXPECT_EQ(pathOf(backup.get()).filename(), "photo.jpg");
    EXPECT_EQ(readFile(pathOf(backup.get())), "original");
}

TEST_F(CentralXMLDatabase, aDeletedIDFileIsFoundAgainThroughTheSourceID)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    const std::string idText = readFile(idFileOf(root / "pictures"));
    fs::remove(idFileOf(root / "pictures"));

    // getBackup has only "_sourceID" to go by here. After getBackupFolder has run as well, the ID
    // file is back with the same text, so the old folder is linked again and no second one is
    // made.
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
    const korvo::P<korvo::IURI> pictureFolder = folderURI(root / "pictures");
    const korvo::P<korvo::IURI> folder = database->getBackupFolder(pictureFolder.get());

    EXPECT_EQ(folderPathOf(folder.get()), pathOf(backup.get()).parent_path());
    EXPECT_EQ(readFile(idFileOf(root / "pictures")), idText);
}

// A text from the picture folder must not lead out of the database: the
// picture itself would pass for its own backup.
TEST_F(CentralXMLDatabase, aHostileIDTextIsIgnoredAndTheSourceIDSearchRuns)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "picture");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    // The texts cover a leading "..", one hidden behind a harmless looking first part, a backslash
    // as separator and an absolute path. The real backup still exists in this loop, so the search
    // must find it each time.
    for (const char* hostile : {"../..", "../pictures", "x_00000000/../../pictures", "..\\pictures", "/tmp"}) {
        writeFile(idFileOf(root / "pictures"), hostile);
        EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get())) << hostile;
    }
    // With the backup folder gone the search has nothing to find, so a text that was followed
    // after all would show up as a result other than null.
    fs::remove_all(pathOf(backup.get()).parent_path());
    for (const char* hostile : {"../..", "../pictures"}) {
        writeFile(idFileOf(root / "pictures"), hostile);
        EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), "<null>") << hostile;
    }
    EXPECT_EQ(readFile(pathOf(photo.get())), "picture");
}

TEST_F(CentralXMLDatabase, anIDFileNamingADeletedFolderGivesNoBackupAndANewFolder)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    const fs::path oldFolder = pathOf(backup.get()).parent_path();
    // A copy of the backup folder elsewhere in the base folder that the
    // search would find.
    fs::copy(oldFolder, oldFolder.parent_path() / "0000ABCD");
    fs::remove_all(oldFolder);

    // The ID text is well formed but its folder is missing, and that counts as an answer: no
    // backup. Unlike a missing or unusable ID file it does not start the search, which would have
    // returned the copy in "0000ABCD".
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), "<null>");
    const korvo::P<korvo::IURI> pictureFolder = folderURI(root / "pictures");
    // Asking for the backup folder makes a fresh one in the same base folder and points the ID
    // file at it.
    const fs::path newFolder = folderPathOf(database->getBackupFolder(pictureFolder.get()).get());

    EXPECT_EQ(newFolder.parent_path(), oldFolder.parent_path());
    EXPECT_NE(newFolder.filename(), oldFolder.filename());
    EXPECT_NE(newFolder.filename(), "0000ABCD");
    EXPECT_EQ(readFile(idFileOf(root / "pictures")),
              oldFolder.parent_path().filename().string() + "/" + newFolder.filename().string());
}

TEST_F(CentralXMLDatabase, theLongestIDTextIsReadAndOneCharacterMoreIsNot)
{
    const std::string longName(140, 'n');
    const korvo::P<korvo::IURI> photo = picture("pictures/" + longName + "/photo.jpg");
    const fs::path pictureFolder = root / "pictures" / longName;
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    const std::string idText = readFile(idFileOf(pictureFolder));
    // The 136 characters are a base folder name of 127, the slash and the 8 characters of the
    // backup folder name. If this fails, the folder name above no longer reaches the limit and the
    // rest of the test proves nothing.
    ASSERT_EQ(idText.size(), 136u);
    // Without "_sourceID" only the ID file leads to the backup.
    fs::remove(pathOf(backup.get()).parent_path() / "_sourceID");

    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
    // One more character makes 137. The text is refused and logged, and with "_sourceID" deleted
    // the search finds nothing either, so the result is null.
    writeFile(idFileOf(pictureFolder), idText + "x");
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), "<null>");
    EXPECT_EQ(logEntriesWith("Contents too long."), 1);
}

// One ID file content together with the number of "Contents too long." entries that a single
// lookup must log for it.
struct SOversizeCase {
    // Becomes the end of the test's name, so it must be unique among the cases and consist of
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    int32_t tooLongEntries;
};

class CentralXMLDatabaseIDFileSize : public CentralXMLDatabase, public testing::WithParamInterface<SOversizeCase> {};

TEST_P(CentralXMLDatabaseIDFileSize, anOversizedIDFileLeadsToTheSearch)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    writeFile(idFileOf(root / "pictures"), GetParam().bytes);

    // "_sourceID" is intact, so a bad ID file costs a search but never the backup. Only the log
    // tells whether the contents were read and refused: 137 characters are one over the limit and
    // logged, while an empty file is unusable without being too long.
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
    EXPECT_EQ(logEntriesWith("Contents too long."), GetParam().tooLongEntries);
}

// 680 bytes are read and found too long (logged); 681 are not read at all.
INSTANTIATE_TEST_SUITE_P(Sizes, CentralXMLDatabaseIDFileSize,
                         testing::Values(SOversizeCase{"bytes680", std::string(680, 'a'), 1},
                                         SOversizeCase{"bytes681", std::string(681, 'a'), 0},
                                         SOversizeCase{"characters137", std::string(137, 'a'), 1},
                                         SOversizeCase{"empty", std::string(), 0}),
                         [](const testing::TestParamInfo<SOversizeCase>& sizeCase) { return sizeCase.param.name; });

// A pipe under the ID file's name would block the read for ever.
TEST_F(CentralXMLDatabase, anIDFileThatIsNoRegularFileCountsAsMissing)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    fs::remove(idFileOf(root / "pictures"));
    // mkfifo fails if the name is taken, hence the removal before it. The assertion ends the test
    // if there is no pipe, since the lookup would then prove nothing about one.
    ASSERT_EQ(::mkfifo(idFileOf(root / "pictures").c_str(), 0600), 0);

    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
}

TEST_F(CentralXMLDatabase, createHistoryFileMakesAnEmptyFileThatRollbackRemoves)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");

    // No backup was made before, so this call also creates the backup folder and the ID file, and
    // rollback has to take those back as well.
    const korvo::P<korvo::IURI> fresh = database->createHistoryFile(photo.get());

    EXPECT_EQ(pathOf(fresh.get()).filename(), "photo.jpg.xml");
    EXPECT_EQ(readFile(pathOf(fresh.get())), "");
    EXPECT_EQ(textOf(database->getHistoryFile(photo.get()).get()), textOf(fresh.get()));
    database->rollback();
    EXPECT_EQ(filesBelow(databaseFolder), std::vector<std::string>{"_lock"});
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures")));
}

// The old file was deleted before the new one existed: a failed write lost
// the picture's whole history.
TEST_F(CentralXMLDatabase, createHistoryFileLeavesAnExistingFileAsItIs)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> first = database->createHistoryFile(photo.get());
    writeFile(pathOf(first.get()), "<history/>");
    // A second database object on the same folder stands for a new program run: it knows the files
    // on disk but has created none itself.
    const auto restarted = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));

    const korvo::P<korvo::IURI> again = restarted->createHistoryFile(photo.get());

    EXPECT_EQ(textOf(again.get()), textOf(first.get()));
    EXPECT_EQ(readFile(pathOf(again.get())), "<history/>");
    // A file that was merely found must not count as created, or a rollback would delete the
    // picture's existing history.
    EXPECT_FALSE(restarted->hasCreatedFiles());
}

TEST_F(CentralXMLDatabase, removeBackupDeletesTheCopyAndTheHistoryFileOnly)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    const korvo::P<korvo::IURI> history = database->createHistoryFile(photo.get());
    const fs::path folder = pathOf(backup.get()).parent_path();
    writeFile(folder / "photo.jpg.redeye", "red-eye data");

    // The red-eye file was put there without the database's knowledge, so it stays. The folder
    // therefore stays in use, and both "_sourceID" and the ID file have to remain for it.
    database->removeBackup(photo.get());

    EXPECT_EQ(filesBelow(folder), (std::vector<std::string>{"_sourceID", "photo.jpg.redeye"}));
    EXPECT_TRUE(fs::exists(idFileOf(root / "pictures")));
    EXPECT_TRUE(fs::exists(pathOf(photo.get())));
}

TEST_F(CentralXMLDatabase, rollbackRemovesWhatAFreshBackupCreated)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "picture");
    database->createBackup(photo.get(), nullptr);

    database->rollback();

    // The lock file stays: other processes may hold it.
    EXPECT_EQ(filesBelow(databaseFolder), std::vector<std::string>{"_lock"});
    // The ID file was created along with the backup, so it is part of what is undone, even though
    // it lies outside the database folder.
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures")));
    EXPECT_EQ(readFile(pathOf(photo.get())), "picture");
    EXPECT_FALSE(database->hasCreatedFiles());
}

TEST_F(CentralXMLDatabase, rollbackLeavesWhatItDidNotCreateAndSkipsMissingFiles)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> restored = picture("pictures/restored.jpg");
    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);
    const korvo::P<korvo::IURI> gone = database->createBackup(restored.get(), nullptr);
    // One of the created files disappears before the rollback, which must pass over it and go on
    // with the others.
    fs::remove(pathOf(gone.get()));
    const fs::path folder = pathOf(backup.get()).parent_path();
    writeFile(folder / "notes.txt", "the user's notes");
    writeFile(databaseFolder / "readme.txt", "mine");

    database->rollback();

    // Both backups are gone, but the notes keep the folder from being removed. "_sourceID" stays
    // with it, so the folder can still be matched to its picture folder.
    EXPECT_EQ(filesBelow(folder), (std::vector<std::string>{"_sourceID", "notes.txt"}));
    EXPECT_EQ(readFile(databaseFolder / "readme.txt"), "mine");
    EXPECT_FALSE(database->hasCreatedFiles());
}

TEST_F(CentralXMLDatabase, addCreatedFileIsRolledBackToo)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    const korvo::P<korvo::IURI> pictureFolder = folderURI(root / "pictures");
    const korvo::P<korvo::IURI> folder = database->getBackupFolder(pictureFolder.get());
    const fs::path extra = folderPathOf(folder.get()) / "photo.jpg.redeye";
    writeFile(extra, "data");

    // Files written by a caller are unknown to the database until they are reported here. Without
    // this call the extra file would survive the rollback and keep the backup folder alive, as the
    // notes do in the test above.
    database->addCreatedFile(fileURI(extra).get());
    database->rollback();

    EXPECT_FALSE(fs::exists(extra));
    EXPECT_EQ(filesBelow(databaseFolder), std::vector<std::string>{"_lock"});
}

// removeAll deleted every folder of the database folder, whatever it was.
TEST_F(CentralXMLDatabase, removeAllRemovesOnlyBackupFolders)
{
    const korvo::P<korvo::IURI> first = picture("pictures/a/photo.jpg");
    const korvo::P<korvo::IURI> second = picture("pictures/b/photo.jpg");
    database->createBackup(first.get(), nullptr);
    const fs::path secondFolder = pathOf(database->createBackup(second.get(), nullptr).get()).parent_path();
    // Neither this folder nor the loose file below was made by the database, so both must outlive
    // removeAll.
    writeFile(databaseFolder / "My Documents/letter.txt", "letter");
    writeFile(databaseFolder / "notes.txt", "notes");
    // A folder in a base folder without "_sourceID" is not a backup folder.
    writeFile(secondFolder.parent_path() / "keep/file.txt", "kept");

    database->removeAll();

    std::vector<std::string> kept = {"My Documents/letter.txt",
                                     (secondFolder.parent_path().filename() / "keep/file.txt").string(), "_lock",
                                     "notes.txt"};
    // The base folder's name is computed, so its place among the other names is not known
    // beforehand. Sorting brings the expected list into the order in which the files are listed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(filesBelow(databaseFolder), kept);
    // The ID files are removed along with the folders they name; otherwise they would point at
    // backup folders that no longer exist.
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures/a")));
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures/b")));
    EXPECT_TRUE(fs::exists(pathOf(first.get())));
    EXPECT_FALSE(database->hasCreatedFiles());
}

TEST_F(CentralXMLDatabase, removeAllRemovesTheBackupsOfEarlierRuns)
{
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    database->createBackup(photo.get(), nullptr);
    const auto restarted = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));

    // The new object has created nothing itself, so it must find the backup folders and the ID
    // file from what is on disk, not from a list kept in memory.
    restarted->removeAll();

    EXPECT_EQ(filesBelow(databaseFolder), std::vector<std::string>{"_lock"});
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures")));
}

TEST_F(CentralXMLDatabase, namesWithPercentAndHashStayPartOfTheName)
{
    // Read as URI text without escaping, "a%20b#c.jpg" would turn into "a b" with "c.jpg" as its
    // fragment. The folder name carries the same characters, so the base folder and both links are
    // exercised too.
    const korvo::P<korvo::IURI> photo = picture("pictures/100% #1/a%20b#c.jpg", "odd");

    const korvo::P<korvo::IURI> backup = database->createBackup(photo.get(), nullptr);

    EXPECT_EQ(pathOf(backup.get()).filename(), "a%20b#c.jpg");
    EXPECT_EQ(readFile(pathOf(backup.get())), "odd");
    EXPECT_EQ(textOf(database->getBackup(photo.get()).get()), textOf(backup.get()));
}

TEST_F(CentralXMLDatabase, nullArgumentsAreRefused)
{
    // A null picture is a caller's mistake and throws, whereas a picture without a backup gives a
    // null result.
    EXPECT_THROW(database->getBackup(nullptr), korvo::CInvalidArgError);
    EXPECT_THROW(database->createBackup(nullptr, nullptr), korvo::CInvalidArgError);
    // Appending an empty part adds a trailing separator, so the folder's path is expected to end
    // in "/".
    EXPECT_EQ(pathOf(database->getFolder().get()), databaseFolder / "");
}

}
