// The main window's work on pictures, on the display with the shipped skin:
// saving and the save question, the batch over a folder and its undo, the
// backup commands and the other instance that blocks the database commands.
#include "MainWindowFixture.h"
#include "ShownTopLevels.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/StringLocalizer.h"
#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/shell/SingleInstance.h"
#include "support/FileText.h"
#include "support/FunctionAction.h"
#include "support/ScopedEnvironment.h"
#include "winapi/support/NamedObjects.h"

#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

extern char** environ;

namespace mainwindowtest {
namespace {

using korvo::gui::messageBoxAnswerNo;
using korvo::gui::messageBoxAnswerYes;

std::string bytesOf(const fs::path& file)
{
    return testsupport::readText(file.string());
}

// The language pack's texts of the keys in force while it lives.
class ScopedTexts {
public:
    explicit ScopedTexts(std::initializer_list<std::pair<const char*, const char*>> texts)
        : m_previous(korvo::IStringLocalizer::global)
    {
        const korvo::P<korvo::CStringLocalizer> localizer = korvo::adopt(new korvo::CStringLocalizer);
        for (const auto& [key, text] : texts)
            localizer->setText(korvo::String(key), testsupport::fromUtf8(text));
        korvo::IStringLocalizer::global = localizer;
    }
    ~ScopedTexts() { korvo::IStringLocalizer::global = m_previous; }
    ScopedTexts(const ScopedTexts&) = delete;
    ScopedTexts& operator=(const ScopedTexts&) = delete;

private:
    korvo::P<korvo::IStringLocalizer> m_previous;
};

class MainWindowEditing : public MainWindowTest {
protected:
    MainWindowEditing()
    {
        writePicture(pictures() / "a.jpg", 40, 120, 80);
        writePicture(pictures() / "b.jpg", 160, 120, 80);
        writePicture(pictures() / "c.jpg", 220, 120, 80);
    }

    void open()
    {
        openWindowOn(pictures());
        ASSERT_TRUE(waitForPicture("a.jpg"));
    }

    korvo::P<lvx::IImageHistoryDataBase> database() const { return tools()->historyManager->getDataBase(); }

    std::vector<std::string> boxTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& shown : messageBoxes->shown)
            titles.push_back(shown.title);
        return titles;
    }

    // A new folder of the work folder, the stem and a number counting the
    // folders made so far, holding "a.jpg".
    fs::path newFolderWithPicture(const std::string& stem)
    {
        const fs::path folder = workFolder.path() / (stem + std::to_string(++m_foldersMade));
        fs::create_directories(folder);
        writePicture(folder / "a.jpg", 40, 120, 80);
        return folder;
    }

    // A new window on the folder in place of the one open; true once it
    // shows "a.jpg".
    bool openAnewOn(const fs::path& folder)
    {
        window = nullptr;
        openWindowOn(folder);
        return waitForPicture("a.jpg");
    }

    // Optimizes and saves the picture of the folder shown, then shows
    // "a.jpg" again (a batch ends on the picture shown at its start); true
    // once it does.
    bool optimizeAndSave(const fs::path& picture)
    {
        window->openFile(fileURI(picture).get());
        if (!waitForPicture(picture.filename().string()))
            return false;
        window->optimize();
        window->dispatchCommand(lvx::commandSave);
        window->openFile(fileURI(picture.parent_path() / "a.jpg").get());
        return waitForPicture("a.jpg");
    }

    std::string backupPathOf(const fs::path& picture) const
    {
        const korvo::P<korvo::IURI> backup = database()->getBackup(fileURI(picture).get());
        return backup ? testsupport::utf8(korvo::uriToNativePath(backup.get(), false)) : std::string();
    }

private:
    int32_t m_foldersMade = 0;
};

TEST_F(MainWindowEditing, savingAnUnchangedPictureWritesNothingAndAnEditedOneKeepsABackup)
{
    open();
    const std::string original = bytesOf(pictures() / "a.jpg");
    window->dispatchCommand(lvx::commandSave);
    EXPECT_EQ(bytesOf(pictures() / "a.jpg"), original);
    EXPECT_FALSE(database()->hasCreatedFiles());

    window->optimize();
    EXPECT_TRUE(window->getImageProcessor()->getHistory()->isModified());
    window->dispatchCommand(lvx::commandSave);
    EXPECT_NE(bytesOf(pictures() / "a.jpg"), original);
    EXPECT_FALSE(window->getImageProcessor()->getHistory()->isModified());
    const korvo::P<korvo::IURI> backup = window->getImageProcessor()->getHistory()->getBackup();
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(bytesOf(testsupport::utf8(korvo::uriToNativePath(backup.get(), false))), original);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(MainWindowEditing, noInTheSaveQuestionIsNotAskedAgainUntilTheNextEdit)
{
    open();
    window->optimize();
    messageBoxes->answers = {messageBoxAnswerNo};
    EXPECT_TRUE(window->askSaveChanges());
    EXPECT_TRUE(window->askSaveChanges());
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
    window->optimize();
    messageBoxes->answers = {messageBoxAnswerNo};
    EXPECT_TRUE(window->askSaveChanges());
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Save changes?", "Save changes?"}));
}

TEST_F(MainWindowEditing, undoAndRedoWalkThePicturesHistoryAndTheUndoButtonFollows)
{
    open();
    const korvo::P<lvx::CImageHistory> history = window->getImageProcessor()->getHistory();
    auto& undoButton = *window->getFrame()->findChildByID(korvo::String::fromLatin1("undoEnhanceButton"), true);
    EXPECT_FALSE(undoButton.isEnabled());
    window->optimize();
    window->rotateRight();
    EXPECT_TRUE(undoButton.isEnabled());
    window->dispatchCommand(lvx::commandUndo);
    window->dispatchCommand(lvx::commandUndo);
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(undoButton.isEnabled());
    window->dispatchCommand(lvx::commandRedo);
    EXPECT_TRUE(history->canUndo());
    EXPECT_TRUE(history->canRedo());
    EXPECT_TRUE(undoButton.isEnabled());
    window->dispatchCommand(lvx::commandRedo);
    EXPECT_FALSE(history->canRedo());
    EXPECT_TRUE(history->isModified());
}

// The untouched picture is read again from the file for undo and for the
// untouched view; once the file changed behind the program, each says so
// in the language pack's words (here German, where it said so in English)
// and the optimized picture stays, where the error ended the program.
TEST_F(MainWindowEditing, undoAndTheUntouchedViewSayPlainlyThatTheFileChanged)
{
    const ScopedTexts german(
        {{"lvx.untouchedPicture.changed",
          "Das unveränderte Bild kann nicht erneut gelesen werden: '%URI%' wurde geändert, seit "
          "es geöffnet wurde."}});
    const std::string told = "Das unveränderte Bild kann nicht erneut gelesen werden: '"
        + (pictures() / "a.jpg").string() + "' wurde geändert, seit es geöffnet wurde.";
    open();
    window->optimize();
    const korvo::P<lvx::CImageHistory> history = window->getImageProcessor()->getHistory();
    const korvo::P<korvo::gui::IImage> optimized = window->getImageProcessor()->getResultImage();
    writePicture(pictures() / "changed.jpg", 200, 120, 80);
    fs::rename(pictures() / "changed.jpg", pictures() / "a.jpg");
    app->reportedErrors = 0;
    window->undo();
    EXPECT_EQ(app->reportedErrors, 1);
    EXPECT_EQ(app->loggedExceptions.back().description, told);
    EXPECT_TRUE(history->canUndo());
    window->showOriginal();
    EXPECT_EQ(app->reportedErrors, 2);
    EXPECT_EQ(app->loggedExceptions.back().description, told);
    EXPECT_EQ(window->getImageProcessor()->getResultImage().get(), optimized.get());
}

// Guards the fault of Undo all on the picture shown, optimized and saved,
// whose backup no longer reads as a picture: its box named the backup's
// internal file in English ("The untouched picture '.../database/...'
// could not be read again."), and then spoke of a picture that does not
// load, though the picture file reads. It says in the pack's words that
// the picture's backup does not read, and the file stays as it was saved.
TEST_F(MainWindowEditing, undoAllOfTheShownPictureWhoseBackupDoesNotReadSaysSoInThePacksWords)
{
    open();
    window->optimize();
    window->dispatchCommand(lvx::commandSave);
    const std::string backup = backupPathOf(pictures() / "a.jpg");
    ASSERT_FALSE(backup.empty());
    testsupport::writeText(backup, "not a picture");
    const std::string saved = bytesOf(pictures() / "a.jpg");
    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandUndoOptimizeAll);

    ASSERT_EQ(boxTitles(),
              (std::vector<std::string>{"Really undo optimization?", "Error during batch process", "Finished"}));
    EXPECT_EQ(messageBoxes->shown[1].text,
              "There was an error processing the file 'a.jpg':\n\nThe untouched picture cannot be read again: the "
              "backup of '"
                  + (pictures() / "a.jpg").string()
                  + "' in the backup database does not read as a picture.\n\nWould you like to continue with the "
                    "remaining files?");
    EXPECT_EQ(bytesOf(pictures() / "a.jpg"), saved);
    EXPECT_TRUE(window->getFrame()->isEnabled());
}

TEST_F(MainWindowEditing, yesInTheSaveQuestionSavesBeforeThePictureChanges)
{
    open();
    const std::string original = bytesOf(pictures() / "a.jpg");
    window->rotateRight();
    messageBoxes->answers = {messageBoxAnswerYes};
    window->selectNextFile();
    ASSERT_TRUE(waitForPicture("b.jpg"));
    EXPECT_NE(bytesOf(pictures() / "a.jpg"), original);
}

TEST_F(MainWindowEditing, theBatchOptimizesAndSavesEveryPictureAndItsUndoTakesThemBack)
{
    open();
    std::map<std::string, std::string> originals;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        originals[name] = bytesOf(pictures() / name);

    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Finished"}));
    for (const auto& [name, bytes] : originals)
        EXPECT_NE(bytesOf(pictures() / name), bytes) << name;
    EXPECT_EQ(currentFileName(), "a.jpg");
    EXPECT_TRUE(window->getFrame()->isEnabled());
    EXPECT_TRUE(window->getPictureView()->isVisible());

    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandUndoOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really undo optimization?", "Finished"}));
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(bytesOf(pictures() / name), bytes) << name;
}

// Regression: the batch went on with the shown picture as it was in the
// window, so an edit the user had just declined to save (No to the save
// question) was saved with the optimization, or was the step "Undo all"
// took back, while the file kept its optimization. Each file now goes
// through as it stands on disk, and the window shows it so afterwards.
TEST_F(MainWindowEditing, theBatchLeavesOutTheEditTheUserDeclinedToSave)
{
    const fs::path shown = pictures() / "a.jpg";
    const auto sizeOnDisk = [&shown] {
        const korvo::P<korvo::gui::IImage> picture = tools()->imageTools->loadImage(*fileURI(shown), nullptr);
        return picture ? picture->getSize() : korvo::CSize{0, 0};
    };
    const korvo::CSize untouchedSize = sizeOnDisk();
    const struct {
        const char* name;
        bool optimizedBefore;
        int32_t command;
    } cases[] = {
        {"turned, optimize all, no to the save question (as reported)", false, lvx::commandOptimizeAll},
        {"optimized all and saved; turned, undo all, no to the save question", true, lvx::commandUndoOptimizeAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = nullptr;
        database()->removeAll();
        writePicture(shown, 40, 120, 80);
        const std::string untouched = bytesOf(shown);
        open();
        if (c.optimizedBefore) {
            messageBoxes->answers = {messageBoxAnswerYes};
            window->dispatchCommand(lvx::commandOptimizeAll);
            ASSERT_NE(bytesOf(shown), untouched);
        }
        window->rotateRight();
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerNo};
        window->dispatchCommand(c.command);

        EXPECT_EQ(boxTitles().back(), "Finished");
        EXPECT_EQ(sizeOnDisk(), untouchedSize) << "the declined turn was saved";
        if (c.command == lvx::commandUndoOptimizeAll) {
            EXPECT_EQ(bytesOf(shown), untouched) << "the optimization was not taken back";
        }
        ASSERT_TRUE(waitForPicture("a.jpg"));
        EXPECT_EQ(window->getImageProcessor()->getResultImage()->getSize(), untouchedSize);
        EXPECT_FALSE(window->getImageProcessor()->getHistory()->isModified());
    }
}

// Closes the shown top-level window of the title, as its close box would.
void closeWindowTitled(const std::u16string& title)
{
    if (const HWND window = shownTopLevelTitled(title))
        SendMessageW(window, WM_CLOSE, 0, 0);
}

TEST_F(MainWindowEditing, closingTheProgressWindowStopsTheBatchBeforeTheNextPicture)
{
    open();
    std::map<std::string, std::string> originals;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        originals[name] = bytesOf(pictures() / name);
    // Runs in the batch's first pass of the loop, after the first picture.
    korvo::requireSystem()->postAction(testsupport::action([] { closeWindowTitled(u"Optimizing..."); }));
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Stopped"}));
    EXPECT_EQ(messageBoxes->shown.back().text,
              "The optimization was stopped before all pictures were done.\n\nPictures changed and saved: 1 of 3");
    EXPECT_NE(bytesOf(pictures() / "a.jpg"), originals["a.jpg"]);
    EXPECT_EQ(bytesOf(pictures() / "b.jpg"), originals["b.jpg"]);
    EXPECT_EQ(bytesOf(pictures() / "c.jpg"), originals["c.jpg"]);
    EXPECT_TRUE(window->getFrame()->isEnabled());
}

// Guards the fault of a batch that took each row from the live list: a
// refresh in the batch (a volume came) listing a new picture moved the rows,
// and the batch did that picture instead of the last one.
TEST_F(MainWindowEditing, theBatchKeepsToTheFilesListedAtItsStartThoughARefreshListsMore)
{
    open();
    std::map<std::string, std::string> originals;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        originals[name] = bytesOf(pictures() / name);
    // Runs in the batch's first pass of the loop, after the first picture.
    std::string added;
    korvo::requireSystem()->postAction(testsupport::action([&] {
        writePicture(pictures() / "aa.jpg", 100, 120, 80);
        added = bytesOf(pictures() / "aa.jpg");
        window->volumeAdded(nullptr);
    }));
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Finished"}));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"a.jpg", "aa.jpg", "b.jpg", "c.jpg"}));
    for (const auto& [name, bytes] : originals)
        EXPECT_TRUE(bytesOf(pictures() / name) != bytes) << name << " is unchanged";
    EXPECT_TRUE(bytesOf(pictures() / "aa.jpg") == added) << "the picture listed later was changed";
}

TEST_F(MainWindowEditing, aBatchOnAnEmptyFolderOnlyConfirmsAndFinishes)
{
    const fs::path empty = workFolder.path() / "empty";
    fs::create_directories(empty);
    openWindowOn(empty);
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Finished"}));
    EXPECT_TRUE(window->getFrame()->isEnabled());

    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerNo};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?"}));
}

TEST_F(MainWindowEditing, deletingAllBackupsReloadsThePictureWithoutHistory)
{
    open();
    window->optimize();
    window->dispatchCommand(lvx::commandSave);
    ASSERT_TRUE(window->getImageProcessor()->getHistory()->canUndo());
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandDeleteAllBackups);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really delete backups?", "Backups deleted"}));
    EXPECT_EQ(currentFileName(), "a.jpg");
    EXPECT_FALSE(window->getImageProcessor()->getHistory()->canUndo());
    EXPECT_EQ(window->getImageProcessor()->getHistory()->getBackup(), nullptr);
}

// Guards the fault of Delete all backups on a database folder that cannot
// be locked showing the database's English error: the box gives the
// language pack's words, the log the cause, and the backup stays.
TEST_F(MainWindowEditing, deletingAllBackupsInADatabaseThatCannotBeLockedSaysSoInThePacksWords)
{
    open();
    window->optimize();
    window->dispatchCommand(lvx::commandSave);
    const std::string backup = backupPathOf(pictures() / "a.jpg");
    ASSERT_FALSE(backup.empty());
    // A folder where the lock file belongs: the lock cannot be taken.
    const fs::path lock = workFolder.path() / "database" / "_lock";
    ASSERT_TRUE(fs::is_regular_file(lock));
    fs::remove(lock);
    fs::create_directory(lock);
    app->reportedErrors = 0;
    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandDeleteAllBackups);

    EXPECT_EQ(boxTitles(), std::vector<std::string>{"Really delete backups?"});
    EXPECT_EQ(app->reportedErrors, 1);
    EXPECT_EQ(app->loggedExceptions.back().description,
              "Not all backup files could be deleted.\n\nPlease make sure that the folder of the backup database "
              "can be written to, then try again.");
    EXPECT_TRUE(fs::is_regular_file(backup));
    EXPECT_TRUE(window->getImageProcessor()->getHistory()->canUndo());
}

// What the backup database refuses for one picture.
enum class ERefusal { backup, historyFile, folder, laterHistoryFileAndTakeBack };

// The backup database of the fixture, refusing one picture its backup, or
// a place for its history file that can be written (a folder that is not
// there), as a full disk or a lost medium would: the first place, written
// with the backup, or those after it, written once the picture is, and
// then the removal of its backup from the records; or its folder, which the
// user moves away while the picture loads (once its backup is looked up).
class CRefusingDatabase : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    CRefusingDatabase(korvo::P<lvx::IImageHistoryDataBase> real, std::string refused,
                      ERefusal refusal = ERefusal::backup)
        : m_real(std::move(real))
        , m_refused(std::move(refused))
        , m_refusal(refusal)
    {
    }
    bool hasCreatedFiles() override { return m_real->hasCreatedFiles(); }
    void rollback() override { m_real->rollback(); }
    void removeAll() override { m_real->removeAll(); }
    void addCreatedFile(const korvo::IURI* file) override { m_real->addCreatedFile(file); }
    void removeBackup(const korvo::IURI* picture) override
    {
        if (refuses(*picture, ERefusal::laterHistoryFileAndTakeBack))
            throw korvo::CError(korvo::String::fromLatin1("the records of the backups cannot be rewritten"));
        m_real->removeBackup(picture);
    }
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override
    {
        if (refuses(*picture, ERefusal::folder) && !m_folderMoved) {
            std::string folder = testsupport::utf8(korvo::uriToNativePath(picture->getFolderURI().get(), false));
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            fs::rename(folder, folder + "_gone");
            m_folderMoved = true;
        }
        return m_real->getBackup(picture);
    }
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override
    {
        return m_real->getHistoryFile(picture);
    }
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI* folder) override
    {
        return m_real->getBackupFolder(folder);
    }
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI* source) override
    {
        if (refuses(*picture, ERefusal::backup))
            throw korvo::CError(korvo::String::fromLatin1("the disk is full"));
        return m_real->createBackup(picture, source);
    }
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override
    {
        const korvo::P<korvo::IURI> real = m_real->createHistoryFile(picture);
        const bool refused = refuses(*picture, ERefusal::historyFile)
            || (refuses(*picture, ERefusal::laterHistoryFileAndTakeBack) && m_placesGiven++ > 0);
        if (!refused)
            return real;
        return korvo::createRelativeURI(*korvo::makeURI(korvo::String::fromLatin1("missing/history.xml")),
                                        *real->getFolderURI());
    }
    korvo::P<korvo::IURI> getFolder() override { return m_real->getFolder(); }
    bool changeFolder(const korvo::IURI* folder, korvo::gui::IWindow* owner,
                      const lvx::DatabaseFolderKeeper& keepFolder) override
    {
        return m_real->changeFolder(folder, owner, keepFolder);
    }

private:
    bool refuses(const korvo::IURI& picture, ERefusal refusal) const
    {
        return m_refusal == refusal && testsupport::utf8(picture.getFileName()) == m_refused;
    }

    korvo::P<lvx::IImageHistoryDataBase> m_real;
    std::string m_refused;
    ERefusal m_refusal;
    bool m_folderMoved = false;
    // Places of the refused picture's history file given so far.
    int32_t m_placesGiven = 0;
};

TEST_F(MainWindowEditing, aPictureThatFailsInTheBatchIsNamedAndYesGoesOnWhileNoStops)
{
    // No stops the batch: the last box says so and counts what was changed.
    struct SCase {
        int32_t answer;
        bool lastChanged;
        std::string lastTitle;
        std::string lastText;
    };
    const std::string finished =
        "The optimization has finished.\n\nPictures changed and saved: 2 of 3. The others were left as they are.";
    const std::string stopped =
        "The optimization was stopped before all pictures were done.\n\nPictures changed and saved: 1 of 3";
    for (const SCase& c : {SCase{messageBoxAnswerYes, true, "Finished", finished},
                           SCase{messageBoxAnswerNo, false, "Stopped", stopped}}) {
        SCOPED_TRACE(c.answer == messageBoxAnswerYes ? "Yes" : "No");
        window = nullptr;
        // New pictures under the names of the row before: its backups go.
        database()->removeAll();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            writePicture(pictures() / name, 90, 120, 80);
        const std::string original = bytesOf(pictures() / "a.jpg");
        const korvo::P<lvx::CImageHistoryManager> before = tools()->historyManager;
        tools()->historyManager =
            korvo::adopt(new lvx::CImageHistoryManager(korvo::adopt(new CRefusingDatabase(database(), "b.jpg"))));
        open();
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, c.answer};
        window->dispatchCommand(lvx::commandOptimizeAll);
        tools()->historyManager = before;

        EXPECT_EQ(boxTitles(),
                  (std::vector<std::string>{"Really optimize all?", "Error during batch process", c.lastTitle}));
        ASSERT_EQ(messageBoxes->shown.size(), 3u);
        EXPECT_EQ(messageBoxes->shown[2].text.rfind(c.lastText, 0), 0u) << messageBoxes->shown[2].text;
        EXPECT_NE(messageBoxes->shown[1].text.find("'b.jpg'"), std::string::npos) << messageBoxes->shown[1].text;
        EXPECT_NE(messageBoxes->shown[1].text.find("Error saving the picture."), std::string::npos);
        EXPECT_NE(bytesOf(pictures() / "a.jpg"), original);
        EXPECT_EQ(bytesOf(pictures() / "b.jpg"), original);
        EXPECT_EQ(bytesOf(pictures() / "c.jpg") != original, c.lastChanged);
        EXPECT_TRUE(window->getFrame()->isEnabled());
        EXPECT_EQ(currentFileName(), "a.jpg");
    }
}

// Guards the fault of the batch's last box saying "the changes have been
// saved" when a file was refused or nothing was changed: it then counts the
// pictures changed, and keeps its words when every file went through.
TEST_F(MainWindowEditing, theBatchsLastBoxCountsThePicturesChangedUnlessEveryFileWentThrough)
{
    const std::string optimized = "The optimization has finished and the changes have been saved.\n\nIt is "
                                  "recommended that you review these changes. If you see something that you do "
                                  "not like simply click on \"Undo\" to restore the file to its unoptimized state.";
    const std::string undone = "The undo operation has finished and the changes have been saved.";
    enum class EBefore { nothing, optimizedAndSaved, optimizedAndSavedBackupUnreadable };
    const struct {
        const char* name;
        EBefore before;
        // The backup database refuses the picture's backup.
        bool saveRefused;
        int32_t command;
        std::string lastText;
    } cases[] = {
        {"optimize all", EBefore::nothing, false, lvx::commandOptimizeAll, optimized},
        {"optimize all, every save refused", EBefore::nothing, true, lvx::commandOptimizeAll,
         "The optimization has finished.\n\nPictures changed and saved: 0 of 1. The others were left as they are."},
        {"undo all", EBefore::optimizedAndSaved, false, lvx::commandUndoOptimizeAll, undone},
        {"undo all, nothing to undo", EBefore::nothing, false, lvx::commandUndoOptimizeAll,
         "The undo operation has finished.\n\nPictures changed: 0 of 1. The others were left as they are."},
        {"undo all, every undo refused", EBefore::optimizedAndSavedBackupUnreadable, false,
         lvx::commandUndoOptimizeAll,
         "The undo operation has finished.\n\nPictures changed: 0 of 1. The others were left as they are."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("counted");
        const korvo::P<lvx::CImageHistoryManager> real = tools()->historyManager;
        if (c.saveRefused)
            tools()->historyManager = korvo::adopt(
                new lvx::CImageHistoryManager(korvo::adopt(new CRefusingDatabase(database(), "a.jpg"))));
        ASSERT_TRUE(openAnewOn(folder));
        if (c.before != EBefore::nothing) {
            window->optimize();
            window->dispatchCommand(lvx::commandSave);
            ASSERT_FALSE(backupPathOf(folder / "a.jpg").empty());
            if (c.before == EBefore::optimizedAndSavedBackupUnreadable)
                testsupport::writeText(backupPathOf(folder / "a.jpg"), "not a picture");
        }
        const std::string before = bytesOf(folder / "a.jpg");
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
        window->dispatchCommand(c.command);
        tools()->historyManager = real;

        ASSERT_FALSE(messageBoxes->shown.empty());
        EXPECT_EQ(messageBoxes->shown.back().title, "Finished");
        EXPECT_EQ(messageBoxes->shown.back().text, c.lastText);
        const bool changed = c.lastText == optimized || c.lastText == undone;
        EXPECT_EQ(bytesOf(folder / "a.jpg") != before, changed);
    }
}

// Guards the fault of the batch's box showing the backup records' own
// English texts, which name their internal files ("The history file
// '.../history.xml' could not be written."), also when putting the backup
// back after the failure failed: it gives the language pack's text of a
// picture that could not be saved, and the picture stays as it was.
TEST_F(MainWindowEditing, aFailureOfTheBackupRecordsIsToldInTheLanguagePacksWords)
{
    const struct {
        const char* name;
        ERefusal refusal;
        const char* internalText;
    } cases[] = {
        {"no backup made", ERefusal::backup, "the disk is full"},
        {"no history file written", ERefusal::historyFile, "could not be written"},
        {"no history file written after the picture, and the backup not taken back",
         ERefusal::laterHistoryFileAndTakeBack, "cannot be rewritten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("refused");
        writePicture(folder / "b.jpg", 160, 120, 80);
        const std::string original = bytesOf(folder / "b.jpg");
        const korvo::P<lvx::CImageHistoryManager> before = tools()->historyManager;
        tools()->historyManager = korvo::adopt(
            new lvx::CImageHistoryManager(korvo::adopt(new CRefusingDatabase(database(), "b.jpg", c.refusal))));
        ASSERT_TRUE(openAnewOn(folder));
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
        window->dispatchCommand(lvx::commandOptimizeAll);
        tools()->historyManager = before;

        ASSERT_EQ(boxTitles(),
                  (std::vector<std::string>{"Really optimize all?", "Error during batch process", "Finished"}));
        const std::string& text = messageBoxes->shown[1].text;
        EXPECT_EQ(text.rfind("There was an error processing the file 'b.jpg':\n\nError saving the picture.", 0), 0u)
            << text;
        EXPECT_EQ(text.find(c.internalText), std::string::npos) << text;
        EXPECT_EQ(text.find(workFolder.path().string()), std::string::npos) << text;
        EXPECT_EQ(bytesOf(folder / "b.jpg"), original);
    }
}

// Guards the fault of whole pictures that libjpeg warns of stopping the
// batch (two bytes before a table: taken for no picture) or left alone as
// damaged (no end marker; a JFIF marker of a later revision).
TEST_F(MainWindowEditing, theBatchOptimizesWholePicturesThatLibjpegWarnsOf)
{
    std::map<std::string, std::string> before;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        before[name] = bytesOf(pictures() / name);
    const size_t tables = before["a.jpg"].find("\xFF\xDB");
    ASSERT_NE(tables, std::string::npos);
    before["a.jpg"].insert(tables, std::string("\0\0", 2));
    before["b.jpg"].resize(before["b.jpg"].size() - 2);
    // The revision after "JFIF\0" in the first segment.
    ASSERT_EQ(before["c.jpg"].compare(6, 5, std::string("JFIF\0", 5)), 0);
    before["c.jpg"][11] = 2;
    for (const auto& [name, bytes] : before)
        testsupport::writeText((pictures() / name).string(), bytes);
    open();
    messageBoxes->answers = {messageBoxAnswerYes};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Finished"}));
    EXPECT_EQ(messageBoxes->shown.back().text.find("damaged"), std::string::npos) << messageBoxes->shown.back().text;
    for (const auto& [name, bytes] : before)
        EXPECT_NE(bytesOf(pictures() / name), bytes) << name;
}

// Guards the fault of the batch saving a cut JPEG as a whole picture, its
// missing part grey for good (the original only in the backup): a damaged
// picture is left as it is and named in the last box, whether the batch
// finishes or is stopped.
TEST_F(MainWindowEditing, theBatchLeavesDamagedPicturesUnsavedAndNamesThemInItsLastBox)
{
    // Detail throughout, so that the scan data fills most of the file.
    const fs::path detailed = workFolder.path() / "detailed.jpg";
    writePicture(detailed, 160, 120,
                 [](int32_t x, int32_t y) { return uint32_t(x * 7919 + y * 104729) * 2654435761u >> 8; });
    const std::string whole = bytesOf(detailed);
    struct SCase {
        const char* name;
        // c.jpg: a picture cut short, or a file that does not load (No stops).
        bool lastLoads;
        std::string lastTitle;
        std::string damagedNames;
    };
    const SCase cases[] = {
        {"finished", true, "Finished", "\nb.jpg\nc.jpg"},
        {"stopped", false, "Stopped", "\nb.jpg"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = nullptr;
        // New pictures under the names of the row before: its backups go.
        database()->removeAll();
        writePicture(pictures() / "a.jpg", 40, 120, 80);
        testsupport::writeText((pictures() / "b.jpg").string(), whole.substr(0, whole.size() * 2 / 3));
        testsupport::writeText((pictures() / "c.jpg").string(),
                               c.lastLoads ? whole.substr(0, whole.size() / 2) : std::string("not a picture"));
        std::map<std::string, std::string> before;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            before[name] = bytesOf(pictures() / name);
        open();
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerNo};
        window->dispatchCommand(lvx::commandOptimizeAll);

        ASSERT_FALSE(messageBoxes->shown.empty());
        const auto& last = messageBoxes->shown.back();
        EXPECT_EQ(last.title, c.lastTitle);
        const std::string note = "These pictures are damaged (parts of them may be missing) and were left as "
                                 "they are:"
            + c.damagedNames;
        EXPECT_EQ(last.text.size() >= note.size() ? last.text.substr(last.text.size() - note.size()) : last.text,
                  note);
        EXPECT_NE(bytesOf(pictures() / "a.jpg"), before["a.jpg"]);
        for (const char* name : {"b.jpg", "c.jpg"}) {
            EXPECT_EQ(bytesOf(pictures() / name), before[name]) << name;
            EXPECT_EQ(database()->getBackup(fileURI(pictures() / name).get()), nullptr) << name;
        }
    }
}

// Guards the fault of a picture that does not load giving a box of its own,
// without its name and without a way to stop the batch.
TEST_F(MainWindowEditing, aPictureThatDoesNotLoadInTheBatchIsNamedAndNoStops)
{
    for (const char* name : {"a.jpg", "c.jpg"})
        writePicture(pictures() / name, 90, 120, 80);
    testsupport::writeText((pictures() / "b.jpg").string(), "not a picture");
    const std::string original = bytesOf(pictures() / "c.jpg");
    open();
    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerNo};
    window->dispatchCommand(lvx::commandOptimizeAll);

    EXPECT_EQ(boxTitles(),
              (std::vector<std::string>{"Really optimize all?", "Error during batch process", "Stopped"}));
    ASSERT_EQ(messageBoxes->shown.size(), 3u);
    EXPECT_NE(messageBoxes->shown[1].text.find("'b.jpg'"), std::string::npos) << messageBoxes->shown[1].text;
    EXPECT_NE(bytesOf(pictures() / "a.jpg"), original);
    EXPECT_EQ(bytesOf(pictures() / "b.jpg"), "not a picture");
    EXPECT_EQ(bytesOf(pictures() / "c.jpg"), original);
    EXPECT_TRUE(window->getFrame()->isEnabled());
    EXPECT_EQ(currentFileName(), "a.jpg");
}

// The bytes of the JPEG with the size its frame header claims set to
// 60000 x 60000 pixels, which its few bytes cannot fill.
std::string withHugeClaimedSize(std::string jpeg)
{
    const size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 9 > jpeg.size()) {
        ADD_FAILURE() << "no frame header";
        return jpeg;
    }
    // Height, then width, big-endian, after the length and the precision.
    for (const size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = static_cast<char>(60000 >> 8);
        jpeg[at + 1] = static_cast<char>(60000 & 0xFF);
    }
    return jpeg;
}

// Guards the fault of "Undo all" asking "Error during batch process" about
// each file of the folder that does not load, though it had nothing to undo
// there: only pictures with a backup or a history entry are its business,
// and a failure of one of those is still asked about.
TEST_F(MainWindowEditing, undoAllPassesOverUnreadableFilesItHasNothingToUndoFor)
{
    writePicture(workFolder.path() / "whole.jpg", 90, 120, 80);
    const std::string whole = bytesOf(workFolder.path() / "whole.jpg");
    const std::vector<std::string> asksNothing{"Really undo optimization?", "Finished"};
    const struct {
        const char* name;
        std::string bytes;
        // Optimized and saved before its bytes are written over.
        bool edited;
        std::vector<std::string> titles;
    } cases[] = {
        {"an empty file", "", false, asksNothing},
        {"a text file", "not a picture", false, asksNothing},
        {"a JPEG claiming a huge size", withHugeClaimedSize(whole), false, asksNothing},
        {"a picture with a history entry but no backup that no longer loads",
         "not a picture",
         true,
         {"Really undo optimization?", "Error during batch process", "Finished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("undo");
        const std::string original = bytesOf(folder / "a.jpg");
        if (c.edited)
            writePicture(folder / "x.jpg", 160, 120, 80);
        else
            testsupport::writeText((folder / "x.jpg").string(), c.bytes);
        ASSERT_TRUE(openAnewOn(folder));
        window->optimize();
        window->dispatchCommand(lvx::commandSave);
        ASSERT_NE(bytesOf(folder / "a.jpg"), original);
        if (c.edited) {
            ASSERT_TRUE(optimizeAndSave(folder / "x.jpg"));
            // With its backup, the untouched file would be put back.
            ASSERT_TRUE(fs::remove(backupPathOf(folder / "x.jpg")));
            testsupport::writeText((folder / "x.jpg").string(), c.bytes);
        }
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
        window->dispatchCommand(lvx::commandUndoOptimizeAll);

        EXPECT_EQ(boxTitles(), c.titles);
        if (c.edited) {
            ASSERT_EQ(messageBoxes->shown.size(), 3u);
            EXPECT_NE(messageBoxes->shown[1].text.find("'x.jpg'"), std::string::npos) << messageBoxes->shown[1].text;
        }
        EXPECT_EQ(bytesOf(folder / "a.jpg"), original);
        EXPECT_EQ(bytesOf(folder / "x.jpg"), c.bytes);
        EXPECT_TRUE(window->getFrame()->isEnabled());
    }
}

// Guards the fault of "Undo all" on a picture whose history entry outlived
// its backup showing an internal error text: the user is told in the
// language pack's words that the original is gone, and the file and its
// history entry stay as they are.
TEST_F(MainWindowEditing, undoAllSaysPlainlyThatAPictureWithoutItsBackupCannotBeRestored)
{
    const struct {
        const char* name;
        bool backupLost;
        std::vector<std::string> titles;
    } cases[] = {
        {"a picture with its backup", false, {"Really undo optimization?", "Finished"}},
        {"a picture whose backup is lost",
         true,
         {"Really undo optimization?", "Error during batch process", "Finished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("lost");
        writePicture(folder / "x.jpg", 160, 120, 80);
        const std::string original = bytesOf(folder / "x.jpg");
        ASSERT_TRUE(openAnewOn(folder));
        ASSERT_TRUE(optimizeAndSave(folder / "x.jpg"));
        const korvo::P<korvo::IURI> picture = fileURI(folder / "x.jpg");
        const korvo::P<korvo::IURI> backup = database()->getBackup(picture.get());
        ASSERT_NE(backup, nullptr);
        if (c.backupLost)
            fs::remove(testsupport::utf8(korvo::uriToNativePath(backup.get(), false)));
        const std::string optimized = bytesOf(folder / "x.jpg");
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
        window->dispatchCommand(lvx::commandUndoOptimizeAll);

        EXPECT_EQ(boxTitles(), c.titles);
        if (c.backupLost) {
            ASSERT_EQ(messageBoxes->shown.size(), 3u);
            EXPECT_NE(messageBoxes->shown[1].text.find("The original of the file 'x.jpg' is not in the backup "
                                                       "database, so it cannot be restored."),
                      std::string::npos)
                << messageBoxes->shown[1].text;
            EXPECT_EQ(messageBoxes->shown[1].text.find("Internal error"), std::string::npos);
            EXPECT_EQ(bytesOf(folder / "x.jpg"), optimized);
            EXPECT_TRUE(tools()->historyManager->hasUndoRecord(*picture));
        } else {
            EXPECT_EQ(bytesOf(folder / "x.jpg"), original);
            EXPECT_FALSE(tools()->historyManager->hasUndoRecord(*picture));
        }
        EXPECT_TRUE(window->getFrame()->isEnabled());
    }
}

// Guards the fault of Save on a picture whose folder went away showing an
// English file error naming an internal file of the backup records: the
// "Folder not available" box says why, and the edited picture stays.
TEST_F(MainWindowEditing, savingAPictureWhoseFolderWentAwaySaysTheFolderIsNotAvailable)
{
    const struct {
        const char* name;
        bool folderGone;
        std::vector<std::string> titles;
    } cases[] = {
        {"a picture in its folder", false, {}},
        {"a picture whose folder went away", true, {"Folder not available"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("saved");
        ASSERT_TRUE(openAnewOn(folder));
        window->rotateRight();
        if (c.folderGone)
            fs::rename(folder, folder.string() + "_gone");
        messageBoxes->shown.clear();
        app->reportedErrors = 0;
        window->dispatchCommand(lvx::commandSave);

        EXPECT_EQ(boxTitles(), c.titles);
        if (c.folderGone && messageBoxes->shown.size() == 1) {
            EXPECT_NE(messageBoxes->shown[0].text.find(folder.string()), std::string::npos)
                << messageBoxes->shown[0].text;
        }
        EXPECT_EQ(app->reportedErrors, 0);
        EXPECT_EQ(currentFileName(), "a.jpg");
        EXPECT_EQ(window->getImageProcessor()->getHistory()->isModified(), c.folderGone);
    }
}

// Guards the fault of Undo, then Save, of a picture whose backup was
// deleted by hand showing "Internal error: creating backups from modified
// images is not allowed!": the undo says in the language pack's words that
// the backup is missing and changes nothing, so there is nothing to save,
// and the file and its history entry stay as they are.
TEST_F(MainWindowEditing, savingAnUndoneEditWhoseBackupIsLostSaysTheOriginalIsGone)
{
    const struct {
        const char* name;
        bool backupLost;
    } cases[] = {
        {"a picture with its backup", false},
        {"a picture whose backup was deleted", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("undone");
        const std::string original = bytesOf(folder / "a.jpg");
        ASSERT_TRUE(openAnewOn(folder));
        window->optimize();
        window->dispatchCommand(lvx::commandSave);
        const std::string optimized = bytesOf(folder / "a.jpg");
        ASSERT_NE(optimized, original);
        if (c.backupLost) {
            ASSERT_TRUE(fs::remove(backupPathOf(folder / "a.jpg")));
        }
        ASSERT_TRUE(openAnewOn(folder));
        messageBoxes->shown.clear();
        app->reportedErrors = 0;
        window->dispatchCommand(lvx::commandUndo);
        window->dispatchCommand(lvx::commandSave);

        EXPECT_EQ(boxTitles(), std::vector<std::string>{});
        EXPECT_EQ(app->reportedErrors, c.backupLost ? 1 : 0);
        const korvo::P<korvo::IURI> picture = fileURI(folder / "a.jpg");
        if (c.backupLost) {
            ASSERT_FALSE(app->loggedExceptions.empty());
            EXPECT_EQ(app->loggedExceptions.back().description,
                      "The untouched picture cannot be read again: the backup of '" + (folder / "a.jpg").string()
                          + "' is missing from the backup database.");
            EXPECT_FALSE(window->getImageProcessor()->getHistory()->isModified());
            EXPECT_EQ(bytesOf(folder / "a.jpg"), optimized);
            EXPECT_TRUE(tools()->historyManager->hasUndoRecord(*picture));
        } else {
            EXPECT_EQ(bytesOf(folder / "a.jpg"), original);
            EXPECT_FALSE(tools()->historyManager->hasUndoRecord(*picture));
        }
        EXPECT_EQ(currentFileName(), "a.jpg");
    }
}

// Guards the fault of a batch whose folder went away while it ran: it went
// on file by file, each failing in a box of its own (optimize all) or passed
// over as having nothing to undo (undo all), and ended as if all was done.
// The "Folder not available" box says why it stops, and the files done
// before stay done.
TEST_F(MainWindowEditing, aBatchWhoseFolderGoesAwaySaysTheFolderIsNotAvailableAndStops)
{
    const std::string optimizeStopped =
        "The optimization was stopped before all pictures were done.\n\nPictures changed and saved: 1 of 3";
    const struct {
        const char* name;
        int32_t command;
        // Else between the first picture and the second.
        bool whileTheSecondLoads;
        std::vector<std::string> titles;
        std::string stoppedText;
    } cases[] = {
        {"optimize all",
         lvx::commandOptimizeAll,
         false,
         {"Really optimize all?", "Folder not available", "Stopped"},
         optimizeStopped},
        {"undo all",
         lvx::commandUndoOptimizeAll,
         false,
         {"Really undo optimization?", "Folder not available", "Stopped"},
         "The undo operation was stopped before all pictures were done.\n\nPictures changed and saved: 1 of 3"},
        {"optimize all, the folder going while a picture loads",
         lvx::commandOptimizeAll,
         true,
         {"Really optimize all?", "Folder not available", "Stopped"},
         optimizeStopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("batch");
        writePicture(folder / "b.jpg", 160, 120, 80);
        writePicture(folder / "c.jpg", 220, 120, 80);
        ASSERT_TRUE(openAnewOn(folder));
        if (c.command == lvx::commandUndoOptimizeAll) {
            messageBoxes->shown.clear();
            messageBoxes->answers = {messageBoxAnswerYes};
            window->dispatchCommand(lvx::commandOptimizeAll);
            ASSERT_EQ(boxTitles(), (std::vector<std::string>{"Really optimize all?", "Finished"}));
        }
        std::map<std::string, std::string> before;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            before[name] = bytesOf(folder / name);
        const fs::path gone = folder.string() + "_gone";
        const korvo::P<lvx::CImageHistoryManager> histories = tools()->historyManager;
        if (c.whileTheSecondLoads)
            tools()->historyManager = korvo::adopt(new lvx::CImageHistoryManager(
                korvo::adopt(new CRefusingDatabase(database(), "b.jpg", ERefusal::folder))));
        else
            // Runs in the batch's first pass of the loop, after the first picture.
            korvo::requireSystem()->postAction(testsupport::action([&] { fs::rename(folder, gone); }));
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes, messageBoxAnswerYes};
        app->reportedErrors = 0;
        window->dispatchCommand(c.command);
        tools()->historyManager = histories;

        EXPECT_EQ(boxTitles(), c.titles);
        if (messageBoxes->shown.size() == 3) {
            EXPECT_NE(messageBoxes->shown[1].text.find(folder.string()), std::string::npos)
                << messageBoxes->shown[1].text;
            EXPECT_EQ(messageBoxes->shown[2].text, c.stoppedText);
        }
        EXPECT_EQ(app->reportedErrors, 0);
        EXPECT_NE(bytesOf(gone / "a.jpg"), before["a.jpg"]);
        EXPECT_EQ(bytesOf(gone / "b.jpg"), before["b.jpg"]);
        EXPECT_EQ(bytesOf(gone / "c.jpg"), before["c.jpg"]);
        EXPECT_TRUE(window->getFrame()->isEnabled());
    }
}

// Guards the fault of "Undo all" on a backed-up picture it could not undo
// step by step: an emptied file asked "Error loading the image..." and
// a history file that did not read was passed over without a word, the
// backup left unused both times. The backup is the untouched file, so
// undoing all puts it in place, with no need to read the file or the
// history.
TEST_F(MainWindowEditing, undoAllPutsBackTheBackupOfAPictureWithoutStepsToUndo)
{
    enum class EDamage { emptied, notAPicture, historyCorrupt, historyGone };
    const struct {
        const char* name;
        EDamage damage;
    } cases[] = {
        {"a backed-up picture emptied on disk", EDamage::emptied},
        {"a backed-up picture that no longer loads", EDamage::notAPicture},
        {"a backed-up picture whose history file is corrupt", EDamage::historyCorrupt},
        {"a backed-up picture whose history file is gone", EDamage::historyGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = newFolderWithPicture("restore");
        writePicture(folder / "x.jpg", 160, 120, 80);
        const std::string original = bytesOf(folder / "x.jpg");
        ASSERT_TRUE(openAnewOn(folder));
        ASSERT_TRUE(optimizeAndSave(folder / "x.jpg"));
        const korvo::P<korvo::IURI> picture = fileURI(folder / "x.jpg");
        const korvo::P<korvo::IURI> historyFile = database()->getHistoryFile(picture.get());
        ASSERT_NE(historyFile, nullptr);
        const std::string historyPath = testsupport::utf8(korvo::uriToNativePath(historyFile.get(), false));
        ASSERT_FALSE(backupPathOf(folder / "x.jpg").empty());
        if (c.damage == EDamage::emptied) {
            testsupport::writeText((folder / "x.jpg").string(), "");
        } else if (c.damage == EDamage::notAPicture) {
            testsupport::writeText((folder / "x.jpg").string(), "not a picture");
        } else if (c.damage == EDamage::historyCorrupt) {
            testsupport::writeText(historyPath, "<lvxhistoryfile version=\"1\"><images><image filen");
        } else {
            ASSERT_TRUE(fs::remove(historyPath));
        }
        messageBoxes->shown.clear();
        messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerYes};
        app->reportedErrors = 0;
        window->dispatchCommand(lvx::commandUndoOptimizeAll);

        EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Really undo optimization?", "Finished"}));
        EXPECT_EQ(app->reportedErrors, 0);
        EXPECT_EQ(bytesOf(folder / "x.jpg"), original);
        EXPECT_TRUE(backupPathOf(folder / "x.jpg").empty());
        EXPECT_FALSE(tools()->historyManager->hasUndoRecord(*picture));
        EXPECT_TRUE(window->getFrame()->isEnabled());
    }
}

// A small file system of its own, made read-only once filled: a read-only
// medium. Mounting needs the right to (root in the tests' machines); without
// it the tests that need one skip.
class CReadOnlyMedium {
public:
    explicit CReadOnlyMedium(fs::path folder) : m_folder(std::move(folder))
    {
        fs::create_directories(m_folder);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~CReadOnlyMedium()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    CReadOnlyMedium(const CReadOnlyMedium&) = delete;
    CReadOnlyMedium& operator=(const CReadOnlyMedium&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly() const
    {
        return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
    }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

TEST_F(MainWindowEditing, savingOnAReadOnlyMediumAsksAndNoOrCancelWriteNothing)
{
    const fs::path medium = workFolder.path() / "medium";
    CReadOnlyMedium readOnly(medium);
    if (!readOnly.mounted())
        GTEST_SKIP() << "no right to mount a file system here";
    writePicture(medium / "photo.jpg", 70, 120, 80);
    ASSERT_TRUE(readOnly.makeReadOnly());
    const std::string original = bytesOf(medium / "photo.jpg");
    openWindowOn(medium);
    ASSERT_TRUE(waitForPicture("photo.jpg"));
    EXPECT_TRUE(window->isOnReadOnlyMedium());

    struct SCase {
        int32_t answer;
        bool cancelled;
    };
    for (const SCase& c : {SCase{messageBoxAnswerNo, false}, SCase{korvo::gui::messageBoxAnswerCancel, true}}) {
        window->optimize();
        messageBoxes->shown.clear();
        messageBoxes->answers = {c.answer};
        bool cancelled = !c.cancelled;
        window->save(&cancelled);
        EXPECT_EQ(cancelled, c.cancelled);
        ASSERT_EQ(boxTitles(), std::vector<std::string>{"Cannot save"});
        EXPECT_EQ(
            messageBoxes->shown[0].text.rfind("The file 'photo.jpg' cannot be saved because it is on a read-only "
                                              "medium.",
                                              0),
            0u)
            << messageBoxes->shown[0].text;
        EXPECT_EQ(bytesOf(medium / "photo.jpg"), original);
        EXPECT_TRUE(window->getImageProcessor()->getHistory()->isModified());
    }

    // Cancel in the batch's question stops the batch at its first picture.
    messageBoxes->shown.clear();
    messageBoxes->answers = {messageBoxAnswerYes, messageBoxAnswerNo, korvo::gui::messageBoxAnswerCancel};
    window->dispatchCommand(lvx::commandOptimizeAll);
    EXPECT_EQ(boxTitles(),
              (std::vector<std::string>{"Really optimize all?", "Save changes?", "Cannot save", "Stopped"}));
    EXPECT_EQ(messageBoxes->shown.back().text,
              "The optimization was stopped before all pictures were done.\n\nPictures changed and saved: 0 of 1");
    EXPECT_EQ(bytesOf(medium / "photo.jpg"), original);
}

// Holds the program's single-instance lock from another process.
class COtherInstance {
public:
    COtherInstance()
    {
        const std::optional<std::string> lock = winapi::namedObjectPath(lvx::singleInstanceName, ".lock");
        if (!lock)
            throw std::runtime_error("no place for the lock");
        const std::string command = "exec flock --no-fork -x '" + *lock + "' sleep 60";
        char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                        nullptr};
        if (posix_spawn(&m_child, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start flock");
    }
    ~COtherInstance()
    {
        kill(m_child, SIGTERM);
        int status = 0;
        waitpid(m_child, &status, 0);
    }
    COtherInstance(const COtherInstance&) = delete;
    COtherInstance& operator=(const COtherInstance&) = delete;

private:
    pid_t m_child = 0;
};

TEST_F(MainWindowEditing, anotherRunningInstanceBlocksTheDatabaseCommandsButTheOwnDoesNot)
{
    // The instances of a runtime folder of its own: a program the user runs
    // on this machine is none of them.
    const testsupport::TemporaryFolder runtimeFolder;
    const testsupport::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", runtimeFolder.path().string()};
    open();
    const korvo::P<korvo::IURI> folder = database()->getFolder();
    {
        COtherInstance other;
        ASSERT_TRUE(displaytest::pumpUntil([] { return lvx::anotherInstanceRuns(); }));
        window->dispatchCommand(lvx::commandChangeDatabaseFolder);
        window->dispatchCommand(lvx::commandDefaultDatabaseFolder);
        EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Error", "Error"}));
        EXPECT_EQ(messageBoxes->shown[0].text,
                  "The database folder can't currently be changed. Another lumivex is running.");
        EXPECT_TRUE(database()->getFolder()->getText().equals(folder->getText()));
    }
    ASSERT_TRUE(displaytest::pumpUntil([] { return !lvx::anotherInstanceRuns(); }));
    ASSERT_EQ(lvx::createInstanceMutex(), lvx::EInstanceMutexResult::first);
    EXPECT_FALSE(lvx::anotherInstanceRuns());
    lvx::closeInstanceMutex();
}

}
}
