#include "CentralDatabaseFixture.h"
#include "lumivex/history/FakeFolderDialog.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/backup/CentralDatabaseMove.h"
#include "lumivex/history/backup/HistoryDataBasePath.h"

#include "support/gui/TestWindows.h"

#include <map>
#include <sys/stat.h>

using centraltest::CentralDatabaseFixture;
using centraltest::filesBelow;
using centraltest::readFile;
using centraltest::writeFile;
using testsupport::textOf;
using testsupport::utf8;
namespace fs = std::filesystem;

namespace {

struct SSpaceCase {
    uint64_t bytes;
    const char* text;
};

class NeededSpaceText : public testing::TestWithParam<SSpaceCase> {};

TEST_P(NeededSpaceText, showsKilobytesUpTo1024AndMegabytesAbove)
{
    EXPECT_EQ(utf8(lvx::neededSpaceText(GetParam().bytes)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NeededSpaceText,
                         testing::Values(SSpaceCase{512 * 1024, "512.00 kB"}, SSpaceCase{2 * 1024 * 1024, "2.00 MB"},
                                         SSpaceCase{1024 * 1024, "1024.00 kB"},
                                         SSpaceCase{1024 * 1024 + 11, "1.00 MB"}, SSpaceCase{1536, "1.50 kB"},
                                         SSpaceCase{0, "0.00 kB"}));

class CentralDatabaseMove : public CentralDatabaseFixture {
protected:
    // Two pictures of two folders with backups and a history file.
    void fillDatabase()
    {
        first = picture("pictures/a/one.jpg", "one");
        second = picture("pictures/b/two.jpg", "two");
        firstBackup = database->createBackup(first.get(), nullptr);
        database->createBackup(second.get(), nullptr);
        const korvo::P<korvo::IURI> history = database->createHistoryFile(first.get());
        writeFile(pathOf(history.get()), "<history/>");
        korvo::IFileSystemManager::global->getFileObject(firstBackup.get())->setCreationTime(987654321);
        databaseFiles = filesBelow(databaseFolder);
        movedFiles = withoutLockFile(databaseFiles);
    }

    static std::vector<std::string> withoutLockFile(std::vector<std::string> files)
    {
        files.erase(std::remove(files.begin(), files.end(), "_lock"), files.end());
        return files;
    }

    // What a move leaves in the folder it left: the lock file and the mark
    // that leads to the new folder.
    const std::vector<std::string> leftBehind{"_lock", "_movedTo"};

    bool moveTo(const fs::path& folder)
    {
        return database->changeFolder(folderURI(folder).get(), nullptr, keepFolder);
    }

    korvo::P<korvo::IURI> first;
    korvo::P<korvo::IURI> second;
    korvo::P<korvo::IURI> firstBackup;
    // Every file of the database folder, and those a move takes along: all
    // but the lock file, which stays.
    std::vector<std::string> databaseFiles;
    std::vector<std::string> movedFiles;
    // The folders the moves had kept for the next start.
    std::vector<fs::path> keptFolders;
    const lvx::DatabaseFolderKeeper keepFolder = [this](const korvo::IURI& folder) {
        keptFolders.push_back(folderPathOf(&folder));
        return true;
    };
};

TEST_F(CentralDatabaseMove, movesTheFilesIntoADatabaseFolderInsideTheChosenFolder)
{
    fillDatabase();
    writeFile(databaseFolder / "readme.txt", "lies in the database folder");
    movedFiles = withoutLockFile(filesBelow(databaseFolder));
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";

    ASSERT_TRUE(moveTo(root / "backups"));

    EXPECT_EQ(filesBelow(target), movedFiles);
    EXPECT_EQ(filesBelow(databaseFolder), leftBehind);
    EXPECT_EQ(folderPathOf(database->getFolder().get()), target);
    EXPECT_EQ(keptFolders, std::vector<fs::path>{target});
    // The ID files name the backup folders relative to the database.
    EXPECT_EQ(pathOf(database->getBackup(first.get()).get()).parent_path().parent_path().parent_path(), target);
    EXPECT_EQ(readFile(pathOf(database->getBackup(second.get()).get())), "two");
    EXPECT_EQ(
        korvo::IFileSystemManager::global->getFileObject(database->getBackup(first.get()).get())->getCreationTime(),
        987654321);
    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Information: The database was successfully moved to the selected folder."});
    EXPECT_EQ(messageBoxes->iconKinds, std::vector<int32_t>{0});
    const std::vector<std::string> calls = windowSystem->log->take();
    const auto lastCall = [&](const std::string& prefix) {
        const auto found = std::find_if(calls.rbegin(), calls.rend(),
                                        [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return found == calls.rend() ? std::string() : *found;
    };
    EXPECT_EQ(lastCall("progressBar setProgressPosition"), "progressBar setProgressPosition 1");
    // Shown while it ran, hidden at the end.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "progressWindow setVisible true"), calls.end());
    EXPECT_EQ(lastCall("progressWindow setVisible"), "progressWindow setVisible false");
}

// How many work passes a move gets is not told; every one of them must see
// the owner disabled.
TEST_F(CentralDatabaseMove, theOwnerIsDisabledWhileTheFilesAreCopied)
{
    fillDatabase();
    const korvo::P<testsupport::CTestTopLevelWindow> owner =
        testsupport::makeWindow<testsupport::CTestTopLevelWindow>("owner");
    owner->ensureCore();
    owner->setRect({200, 100, 640, 480});
    int32_t passes = 0;
    int32_t passesWithTheOwnerEnabled = 0;
    system->onWork = [&] {
        ++passes;
        passesWithTheOwnerEnabled += owner->isEnabled() ? 1 : 0;
    };

    ASSERT_TRUE(database->changeFolder(folderURI(root / "backups").get(), owner.get(), keepFolder));

    EXPECT_GT(passes, 0);
    EXPECT_EQ(passesWithTheOwnerEnabled, 0);
    EXPECT_TRUE(owner->isEnabled());
    const std::vector<std::string> calls = windowSystem->log->take("progressWindow setVisible true");
    EXPECT_EQ(calls.size(), 1u);
}

// The progress window needs the application's icon: without an application
// the move crashed.
TEST_F(CentralDatabaseMove, movesWithoutAnApplicationAndWithoutAWindow)
{
    fillDatabase();
    withoutApp();

    ASSERT_TRUE(moveTo(root / "backups"));

    EXPECT_EQ(filesBelow(root / "backups" / "lumivexHistoryDataBase"), movedFiles);
    EXPECT_EQ(filesBelow(databaseFolder), leftBehind);
    EXPECT_EQ(windowSystem->log->take("progress"), std::vector<std::string>{});
}

// A link in the database to a folder outside: its files were copied into
// the new database and then deleted through the link.
TEST_F(CentralDatabaseMove, linksInTheDatabaseAreNeitherFollowedNorDeletedThrough)
{
    fillDatabase();
    writeFile(root / "outside/keep.jpg", "the user's picture");
    fs::create_directory_symlink(root / "outside", databaseFolder / "linkedFolder");
    fs::create_symlink(root / "outside/keep.jpg", databaseFolder / "linkedFile");
    fs::create_directory_symlink(databaseFolder, databaseFolder / "loop");
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";

    ASSERT_TRUE(moveTo(root / "backups"));

    EXPECT_EQ(readFile(root / "outside/keep.jpg"), "the user's picture");
    EXPECT_EQ(filesBelow(target), movedFiles);
    EXPECT_FALSE(fs::exists(target / "linkedFolder"));
    EXPECT_TRUE(fs::is_symlink(databaseFolder / "linkedFolder"));
}

TEST_F(CentralDatabaseMove, theRecordsFollowSoThatRollbackRemovesTheMovedCopies)
{
    fillDatabase();
    ASSERT_TRUE(moveTo(root / "backups"));

    database->rollback();

    EXPECT_EQ(filesBelow(root / "backups" / "lumivexHistoryDataBase"), std::vector<std::string>{"_lock"});
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures/a")));
}

// Another program that knew the database at its old place: it finds the
// moved backups, saves into the new place, and its rollback removes there
// what it made before and after the move.
TEST_F(CentralDatabaseMove, anotherProgramThatKnewTheOldFolderFollowsTheMove)
{
    fillDatabase();
    const auto otherProgram = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    const korvo::P<korvo::IURI> third = picture("pictures/a/three.jpg", "three");
    ASSERT_TRUE(otherProgram->createBackup(third.get(), nullptr));
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";
    ASSERT_TRUE(moveTo(root / "backups"));

    EXPECT_EQ(readFile(pathOf(otherProgram->getBackup(second.get()).get())), "two");
    const korvo::P<korvo::IURI> fourth = picture("pictures/b/four.jpg", "four");
    const korvo::P<korvo::IURI> backup = otherProgram->createBackup(fourth.get(), nullptr);
    ASSERT_TRUE(backup);
    EXPECT_EQ(pathOf(backup.get()).parent_path().parent_path().parent_path(), target);
    EXPECT_EQ(folderPathOf(otherProgram->getFolder().get()), target);

    otherProgram->rollback();

    EXPECT_FALSE(database->getBackup(third.get()));
    EXPECT_FALSE(database->getBackup(fourth.get()));
    EXPECT_EQ(readFile(pathOf(database->getBackup(second.get()).get())), "two");
    EXPECT_EQ(filesBelow(databaseFolder), leftBehind);
}

// Back in a folder it once left, the database must not be sent on by that
// folder's old mark.
TEST_F(CentralDatabaseMove, aDatabaseMovedBackIntoAFolderItLeftStaysThere)
{
    fillDatabase();
    const fs::path secondFolder = root / "second" / "lumivexHistoryDataBase";
    ASSERT_TRUE(moveTo(root / "second"));
    ASSERT_TRUE(moveTo(root / "third"));
    ASSERT_TRUE(moveTo(root / "second"));

    const auto stillAtTheFirstFolder = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    const korvo::P<korvo::IURI> backup =
        stillAtTheFirstFolder->createBackup(picture("pictures/a/new.jpg", "new").get(), nullptr);

    ASSERT_TRUE(backup);
    EXPECT_EQ(pathOf(backup.get()).parent_path().parent_path().parent_path(), secondFolder);
    EXPECT_FALSE(fs::exists(secondFolder / "_movedTo"));
    EXPECT_EQ(readFile(pathOf(stillAtTheFirstFolder->getBackup(first.get()).get())), "one");
}

// A mark that leads nowhere: the save fails before anything is written.
TEST_F(CentralDatabaseMove, aMarkThatNamesNoFolderFailsTheBackup)
{
    fillDatabase();
    writeFile(databaseFolder / "_movedTo", "no folder");
    const std::vector<std::string> before = filesBelow(databaseFolder);
    const korvo::P<korvo::IURI> photo = picture("pictures/c/photo.jpg", "photo");

    EXPECT_THROW(database->createBackup(photo.get(), nullptr), korvo::CError);

    EXPECT_EQ(filesBelow(databaseFolder), before);
    EXPECT_FALSE(fs::exists(idFileOf(root / "pictures/c")));
}

TEST_F(CentralDatabaseMove, aChosenFolderNamedLikeTheDatabaseIsUsedItself)
{
    fillDatabase();

    ASSERT_TRUE(moveTo(root / "backups" / "LUMIVEXhistoryDATABASE"));

    EXPECT_EQ(filesBelow(root / "backups" / "LUMIVEXhistoryDATABASE"), movedFiles);
}

TEST_F(CentralDatabaseMove, theCurrentFolderIsRefused)
{
    fillDatabase();
    const auto moved = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(root / "lumivexHistoryDataBase"));
    fs::create_directories(root / "lumivexHistoryDataBase");

    EXPECT_FALSE(moved->changeFolder(folderURI(root).get(), nullptr, keepFolder));

    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Information: The database is already located in the selected folder."});
}

// Same-folder tests ignored case: on Linux "DB" and "db" are two folders.
TEST_F(CentralDatabaseMove, aFolderDifferingOnlyInCaseIsAnotherFolder)
{
    const fs::path lower = root / "x" / "lumivexHistoryDataBase";
    fs::create_directories(lower);
    const auto lowerDatabase = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(lower));
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg", "photo");
    lowerDatabase->createBackup(photo.get(), nullptr);

    ASSERT_TRUE(lowerDatabase->changeFolder(folderURI(root / "X").get(), nullptr, keepFolder));

    EXPECT_EQ(filesBelow(root / "X" / "lumivexHistoryDataBase").size(), 2u) << "backup, _sourceID";
    EXPECT_EQ(filesBelow(lower), leftBehind);
}

TEST_F(CentralDatabaseMove, aTargetInsideTheDatabaseIsRefused)
{
    fillDatabase();

    EXPECT_FALSE(moveTo(databaseFolder / "sub"));

    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
    EXPECT_FALSE(fs::exists(databaseFolder / "sub"));
    ASSERT_EQ(messageBoxes->boxes.size(), 1u);
    EXPECT_EQ(messageBoxes->boxes[0].rfind("Error: ", 0), 0u);
}

TEST_F(CentralDatabaseMove, aTargetHoldingTheDatabaseIsRefused)
{
    const fs::path holder = root / "lumivexHistoryDataBase";
    fs::create_directories(holder / "inner");
    const auto inner = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(holder / "inner"));
    const korvo::P<korvo::IURI> photo = picture("pictures/photo.jpg");
    inner->createBackup(photo.get(), nullptr);
    const std::vector<std::string> files = filesBelow(holder);

    EXPECT_FALSE(inner->changeFolder(folderURI(holder).get(), nullptr, keepFolder));

    EXPECT_EQ(filesBelow(holder), files);
    ASSERT_EQ(messageBoxes->boxes.size(), 1u);
    EXPECT_EQ(messageBoxes->boxes[0].rfind("Error: ", 0), 0u);
}

TEST_F(CentralDatabaseMove, aDatabaseOfExactlyTheFreeSpaceIsRefused)
{
    fillDatabase();
    uint64_t needed = 0;
    for (const std::string& file : databaseFiles)
        needed += fs::file_size(databaseFolder / file);
    fileSystem->freeSpace = needed;

    EXPECT_FALSE(moveTo(root / "backups"));

    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
    EXPECT_EQ(filesBelow(root / "backups"), std::vector<std::string>{});
    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Error: There is not enough free disc space for the database at the selected "
                                       "destination.\n\nNeeded space: "
                                       + utf8(lvx::neededSpaceText(needed)) + "."});
    fileSystem->freeSpace = needed + 1;
    EXPECT_TRUE(moveTo(root / "backups"));
}

// A cancelled move deleted the whole target folder, with whatever the user
// kept there before.
TEST_F(CentralDatabaseMove, aCancelledMoveKeepsWhatWasAtTheTarget)
{
    fillDatabase();
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";
    writeFile(target / "older/notes.txt", "the user's notes");
    system->cancelAfter = 2;

    EXPECT_FALSE(moveTo(root / "backups"));

    EXPECT_EQ(filesBelow(target), std::vector<std::string>{"older/notes.txt"});
    EXPECT_EQ(readFile(target / "older/notes.txt"), "the user's notes");
    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
    EXPECT_EQ(folderPathOf(database->getFolder().get()), databaseFolder);
    EXPECT_EQ(textOf(database->getBackup(first.get()).get()), textOf(firstBackup.get()));
    EXPECT_EQ(messageBoxes->boxes, std::vector<std::string>{});
    EXPECT_EQ(keptFolders, std::vector<fs::path>{});
}

TEST_F(CentralDatabaseMove, aCancelledMoveRemovesTheFoldersItCreated)
{
    fillDatabase();
    system->cancelAfter = 1;

    EXPECT_FALSE(moveTo(root / "new" / "place"));

    EXPECT_FALSE(fs::exists(root / "new"));
    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
}

TEST_F(CentralDatabaseMove, aFileAlreadyAtTheTargetFailsTheMoveAndStays)
{
    fillDatabase();
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";
    writeFile(target / movedFiles.back(), "someone else's file");

    EXPECT_FALSE(moveTo(root / "backups"));

    EXPECT_EQ(filesBelow(target), std::vector<std::string>{movedFiles.back()});
    EXPECT_EQ(readFile(target / movedFiles.back()), "someone else's file");
    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Error: An error occurred while moving the database. The "
                                       "application continues with the old database."});
}

// Replacing every occurrence of the old path moved a file whose path
// repeats it to the wrong place.
TEST_F(CentralDatabaseMove, onlyTheLeadingPathIsReplaced)
{
    const fs::path repeated = databaseFolder / fs::relative(databaseFolder, "/") / "deep.txt";
    writeFile(repeated, "deep");
    const fs::path target = root / "backups" / "lumivexHistoryDataBase";

    ASSERT_TRUE(moveTo(root / "backups"));

    EXPECT_EQ(readFile(target / fs::relative(databaseFolder, "/") / "deep.txt"), "deep");
}

// A backup asked for from a work pass of the move (the progress window's
// events) waits for no lock: the move holds it, and the wait would be for
// ever. It fails, and is made in the new folder once the move is done.
TEST_F(CentralDatabaseMove, aBackupAskedForDuringTheMoveFailsInsteadOfWaitingForIt)
{
    fillDatabase();
    const korvo::P<korvo::IURI> third = picture("pictures/c/three.jpg", "three");
    size_t asked = 0;
    size_t refused = 0;
    system->onWork = [&] {
        ++asked;
        try {
            database->createBackup(third.get(), nullptr);
        } catch (const korvo::CException&) {
            ++refused;
        }
    };

    ASSERT_TRUE(moveTo(root / "backups"));

    // A pass follows every copy; the system's work timer may add passes.
    EXPECT_GE(asked, movedFiles.size());
    EXPECT_EQ(refused, asked);
    EXPECT_FALSE(database->getBackup(third.get()));
    system->onWork = nullptr;
    const korvo::P<korvo::IURI> made = database->createBackup(third.get(), nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(readFile(pathOf(made.get())), "three");
    EXPECT_EQ(pathOf(made.get()).parent_path().parent_path().parent_path(),
              root / "backups" / "lumivexHistoryDataBase");
}

// The moves the user starts: through the history manager, which keeps the
// database's folder across starts, with the folder chosen in its dialog.
class CentralDatabaseMoveByTheManager : public CentralDatabaseMove {
protected:
    void SetUp() override
    {
        CentralDatabaseMove::SetUp();
        fillDatabase();
        ASSERT_TRUE(lvx::writeHistoryDataBasePath(testsupport::fromUtf8(databaseFolder.string() + "/")));
        dialogs.factory->dialog->chosen = folderURI(root / "backups");
    }

    static fs::path storedFolder() { return fs::path(utf8(lvx::readHistoryDataBasePath())); }
    void moveByTheManager()
    {
        const auto manager = korvo::adopt(new lvx::CImageHistoryManager(database));
        manager->changeDatabaseFolder(false, nullptr);
    }

    historytest::ScopedFakeFolderDialogs dialogs;
};

// The new folder was stored only after the move returned, when the old
// files were gone: a move killed while it deleted them (or before the
// success box was closed) left the stored folder without the backups. Each
// copy and each deletion is looked at as the moment of a kill.
TEST_F(CentralDatabaseMoveByTheManager, theStoredFolderHoldsEveryBackupAtEveryStep)
{
    std::map<std::string, std::string> contents;
    for (const std::string& file : movedFiles)
        contents[file] = readFile(databaseFolder / file);
    int32_t steps = 0;
    std::vector<std::string> missing;
    const auto lookAtTheStoredFolder = [&] {
        ++steps;
        const fs::path stored = storedFolder();
        for (const auto& [file, bytes] : contents) {
            if (!fs::is_regular_file(stored / file) || readFile(stored / file) != bytes)
                missing.push_back("step " + std::to_string(steps) + ": " + (stored / file).string());
        }
    };
    system->onWork = lookAtTheStoredFolder;
    system->onDelete = lookAtTheStoredFolder;

    moveByTheManager();

    const fs::path target = root / "backups" / "lumivexHistoryDataBase";
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_GE(steps, static_cast<int32_t>(2 * movedFiles.size())) << "every file copied and deleted";
    EXPECT_EQ(storedFolder(), target.string() + "/");
    EXPECT_EQ(withoutLockFile(filesBelow(target)), movedFiles);
    EXPECT_EQ(filesBelow(databaseFolder), leftBehind);
    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Information: The database was successfully moved to the selected folder."});
}

// A folder that could not be stored was told after the old files were
// gone; now the move does not happen and nothing is lost.
TEST_F(CentralDatabaseMoveByTheManager, aFolderThatCannotBeStoredLeavesTheDatabaseWhereItWas)
{
    // A registry folder below a plain file cannot be made, also by root.
    writeFile(root / "plain", "");
    environment.set("KORVO_REGISTRY_DIR", (root / "plain" / "registry").string());
    ASSERT_FALSE(lvx::writeHistoryDataBasePath(testsupport::fromUtf8("/anywhere/")));

    moveByTheManager();

    EXPECT_EQ(filesBelow(databaseFolder), databaseFiles);
    EXPECT_FALSE(fs::exists(root / "backups"));
    EXPECT_EQ(folderPathOf(database->getFolder().get()), databaseFolder);
    EXPECT_EQ(readFile(pathOf(database->getBackup(second.get()).get())), "two");
    EXPECT_EQ(messageBoxes->boxes,
              std::vector<std::string>{"Error: An error occurred while moving the database. The "
                                       "application continues with the old database."});
    environment.set("KORVO_REGISTRY_DIR", (root / "registry").string());
    EXPECT_EQ(storedFolder(), databaseFolder.string() + "/");
}

// Guards the box after "Restore Backup Database Folder to Default", which
// said the database went to "the selected folder" where the user had
// selected none: a move into the default folder names it, whichever
// command led there.
TEST_F(CentralDatabaseMoveByTheManager, theSuccessBoxSaysWhereTheDatabaseWent)
{
    environment.set("XDG_DATA_HOME", (root / "data").string());
    const std::string toTheChosenFolder = "Information: The database was successfully moved to the selected folder.";
    const std::string toTheDefaultFolder = "Information: The database was moved back to its default folder:\n\n"
        + (root / "data" / "lumivexHistoryDataBase").string() + "/";
    const struct {
        const char* name;
        bool resetToDefault;
        fs::path chosen;
        fs::path reached;
        std::string box;
    } moves[] = {
        {"a chosen folder", false, root / "backups", root / "backups" / "lumivexHistoryDataBase", toTheChosenFolder},
        {"Restore to Default", true, {}, root / "data" / "lumivexHistoryDataBase", toTheDefaultFolder},
        {"another chosen folder", false, root / "more", root / "more" / "lumivexHistoryDataBase", toTheChosenFolder},
        {"the default folder's parent chosen", false, root / "data", root / "data" / "lumivexHistoryDataBase",
         toTheDefaultFolder},
    };
    const auto manager = korvo::adopt(new lvx::CImageHistoryManager(database));
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        messageBoxes->boxes.clear();
        if (!move.resetToDefault)
            dialogs.factory->dialog->chosen = folderURI(move.chosen);
        manager->changeDatabaseFolder(move.resetToDefault, nullptr);
        EXPECT_EQ(folderPathOf(database->getFolder().get()), move.reached);
        EXPECT_EQ(withoutLockFile(filesBelow(move.reached)), movedFiles);
        EXPECT_EQ(messageBoxes->boxes, std::vector<std::string>{move.box});
    }
}

// The move deleted the lock file of the old folder, so that a process
// waiting on it and one arriving later each held a lock of their own.
TEST_F(CentralDatabaseMove, theLockFileOfTheOldFolderStaysTheSameFile)
{
    fillDatabase();
    struct stat before {};
    ASSERT_EQ(::stat((databaseFolder / "_lock").c_str(), &before), 0);

    ASSERT_TRUE(moveTo(root / "backups"));

    struct stat after {};
    ASSERT_EQ(::stat((databaseFolder / "_lock").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(filesBelow(databaseFolder), leftBehind);
}

}
