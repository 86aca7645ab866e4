/*
 * Tests the central history database that keeps a picture's history in an .ini file next to the
 * backup copy. The fixture sets up temporary disk services, a picture folder holding one picture
 * and an empty database folder. The tests call the database with the picture's URI and then look
 * at the disk itself to see what was made, left alone or removed.
 */
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/history/backup/CentralImageHistoryDataBase.h"

#include <gtest/gtest.h>

namespace {

using historytest::nativePathOf;
using korvo::IURI;
using korvo::P;
using testsupport::readText;
using testsupport::writeText;

class CentralImageHistoryDataBase : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the picture folder exists by the
    // time the picture is written into it.
    CentralImageHistoryDataBase() { writeText((pictures / "Holiday Pic.jpg").string(), "untouched picture"); }

    // The backup folder of the pictures, as a path ending in "/".
    std::string backupFolder() const
    {
        return nativePathOf(database->getBackupFolder(services.folderURIOf(pictures).get()));
    }

    // Must stay the first member: the folders, the URIs and the database below are built from it,
    // and it is destroyed after them.
    historytest::ScopedPlatformDiskServices services;
    const std::filesystem::path pictures = services.folder("Pictures");
    const std::filesystem::path databaseFolder = services.folder("lumivexHistoryDataBase");
    const P<IURI> picture = services.uriOf(pictures / "Holiday Pic.jpg");
    const P<lvx::CCentralImageHistoryDataBase> database =
        lvx::CCentralImageHistoryDataBase::create(*services.folderURIOf(databaseFolder));
};

TEST_F(CentralImageHistoryDataBase, readsAndRemovesTheIniHistoryBesideTheBackup)
{
    const P<IURI> backup = database->createBackup(picture.get(), nullptr);
    const std::string folder = backupFolder();
    // The history file is written by hand under the name the database looks for: the picture's
    // full file name plus ".ini". The section name inside has the space escaped as %20, while the
    // file name keeps it.
    writeText(folder + "Holiday Pic.jpg.ini", "[Holiday%20Pic.jpg]\r\nrotated=90\r\n");
    writeText(folder + "Holiday Pic.jpg.xml", "<lvxhistoryfile/>");
    std::filesystem::remove(folder + "Holiday Pic.jpg.xml");

    EXPECT_EQ(nativePathOf(database->getBackup(picture.get())), folder + "Holiday Pic.jpg");
    EXPECT_EQ(nativePathOf(database->getHistoryFile(picture.get())), folder + "Holiday Pic.jpg.ini");

    // Copy and history file go together, but "_sourceID" stays, so the backup folder still records
    // which picture folder it belongs to.
    database->removeBackup(picture.get());
    EXPECT_FALSE(database->getBackup(picture.get()));
    EXPECT_FALSE(database->getHistoryFile(picture.get()));
    EXPECT_TRUE(std::filesystem::exists(folder + "_sourceID"));
    EXPECT_EQ(readText((pictures / "Holiday Pic.jpg").string()), "untouched picture");
}

TEST_F(CentralImageHistoryDataBase, logsOnItsOwnChannel)
{
    database->createBackup(picture.get(), nullptr);
    // Log entries are told apart by their prefix, so entries of this database must not appear
    // under the prefix of the XML one.
    EXPECT_GT(services.entriesWith("centralImageHistoryDB: "), 0);
    EXPECT_EQ(services.entriesWith("centralXmlImageHistoryDB: "), 0);
}

TEST_F(CentralImageHistoryDataBase, aNewHistoryFileIsTheIniFileAndAnOldOneStays)
{
    const P<IURI> created = database->createHistoryFile(picture.get());
    EXPECT_EQ(nativePathOf(created), backupFolder() + "Holiday Pic.jpg.ini");
    writeText(nativePathOf(created), "[Holiday%20Pic.jpg]\r\nrotated=90\r\n");

    // With a history file already there, the second call returns the same path and leaves the
    // contents alone.
    EXPECT_EQ(nativePathOf(database->createHistoryFile(picture.get())), nativePathOf(created));
    EXPECT_EQ(readText(nativePathOf(created)), "[Holiday%20Pic.jpg]\r\nrotated=90\r\n");
}

TEST_F(CentralImageHistoryDataBase, neverMoves)
{
    database->createBackup(picture.get(), nullptr);
    const std::filesystem::path target = services.folder("Elsewhere");
    // The callback answers true every time, so the refusal comes from the database itself. The
    // folder, its backup and the empty target must all be as before.
    EXPECT_FALSE(database->changeFolder(services.folderURIOf(target).get(), nullptr,
                                        [](const korvo::IURI&) { return true; }));
    EXPECT_EQ(nativePathOf(database->getFolder()), databaseFolder.string() + "/");
    EXPECT_TRUE(std::filesystem::is_empty(target));
    EXPECT_TRUE(database->getBackup(picture.get()));
}

TEST_F(CentralImageHistoryDataBase, rollbackTakesBackWhatItMade)
{
    database->createBackup(picture.get(), nullptr);
    EXPECT_TRUE(database->hasCreatedFiles());
    database->rollback();
    EXPECT_FALSE(database->hasCreatedFiles());
    // The lock file stays: other processes may hold it.
    EXPECT_EQ(testsupport::namesIn(databaseFolder), std::vector<std::string>{"_lock"});
    // Nothing the backup put beside the picture may be left either.
    EXPECT_EQ(testsupport::namesIn(pictures), std::vector<std::string>{"Holiday Pic.jpg"});
}

}
