// The main window on the display with the shipped skin, browsing real
// folders: the list of a folder, the current picture, next and previous,
// the save question, drops, refresh, the start folder and picture, the
// frame's placement and the help topic of the tool mode.
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/thumbnails/GatedImageTools.h"

#include "korvo/Cast.h"
#include "korvo/gui/menu/MenuItem.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "support/ScopedEnvironment.h"

#include <fstream>
#include <map>

namespace mainwindowtest {
namespace {

using korvo::gui::messageBoxAnswerCancel;
using korvo::gui::messageBoxAnswerNo;

// A folder tree that selects what it is told, or refuses or fails.
class CFakeFolderTree : public korvo::CObject, public lvx::IFolderTreeController {
public:
    // The tree holds the head of the callback list itself, so records still on it are cleared when
    // the tree goes.
    ~CFakeFolderTree() override { korvo::clearCallbacks(m_callbacks); }
    void refresh() override { ++refreshes; }
    korvo::P<korvo::IURI> getSelectedURI(bool) override { return selected; }
    // It has three outcomes: a throw, a refusal by false, or a stored selection. The first two
    // return before the assignment, so the earlier selection survives them. The callbacks are not
    // run here, so the window learns the outcome from the return value or the exception alone.
    bool selectURI(const korvo::IURI* uri) override
    {
        if (failSelecting)
            throw korvo::CError(korvo::String::fromLatin1("the disk went away"));
        if (refuseSelecting)
            return false;
        // The tree keeps a clone, so the caller's URI may go away afterwards. A null URI clears
        // the selection and still counts as a success.
        selected = uri ? uri->clone() : nullptr;
        return true;
    }
    // It returns a reference to the head pointer, so a caller can put a record on the list or take
    // one off.
    korvo::CCallbackRecord*& getSelectionCallbacks() override { return m_callbacks; }

    korvo::P<korvo::IURI> selected;
    bool refuseSelecting = false;
    bool failSelecting = false;
    int32_t refreshes = 0;

private:
    korvo::CCallbackRecord* m_callbacks = nullptr;
};

class MainWindowBrowsing : public MainWindowTest {
protected:
    // Five entries, of which three are pictures. c.JPG has its ending in capitals and must be
    // listed too; notes.txt and the folder sub must be left out.
    MainWindowBrowsing()
    {
        writePicture(pictures() / "b.jpg", 40);
        writePicture(pictures() / "A.jpg", 120);
        writePicture(pictures() / "c.JPG", 200);
        std::ofstream(pictures() / "notes.txt") << "not a picture";
        fs::create_directories(pictures() / "sub");
    }

    lvx::SMainWindowParts partsWithTree()
    {
        lvx::SMainWindowParts parts;
        // The window gets the fixture's own tree instead of making one. The test can thus set its
        // flags and read its selection, and a window opened later in the same test gets the same
        // tree again.
        parts.createFolderTree = [this](korvo::gui::IWindow*) { return korvo::P<lvx::IFolderTreeController>(tree); };
        return parts;
    }

    void openOnPictures()
    {
        // The stored folder has to be in place before openWindow(), because the window looks for
        // its start folder while it opens.
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
        openWindow(nullptr, partsWithTree());
    }

    korvo::P<CFakeFolderTree> tree = korvo::adopt(new CFakeFolderTree);
};

TEST_F(MainWindowBrowsing, listsThePicturesOfTheStoredFolderSortedAndMakesTheFirstCurrent)
{
    openOnPictures();
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.jpg", "b.jpg", "c.JPG"}));
    ASSERT_TRUE(waitForPicture("A.jpg"));
    EXPECT_NE(window->getImageProcessor(), nullptr);
    EXPECT_EQ(window->getFileList()->getSelectedIndex(), 0);
    // An assertion rather than an expectation, since the next line goes through the pointer.
    ASSERT_NE(tree->selected, nullptr);
    EXPECT_TRUE(tree->selected->getText().equals(folderURI(pictures())->getText()));
    EXPECT_EQ(app->userStrings["lastFolder"], testsupport::utf8(folderURI(pictures())->getText()));
    // The thumbnails arrive on the timer.
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        // A row without an image ends the round with false, and the pumping goes on until all
        // three rows have one.
        for (int32_t row = 0; row < 3; ++row)
            if (!window->getFileList()->getItemImage(row))
                return false;
        return true;
    }));
}

// Guards the fault of a thumbnail that kept showing the old picture after
// another program put a new one in its file while the folder was shown:
// the file made current is read for its thumbnail again once its stamp is
// not the one it had when its thumbnail was read.
TEST_F(MainWindowBrowsing, aPictureWhoseFileChangedSinceItsThumbnailGetsANewOneWhenShown)
{
    // The lambda looks at the fixture's window at the time of each call, so it also serves the
    // window that the second case opens.
    const auto allThumbnails = [&] {
        for (int32_t row = 0; row < 3; ++row)
            if (!window->getFileList()->getItemImage(row))
                return false;
        return true;
    };
    // Upright, where the old picture lies: so is its thumbnail.
    const fs::path upright = workFolder.path() / "upright.jpg";
    // The old thumbnail is wider than high and the new one must be higher than wide, so the shape
    // alone tells which picture a thumbnail was made from.
    writePicture(upright, 160, 48, 64);
    const struct {
        const char* name;
        bool renamed;
    } cases[] = {
        {"another picture copied over", false},
        {"another picture renamed over", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the upright picture in b.jpg. The window is closed and the old
        // picture written back, so that each case starts with a thumbnail of the old one.
        window = nullptr;
        writePicture(pictures() / "b.jpg", 40);
        openOnPictures();
        ASSERT_TRUE(waitForPicture("A.jpg"));
        ASSERT_TRUE(displaytest::pumpUntil(allThumbnails));
        // Row 1 is b.jpg in the sorted list A.jpg, b.jpg, c.JPG.
        const korvo::P<korvo::gui::IImage> old = window->getFileList()->getItemImage(1);
        // This checks the starting point: if the old thumbnail were already upright, the check at
        // the end would prove nothing.
        ASSERT_GT(old->getSize().width, old->getSize().height);
        if (c.renamed) {
            // The copy is made beside the target so that the rename stays inside one folder. The
            // rename then puts another file in the place of b.jpg instead of writing into the old
            // one.
            fs::copy_file(upright, pictures() / "b.new");
            fs::rename(pictures() / "b.new", pictures() / "b.jpg");
        } else {
            // Without overwrite_existing, copy_file would throw because b.jpg is there already.
            fs::copy_file(upright, pictures() / "b.jpg", fs::copy_options::overwrite_existing);
        }
        // Stepping from A.jpg makes b.jpg the current file, and that is what has its thumbnail
        // read again.
        window->selectNextFile();
        ASSERT_TRUE(waitForPicture("b.jpg"));

        // The picture may be shown before its new thumbnail is ready, so the row is polled. A row
        // with no image for the moment counts as not yet done.
        EXPECT_TRUE(displaytest::pumpUntil([&] {
            const korvo::P<korvo::gui::IImage> shown = window->getFileList()->getItemImage(1);
            return shown && shown->getSize().height > shown->getSize().width;
        })) << "the old picture's thumbnail stays";
    }
}

TEST_F(MainWindowBrowsing, nextAndPreviousWrapAroundTheList)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    window->selectNextFile();
    ASSERT_TRUE(waitForPicture("b.jpg"));
    // Two steps back with no pumping between them: the second has to start from where the first
    // one went. From row 1 they lead to row 0 and then round to row 2, c.JPG.
    window->selectPreviousFile();
    window->selectPreviousFile();
    ASSERT_TRUE(waitForPicture("c.JPG"));
    window->selectNextFile();
    EXPECT_TRUE(waitForPicture("A.jpg"));
    EXPECT_EQ(window->getFileList()->getSelectedIndex(), 0);
}

TEST_F(MainWindowBrowsing, theSamePictureOrFolderAgainChangesNothing)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    // Holding the processor keeps the object alive, so a new one could not get the same address
    // and pass the comparison below.
    const korvo::P<lvx::CImageProcessor> processor = window->getImageProcessor();
    EXPECT_TRUE(window->setCurrFileURI(false, fileURI(pictures() / "A.jpg").get()));
    EXPECT_TRUE(window->setCurrFolderURI(folderURI(pictures()).get()));
    // Work that the two calls may have put off gets its chance to run before the processor is
    // compared.
    displaytest::pumpPending();
    EXPECT_EQ(window->getImageProcessor(), processor);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(MainWindowBrowsing, aFolderOfOnlyOtherFilesListsNothingAndHasNoPicture)
{
    const fs::path other = workFolder.path() / "other";
    fs::create_directories(other / "deeper");
    std::ofstream(other / "readme.txt") << "text";
    // The only picture lies one level down, so a listing that went into subfolders would show it.
    writePicture(other / "deeper" / "hidden.jpg");
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    EXPECT_TRUE(window->setCurrFolderURI(folderURI(other).get()));
    displaytest::pumpPending();
    EXPECT_TRUE(listedNames().empty());
    // Leaving the folder must clear the whole state: no rows, no selected row (-1), no current
    // file, and no processor left over from A.jpg.
    EXPECT_EQ(window->getFileList()->getSelectedIndex(), -1);
    EXPECT_EQ(window->getCurrFileURI(), nullptr);
    EXPECT_EQ(window->getImageProcessor(), nullptr);
}

TEST_F(MainWindowBrowsing, cancellingTheSaveQuestionKeepsThePictureAndPutsTheSelectionBack)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    // The picture must have unsaved changes, else leaving it would raise no question.
    window->optimize();
    // The answer is laid ready before the selection moves, since the question comes up while the
    // messages are pumped.
    messageBoxes->answers = {messageBoxAnswerCancel};
    window->getFileList()->setSelectedIndex(2);
    // The result is not looked at here: if the question never comes, the count below fails. The
    // second pumping lets the window put the selection back from row 2 to row 0.
    displaytest::pumpUntil([&] { return !messageBoxes->shown.empty(); });
    displaytest::pumpPending();
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(messageBoxes->shown[0].title, "Save changes?");
    EXPECT_EQ(currentFileName(), "A.jpg");
    EXPECT_EQ(window->getFileList()->getSelectedIndex(), 0);

    // No: the picture changes without saving, and the file stays as it was.
    const auto before = fs::file_size(pictures() / "A.jpg");
    messageBoxes->answers = {messageBoxAnswerNo};
    window->selectNextFile();
    EXPECT_TRUE(waitForPicture("b.jpg"));
    // The recorded boxes add up over the test: the cancelled question and this one make two.
    EXPECT_EQ(messageBoxes->shown.size(), 2u);
    EXPECT_EQ(fs::file_size(pictures() / "A.jpg"), before);
}

TEST_F(MainWindowBrowsing, aDropOpensTheFirstPictureAndATextFileAloneIsRefused)
{
    const fs::path elsewhere = workFolder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    writePicture(elsewhere / "dropped.jpg");
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));

    // The event is built by hand and passed straight to the window, so no real drag over the
    // screen is needed.
    const auto drop = [&](std::vector<fs::path> files) {
        const korvo::P<korvo::gui::CFileDropEvent> event =
            korvo::adopt(new korvo::gui::CFileDropEvent(window->getFrame().get(), {10, 10}, nullptr));
        for (const fs::path& file : files)
            event->addURI(fileURI(file).get());
        window->filesDropped(event.get());
    };
    // The text file comes first and must be passed over. The picture lies in another folder, so
    // the window has to change its folder as well.
    drop({pictures() / "notes.txt", elsewhere / "dropped.jpg"});
    EXPECT_TRUE(waitForPicture("dropped.jpg"));
    EXPECT_TRUE(window->getCurrFolderURI()->getText().equals(folderURI(elsewhere)->getText()));
    // A file that is not supported raises no message as long as a picture came with it.
    EXPECT_TRUE(messageBoxes->shown.empty());

    drop({pictures() / "notes.txt"});
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(messageBoxes->shown[0].title, "Unsupported file format");
    EXPECT_EQ(messageBoxes->shown[0].text, "The format of the selected file is not supported.");
    EXPECT_EQ(currentFileName(), "dropped.jpg");
}

TEST_F(MainWindowBrowsing, refreshKeepsThePictureWhileItIsThereElseTakesTheFirst)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    window->selectNextFile();
    ASSERT_TRUE(waitForPicture("b.jpg"));
    const korvo::P<lvx::CImageProcessor> processor = window->getImageProcessor();
    // d.jpg sorts behind b.jpg, so the current picture keeps row 1 while the list grows from three
    // names to four.
    writePicture(pictures() / "d.jpg");
    window->dispatchCommand(lvx::commandRefresh);
    displaytest::pumpPending();
    EXPECT_EQ(tree->refreshes, 1);
    EXPECT_EQ(listedNames().size(), 4u);
    EXPECT_EQ(window->getFileList()->getSelectedIndex(), 1);
    // The same processor shows that the refresh did not load the picture again, which would have
    // lost changes made to it.
    EXPECT_EQ(window->getImageProcessor(), processor);

    // Now the current file itself is gone, and the window has to fall back to row 0.
    fs::remove(pictures() / "b.jpg");
    window->dispatchCommand(lvx::commandRefresh);
    EXPECT_TRUE(waitForPicture("A.jpg"));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.jpg", "c.JPG", "d.jpg"}));
}

TEST_F(MainWindowBrowsing, aThumbnailThatArrivesAfterItsFolderWasLeftIsDropped)
{
    const fs::path other = workFolder.path() / "other";
    fs::create_directories(other);
    writePicture(other / "x.jpg");
    writePicture(other / "y.jpg");
    // The gate is shared by the test and by the image tools that the loader makes, so the test can
    // hold each read and let it go.
    const auto gate = std::make_shared<thumbnailtest::CGate>();
    lvx::SMainWindowParts parts = partsWithTree();
    parts.createThumbnailLoader = [gate] {
        return korvo::adopt(new lvx::CThumbnailLoader(
            [gate] { return korvo::P<lvx::IImageTools>(korvo::adopt(new thumbnailtest::CGatedImageTools(gate))); }));
    };
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
    openWindow(nullptr, parts);
    // The worker holds a picture of the first folder while the folder changes.
    ASSERT_TRUE(gate->waitForReads(1));
    // Changing the folder must work while a read for the old folder is still held.
    ASSERT_TRUE(window->setCurrFolderURI(folderURI(other).get()));
    // One read is let through, the one for the folder just left.
    gate->pass(1);
    // One read finished and two begun means that the old result is ready while the first read for
    // the new folder is still held. A thumbnail in the list now could only be the old one.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return gate->finishedReads() == 1 && gate->reads().size() == 2; }));
    // Collecting directly hands the old result over at once, without waiting for the timer.
    window->collectThumbnails();
    EXPECT_EQ(window->getFileList()->getItemImage(0), nullptr);
    EXPECT_EQ(window->getFileList()->getItemImage(1), nullptr);
    // With the gate open the new folder's own thumbnails must still arrive: dropping the old one
    // may not stop the loading.
    gate->openForGood();
    EXPECT_TRUE(displaytest::pumpUntil(
        [&] { return window->getFileList()->getItemImage(0) && window->getFileList()->getItemImage(1); }));
}

TEST_F(MainWindowBrowsing, aFolderTheTreeCannotSelectChangesNothingAndIsReported)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    const fs::path other = workFolder.path() / "other";
    fs::create_directories(other);
    writePicture(other / "x.jpg");
    // The flag is set only after the window has opened, because the start folder has to be
    // selected normally.
    tree->refuseSelecting = true;
    window->openFile(fileURI(other / "x.jpg").get());
    displaytest::pumpPending();
    EXPECT_EQ(currentFileName(), "A.jpg");
    EXPECT_TRUE(window->getCurrFolderURI()->getText().equals(folderURI(pictures())->getText()));
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(messageBoxes->shown[0].title, "Folder not available");
    // The message must name the folder that could not be selected, not the one still shown.
    EXPECT_NE(messageBoxes->shown[0].text.find(other.string()), std::string::npos) << messageBoxes->shown[0].text;
}

TEST_F(MainWindowBrowsing, aStartPictureOpensInItsFolderAndAFailureToOpenItIsLogged)
{
    // The stored folder differs from the picture's, so the test sees that the start picture
    // decides the folder.
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(workFolder.path())->getText());
    openWindow(fileURI(pictures() / "c.JPG").get(), partsWithTree());
    EXPECT_TRUE(waitForPicture("c.JPG"));
    EXPECT_TRUE(window->getCurrFolderURI()->getText().equals(folderURI(pictures())->getText()));
    window = nullptr;

    // The tree now throws while the second window opens. openWindow() must still return, and the
    // error has to reach the log with its own text.
    tree->failSelecting = true;
    openWindow(fileURI(pictures() / "c.JPG").get(), partsWithTree());
    displaytest::pumpPending();
    EXPECT_EQ(window->getCurrFileURI(), nullptr);
    ASSERT_FALSE(app->loggedExceptions.empty());
    EXPECT_EQ(app->loggedExceptions.back().label, "openFile");
    EXPECT_EQ(app->loggedExceptions.back().description, "the disk went away");
}

TEST_F(MainWindowBrowsing, helpOpensTheTopicOfTheToolInUse)
{
    openOnPictures();
    ASSERT_TRUE(waitForPicture("A.jpg"));
    window->dispatchCommand(lvx::commandHelpContents);
    window->startEffectsTool();
    window->dispatchCommand(lvx::commandHelpContents);
    // The effects tool is finished before the next one starts, so each help call finds one tool
    // mode and the topics follow in the order of the calls.
    window->finishTools();
    window->startColorTuneTool();
    window->dispatchCommand(lvx::commandHelpContents);
    // The contents have no topic: the null string.
    EXPECT_EQ(app->helpTopics, (std::vector<std::string>{"<null>", "lvx_effects_module", "lvx_advanced_module"}));
}

TEST_F(MainWindowTest, takesTheStoredPlacementAndMaximizesAfterTheNormalRectangle)
{
    app->userInts = {{"mainwindow.x", 30},
                     {"mainwindow.y", 40},
                     {"mainwindow.width", 900},
                     {"mainwindow.height", 650},
                     {"mainwindow.maximized", 1}};
    // With a stored folder the window does not turn to the pictures folder of whoever runs the
    // test.
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(workFolder.path())->getText());
    openWindow();
    EXPECT_TRUE(window->getFrame()->isMaximized());
    // The maximized frame must still know the stored rectangle, as that is what it goes back to.
    EXPECT_EQ(window->getFrame()->getNormalRect(), (korvo::CRect{30, 40, 900, 650}));
}

TEST_F(MainWindowTest, movingTheFrameStoresAllFivePlacementValues)
{
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(workFolder.path())->getText());
    openWindow();
    // Values stored during the opening are thrown away, so the five counted below come from the
    // move.
    app->userInts.clear();
    const korvo::CRect rect = window->getFrame()->getRect();
    // Only the position changes, yet width, height and the maximized state must be written too.
    window->getFrame()->setRect({rect.x + 15, rect.y + 25, rect.width, rect.height});
    displaytest::pumpPending();
    // The count comes first, because reading a missing key with [] below would add it to the map.
    EXPECT_EQ(app->userInts.size(), 5u);
    EXPECT_EQ(app->userInts["mainwindow.x"], rect.x + 15);
    EXPECT_EQ(app->userInts["mainwindow.y"], rect.y + 25);
    EXPECT_EQ(app->userInts["mainwindow.width"], rect.width);
    EXPECT_EQ(app->userInts["mainwindow.height"], rect.height);
    EXPECT_EQ(app->userInts["mainwindow.maximized"], 0);
}

TEST_F(MainWindowTest, withoutStoredPlacementTheFrameTakesNinetyPercentOfTheWorkArea)
{
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(workFolder.path())->getText());
    openWindow();
    const korvo::CRect workArea = korvo::gui::defaultWindowSystem->getWorkArea();
    const korvo::CRect rect = window->getFrame()->getRect();
    // The cast cuts off the fraction. For a work area 1366 wide, 0.9 gives 1229.4 and so 1229, and
    // the left edge lies (1366 - 1229) / 2 = 68 from the area's own.
    EXPECT_EQ(rect.width, static_cast<int32_t>(0.9 * workArea.width));
    EXPECT_EQ(rect.height, static_cast<int32_t>(0.9 * workArea.height));
    EXPECT_EQ(rect.x, workArea.x + (workArea.width - rect.width) / 2);
}

// What the menu bar enables, as "Menu" for a menu and "Menu/Item" for its
// items.
std::map<std::string, bool> menuEnabling(korvo::gui::IMenu& menuBar)
{
    std::map<std::string, bool> enabled;
    for (int32_t index = 0; index < menuBar.getElementCount(); ++index) {
        auto* menu = korvo::cast<korvo::gui::IMenu>(menuBar.getElement(index).get());
        if (!menu)
            continue;
        const std::string title = testsupport::utf8(menu->getText());
        enabled[title] = menu->isEnabled();
        for (int32_t entry = 0; entry < menu->getElementCount(); ++entry)
            if (auto* item = korvo::cast<korvo::gui::IMenuItem>(menu->getElement(entry).get()))
                enabled[title + "/" + testsupport::utf8(item->getText())] = item->isEnabled();
    }
    return enabled;
}

TEST_F(MainWindowTest, withoutAnyStartFolderTheCommandsThatNeedAPictureAreOffFromTheStart)
{
    // A fresh home: no stored folder and no pictures folder to start in.
    const fs::path home = workFolder.path() / "home";
    fs::create_directories(home / ".config");
    // Both variables must be set before the window opens, since the search for a start folder
    // happens then. The settings folder is moved too, so that an entry there cannot name the real
    // pictures folder.
    testsupport::ScopedEnvironment environment("HOME", home.string());
    environment.set("XDG_CONFIG_HOME", (home / ".config").string());
    openWindow();
    ASSERT_EQ(window->getCurrFolderURI(), nullptr);
    const std::map<std::string, bool> enabled = menuEnabling(*window->getMenuBar());
    // Edit and Effects are off as whole menus. The File menu stays on, so its entries are checked
    // one by one.
    for (const char* off : {"Edit", "Effects", "File/Save File", "File/Save File As...", "File/Next File",
                            "File/Previous File", "File/Page Setup...", "File/Print Preview...", "File/Print..."}) {
        // A label missing from the map is reported by name here; at() would throw on it.
        ASSERT_EQ(enabled.count(off), 1u) << off;
        EXPECT_FALSE(enabled.at(off)) << off;
    }
    for (const char* on : {"File", "File/Open Folder...", "File/Open File...", "File/Exit"}) {
        ASSERT_EQ(enabled.count(on), 1u) << on;
        EXPECT_TRUE(enabled.at(on)) << on;
    }
}

}
}
