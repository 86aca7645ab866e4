// The folder tree on the display, in a frame of the native window system:
// the order of its items, lazy reading, deep selection, errors of the file
// system inside the control's handlers, keys reaching the frame's triggers,
// and the library's control shown inside our window with the focus passed
// both ways. Real folders in a temporary folder; the top level is a test
// file system's desktop and camera.
#include "lumivex/mainwindow/foldertree/FolderTree.h"

// GoogleTest before the X11 headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "FolderTreeFileSystem.h"
#include "lumivex/mainwindow/foldertree/FolderTreeController.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeItemData.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/wx/WXContainer.h"
#include "lumivex/shell/wx/WxHost.h"
#include "lumivex/support/FakeApp.h"
#include "lumivex/util/XmlTools.h"

#include "NativeWindowPackages.h"
#include "korvo/Cast.h"
#include "korvo/FileSystemManager.h"
#include "korvo/KeyTrigger.h"
#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/PumpMessages.h"
#include "support/display/XTestInput.h"
#include "winapi/linux.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using foldertreetest::CTreeTestFileSystem;
using korvo::adopt;
using korvo::P;
using lvx::CFolderTreeController;

constexpr int blankFrame = 1;

// Counts the selection callbacks and remembers what was selected.
class CSelectionListener : public korvo::CObject {
public:
    // Runs inside the selection callback and asks the controller for its selection at that moment,
    // so the recorded text is what a real listener would see there. Each call adds one entry,
    // "(none)" included, and so calls and the size of selected stay equal.
    korvo::IBase* onSelection(korvo::IBase* sender)
    {
        ++calls;
        auto* controller = korvo::cast<lvx::IFolderTreeController>(sender);
        // Asked with true because with false the controller gives null for the camera, which would
        // then be recorded as "(none)".
        const P<korvo::IURI> uri = controller ? controller->getSelectedURI(true) : nullptr;
        selected.push_back(uri ? testsupport::textOf(uri.get()) : std::string("(none)"));
        return nullptr;
    }

    int calls = 0;
    std::vector<std::string> selected;
};

// Tells only how often it was called, not by what, so each trigger under test needs a listener of
// its own.
class CTriggerListener : public korvo::CObject {
public:
    korvo::IBase* onFired(korvo::IBase*)
    {
        ++fired;
        return nullptr;
    }

    int fired = 0;
};

void makeFolder(const std::filesystem::path& path)
{
    // Makes missing parents too and accepts a folder that is already there, so one call with a
    // deep path builds the whole chain.
    std::filesystem::create_directories(path);
}

void makeFile(const std::filesystem::path& path)
{
    // The parent folder must exist: a stream that cannot open its file fails silently here.
    std::ofstream(path) << "picture";
}

// Gives each test its own temporary folder, file system manager, frame and tree. SetUp works from
// the outside in (folders, window library, packages, file system, frame, tree) and TearDown takes
// it apart in the opposite direction. The tests drive the tree through its public interface in
// tree and look at the outcome through the control itself.
class FolderTreeOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // Both places exist before the tree does, because the tree opens the desktop on its own
        // and lists them at once.
        makeFolder(places / "Zeta");
        makeFolder(places / "alpha");
        // A failed assertion leaves SetUp here and skips the test's body, but TearDown still runs;
        // that is why it checks what it takes apart.
        ASSERT_TRUE(lvx::startWxLibrary());
        windowtest::startNativeWindowPackages();
        fileSystem = adopt(new CTreeTestFileSystem({places / "Zeta", places / "alpha"}));
        // The earlier manager is put aside for TearDown. The new one gets the test's file system
        // before the tree is made, as the tree already reads the top level while it is being set
        // up.
        m_previousFileSystems = std::exchange(korvo::IFileSystemManager::global,
                                              adopt<korvo::IFileSystemManager>(new korvo::CFileSystemManager));
        korvo::IFileSystemManager::global->addFileSystem(fileSystem);

        frame = adopt(new korvo::gui::CFrameWindow(blankFrame, korvo::String::fromLatin1Literal("tree"), nullptr,
                                                   nullptr, nullptr));
        frame->setLayout(korvo::gui::createGrowLayout(korvo::gui::growVertical).get());
        tree = lvx::createFolderTree(frame.get());
        // The implementation behind the interface, for looking inside. The plain pointer holds no
        // reference, so it is good only as long as tree is.
        controller = korvo::cast<CFolderTreeController>(tree.get());
        ASSERT_NE(controller, nullptr);
        container()->setLayoutParams(adopt(new korvo::gui::CGrowLayoutParams(1, 1, 0.5, 0.5)).get());
        // Registered before the frame is shown, so a selection reported while the tree builds
        // itself would be counted; the first test expects none.
        korvo::addCallback(tree->getSelectionCallbacks(),
                           korvo::makeMethodCallback(selections.get(), &CSelectionListener::onSelection));
        frame->setRect({40, 40, 300, 400});
        frame->setVisible(true);
        frame->doLayout();
        // The helpers below use the control without checking it, so no test may start without one.
        ASSERT_NE(control(), nullptr);
    }

    void TearDown() override
    {
        // The window goes first, while the packages and the library that its controls belong to
        // are still running.
        if (frame)
            frame->dispose();
        controller = nullptr;
        tree = nullptr;
        frame = nullptr;
        fileSystem = nullptr;
        // Empty when SetUp stopped before the exchange; the global manager was not replaced then
        // and stays.
        if (m_previousFileSystems)
            korvo::IFileSystemManager::global = std::move(m_previousFileSystems);
        // Comes after the references above are dropped, so no object of the test outlives the
        // packages it uses. Clearing the global lets the next test start its own.
        if (korvo::IPackageManager::global) {
            korvo::IPackageManager::global->stopAllPackages();
            korvo::IPackageManager::global = nullptr;
        }
        lvx::stopWxLibrary();
    }

    lvx::CWXContainer* container() const { return controller->getContainer(); }
    CFolderTreeController::CMyTreeCtrl* control() const { return controller->getImplementation().getTreeControl(); }
    // The cast relies on the tree attaching nothing but CItemData to its items. The root has no
    // data and gives null, which the deep selection test uses to end its walk upwards.
    CFolderTreeController::CItemData* dataOf(const wxTreeItemId& item) const
    {
        return static_cast<CFolderTreeController::CItemData*>(control()->GetItemData(item));
    }
    // Returns the items present now, in display order, without opening or reading anything. The
    // ids are good only until the tree deletes those items.
    std::vector<wxTreeItemId> childrenOf(const wxTreeItemId& item) const
    {
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = control()->GetFirstChild(item, cookie); child.IsOk();
             child = control()->GetNextSibling(child))
            children.push_back(child);
        return children;
    }
    std::vector<std::string> labelsOf(const wxTreeItemId& item) const
    {
        std::vector<std::string> labels;
        for (const wxTreeItemId& child : childrenOf(item))
            labels.push_back(control()->GetItemText(child).utf8_string());
        return labels;
    }
    // The child with the label; an invalid id when there is none.
    wxTreeItemId childNamed(const wxTreeItemId& item, const std::string& label) const
    {
        // Compares case exactly, so "alpha" does not find "Alpha"; of equal labels the first one
        // wins.
        for (const wxTreeItemId& child : childrenOf(item)) {
            if (control()->GetItemText(child).utf8_string() == label)
                return child;
        }
        return wxTreeItemId();
    }
    // The display's focus is on the area where the library looks for it.
    bool controlHasGtkFocus() const
    {
        // For a widget that sits in no window this returns the topmost ancestor, or the widget
        // itself, hence the check for a window before it is asked for its focus. The answer
        // concerns the focus inside that window and does not tell whether the window is the active
        // one.
        GtkWidget* toplevel = gtk_widget_get_toplevel(control()->GetHandle());
        return GTK_IS_WINDOW(toplevel)
            && gtk_window_get_focus(GTK_WINDOW(toplevel)) == control()->GetConnectWidget();
    }
    // Looked up at each call, because a new core builds new items and an id kept from before would
    // be stale.
    wxTreeItemId desktopItem() const { return childNamed(control()->GetRootItem(), "Desktop"); }
    P<korvo::IURI> folderURI(const std::filesystem::path& folder) const
    {
        // Takes the text the file system gives for the folder, so the URI matches what the tree's
        // own items carry.
        return testsupport::uriOf(fileSystem->uriTextOf(folder));
    }

    // Must stay above places, which is initialized from it. Members are destroyed in reverse
    // order, so the folder on the disk goes after the objects that read it.
    testsupport::TemporaryFolder temporary;
    std::filesystem::path places = temporary.path() / "places";
    // Made once the platform's services run.
    P<CTreeTestFileSystem> fileSystem;
    P<CSelectionListener> selections = adopt(new CSelectionListener);
    P<korvo::gui::CFrameWindow> frame;
    P<lvx::IFolderTreeController> tree;
    CFolderTreeController* controller = nullptr;

private:
    P<korvo::IFileSystemManager> m_previousFileSystems;
};

TEST_F(FolderTreeOnScreen, showsTheDesktopThenTheCameraAndOpensTheDesktopInTheShellsOrder)
{
    EXPECT_EQ(labelsOf(control()->GetRootItem()), (std::vector<std::string>{"Desktop", "Camera"}));
    ASSERT_TRUE(desktopItem().IsOk());
    EXPECT_TRUE(control()->IsExpanded(desktopItem()));
    // The desktop is no file-system folder: its places keep the shell's
    // order, a capital Z before a small a.
    EXPECT_EQ(labelsOf(desktopItem()), (std::vector<std::string>{"Zeta", "alpha"}));
    // Folders show their button before they are read.
    for (const wxTreeItemId& place : childrenOf(desktopItem())) {
        EXPECT_TRUE(control()->ItemHasChildren(place));
        // The button comes from mayHaveSubFolders alone; nothing below the places has been read so
        // far.
        EXPECT_FALSE(dataOf(place)->loaded);
    }
    EXPECT_EQ(selections->calls, 0);
}

TEST_F(FolderTreeOnScreen, theCameraHasNoExpandButtonAndSelectingItTellsTheCallbacks)
{
    const wxTreeItemId camera = childNamed(control()->GetRootItem(), "Camera");
    ASSERT_TRUE(camera.IsOk());
    EXPECT_FALSE(control()->ItemHasChildren(camera));
    // Counts as read from the start, since there is nothing below it that opening could bring.
    EXPECT_TRUE(dataOf(camera)->loaded);

    control()->SelectItem(camera);
    // The control sends its event within SelectItem, so the count can be checked without running
    // the message loop.
    EXPECT_EQ(selections->calls, 1);
    EXPECT_EQ(selections->selected, (std::vector<std::string>{foldertreetest::cameraURI}));
    // With false the controller leaves out an object that is no real folder; only true gives the
    // camera's URI.
    EXPECT_EQ(tree->getSelectedURI(false), nullptr);
    ASSERT_NE(tree->getSelectedURI(true), nullptr);
    EXPECT_EQ(testsupport::textOf(tree->getSelectedURI(true).get()), foldertreetest::cameraURI);
}

TEST_F(FolderTreeOnScreen, foldersInsideAFolderAreSortedByNameIgnoringCaseAndFilesAreLeftOut)
{
    // Made after the tree is up, yet found, because Zeta is not read until it is opened. The names
    // tell the orders apart: comparing bytes would give Bravo, Charlie, alpha, delta.
    for (const char* name : {"delta", "Charlie", "alpha", "Bravo"})
        makeFolder(places / "Zeta" / name);
    // Would stand first in the list if files were let in.
    makeFile(places / "Zeta" / "aaa.jpg");
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    control()->Expand(zeta);
    EXPECT_TRUE(dataOf(zeta)->loaded);
    EXPECT_EQ(labelsOf(zeta), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));
}

TEST_F(FolderTreeOnScreen, foldersShowTheirIconsAndOneIconAddsOneImage)
{
    wxImageList* images = control()->GetImageList();
    ASSERT_NE(images, nullptr);
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    // The library gives -1 for an item without an image.
    EXPECT_NE(control()->GetItemImage(zeta, wxTreeItemIcon_Normal), -1);
    EXPECT_NE(control()->GetItemImage(zeta, wxTreeItemIcon_Selected), -1);
    const int shown = images->GetImageCount();
    EXPECT_GE(shown, 1);
    // Three more folders with the same icon: without sharing, the count would grow by three.
    for (const char* name : {"one", "two", "three"})
        makeFolder(places / "Zeta" / name);
    control()->Expand(zeta);
    // The same folder icons again: nothing new in the list.
    EXPECT_EQ(images->GetImageCount(), shown);
    for (const wxTreeItemId& folder : childrenOf(zeta))
        EXPECT_EQ(control()->GetItemImage(folder), control()->GetItemImage(zeta));
}

TEST_F(FolderTreeOnScreen, aFolderWithoutSubfoldersIsReadOnceAndLosesItsButton)
{
    const wxTreeItemId alpha = childNamed(desktopItem(), "alpha");
    control()->Expand(alpha);
    // Opening finds nothing to show, so the button that was offered before the reading goes away.
    EXPECT_FALSE(control()->ItemHasChildren(alpha));
    EXPECT_TRUE(dataOf(alpha)->loaded);
    control()->Collapse(alpha);
    control()->Expand(alpha);
    // The second opening finds the folder marked as loaded and does not ask the file system again.
    EXPECT_EQ(fileSystem->readingsOf(places / "alpha"), 1);
}

TEST_F(FolderTreeOnScreen, selectingADeepFolderReadsEachLevelOpensItAndCallsTheCallbacksOnce)
{
    const std::filesystem::path deep = places / "Zeta" / "one" / "two" / "three";
    // One call makes all the levels down to four, which lies below the folder to be selected and
    // shows that this folder is read as well.
    makeFolder(deep / "four");
    // A sibling off the path: it must appear too, as a level is read whole and not only for the
    // child the path needs.
    makeFolder(places / "Zeta" / "one" / "other");

    EXPECT_TRUE(tree->selectURI(folderURI(deep).get()));

    // Four folders are read on the way, but the callbacks hear only of the final selection.
    EXPECT_EQ(selections->calls, 1);
    EXPECT_EQ(selections->selected, (std::vector<std::string>{fileSystem->uriTextOf(deep)}));
    ASSERT_NE(tree->getSelectedURI(false), nullptr);
    EXPECT_EQ(testsupport::textOf(tree->getSelectedURI(false).get()), fileSystem->uriTextOf(deep));
    const wxTreeItemId selected = control()->GetSelection();
    EXPECT_EQ(control()->GetItemText(selected).utf8_string(), "three");
    // Every level above is read and open; the folder itself is read and
    // opened too.
    for (wxTreeItemId level = selected; dataOf(level); level = control()->GetItemParent(level)) {
        EXPECT_TRUE(dataOf(level)->loaded) << control()->GetItemText(level).utf8_string();
        EXPECT_TRUE(control()->IsExpanded(level)) << control()->GetItemText(level).utf8_string();
    }
    EXPECT_EQ(labelsOf(selected), (std::vector<std::string>{"four"}));
    // Two steps up from three is one, whose children are other and two.
    EXPECT_EQ(labelsOf(control()->GetItemParent(control()->GetItemParent(selected))),
              (std::vector<std::string>{"other", "two"}));
    // Walking down the path and selecting the last item could each read a level; a count of 1
    // shows they do not do it twice.
    for (const char* level : {"Zeta", "Zeta/one", "Zeta/one/two", "Zeta/one/two/three"})
        EXPECT_EQ(fileSystem->readingsOf(places / level), 1) << level;

    // The folder that is selected already: nothing happens.
    EXPECT_TRUE(tree->selectURI(folderURI(deep).get()));
    // Still 1, so selecting the same folder again neither reports nor reselects.
    EXPECT_EQ(selections->calls, 1);
    // Null clears the selection.
    EXPECT_TRUE(tree->selectURI(nullptr));
    EXPECT_EQ(tree->getSelectedURI(true), nullptr);
}

TEST_F(FolderTreeOnScreen, aFolderMadeAfterItsLevelsWereReadIsSelected)
{
    makeFolder(places / "Zeta" / "old");
    // Reads Zeta while old is its only subfolder, so the tree's list of Zeta is out of date after
    // the next line.
    ASSERT_TRUE(tree->selectURI(folderURI(places / "Zeta" / "old").get()));
    makeFolder(places / "Zeta" / "new" / "deeper");
    EXPECT_TRUE(tree->selectURI(folderURI(places / "Zeta" / "new" / "deeper").get()));
    EXPECT_EQ(selections->selected.back(), fileSystem->uriTextOf(places / "Zeta" / "new" / "deeper"));
    // The item for new was put in front of old, in its sorted place, and old was kept.
    EXPECT_EQ(labelsOf(childNamed(desktopItem(), "Zeta")), (std::vector<std::string>{"new", "old"}));
}

TEST_F(FolderTreeOnScreen, aFolderThatIsNotInTheTreeIsNotSelected)
{
    const std::filesystem::path elsewhere = temporary.path() / "elsewhere";
    makeFolder(elsewhere);
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    control()->SelectItem(zeta);
    // The path leads through Zeta, which is listed, to a last level that is not there.
    EXPECT_FALSE(tree->selectURI(folderURI(places / "Zeta" / "missing").get()));
    // Here the path is only the desktop and the folder itself, and the desktop does not list it.
    EXPECT_FALSE(tree->selectURI(folderURI(elsewhere).get()));
    // Neither failed attempt may move the selection that was there before.
    EXPECT_EQ(control()->GetSelection(), zeta);
}

// Guards against an error of the file system leaving through the control's
// event dispatch, which runs inside the display's C code and would end the
// program.
TEST_F(FolderTreeOnScreen, aFolderThatCannotBeReadStaysUnreadAndIsReadWhenItCanBe)
{
    const P<shelltest::CFakeApp> app = adopt(new shelltest::CFakeApp(nullptr, nullptr));
    // Installed before anything can fail, so that the errors caught in the control's handlers are
    // counted by this object.
    const shelltest::ScopedApp installed(app);
    makeFolder(places / "Zeta" / "inner");
    // Zeta has not been read yet at this point, so the first opening meets the error.
    fileSystem->makeUnreadable(places / "Zeta");
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");

    EXPECT_NO_THROW(control()->Expand(zeta));
    EXPECT_EQ(app->reportedErrors, 1);
    EXPECT_FALSE(dataOf(zeta)->loaded);
    EXPECT_FALSE(control()->IsExpanded(zeta));
    // The button stays and no child is added, so the folder looks as it did before and can be
    // tried again.
    EXPECT_TRUE(control()->ItemHasChildren(zeta));
    EXPECT_TRUE(childrenOf(zeta).empty());

    // Selecting it meets the error too; the callbacks still hear of it.
    EXPECT_NO_THROW(control()->SelectItem(zeta));
    // Selecting a folder reads it if it is not loaded, and the failed opening left it unloaded;
    // hence a second attempt and a second report.
    EXPECT_EQ(app->reportedErrors, 2);
    EXPECT_EQ(selections->calls, 1);
    EXPECT_FALSE(dataOf(zeta)->loaded);

    fileSystem->makeReadable(places / "Zeta");
    // No refresh is needed in between: an unread folder is asked for again at each opening.
    control()->Expand(zeta);
    EXPECT_TRUE(dataOf(zeta)->loaded);
    EXPECT_EQ(labelsOf(zeta), (std::vector<std::string>{"inner"}));
    EXPECT_EQ(app->reportedErrors, 2);
}

// The same through a real click, whose handlers run inside the display's
// C code: an error leaving them would end the test program.
TEST_F(FolderTreeOnScreen, clickingAFolderThatCannotBeReadReportsItAndTheProgramGoesOn)
{
    const P<shelltest::CFakeApp> app = adopt(new shelltest::CFakeApp(nullptr, nullptr));
    const shelltest::ScopedApp installed(app);
    fileSystem->makeUnreadable(places / "Zeta");
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    // Filled by the wait below: until the item has been laid out there is no rectangle to click
    // into.
    wxRect bounds;
    ASSERT_TRUE(
        displaytest::pumpUntil([&] { return control()->GetBoundingRect(zeta, bounds, true) && !bounds.IsEmpty(); }));
    ASSERT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(control()->GetHandle()) != FALSE; }));
    // The middle of the label, as the rectangle was asked for the text only, turned into the
    // screen coordinates the input needs.
    const wxPoint onLabel =
        control()->ClientToScreen(wxPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));

    displaytest::XTestInput input;
    input.moveTo(onLabel.x, onLabel.y);
    input.click(1);

    // The click arrives through the message loop, so the report has to be waited for.
    EXPECT_TRUE(displaytest::pumpUntil([&] { return app->reportedErrors == 1; }));
    EXPECT_EQ(control()->GetSelection(), zeta);
    EXPECT_FALSE(dataOf(zeta)->loaded);
    // The click selects the item once and the failed reading does not swallow the callback.
    EXPECT_EQ(selections->calls, 1);
    // Takes the pointer off the frame, which covers 40 to 340 across and 40 to 440 down, so it
    // does not rest over a window shown there next.
    input.moveTo(1200, 1000);
}

TEST_F(FolderTreeOnScreen, refreshAddsANewFolderInItsSortedPlaceAndForgetsClosedLevels)
{
    makeFolder(places / "Zeta" / "b");
    makeFolder(places / "Zeta" / "d");
    makeFolder(places / "alpha" / "x");
    // These ids are used again after the refresh, so the refresh has to update the items in place
    // and not build new ones.
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    const wxTreeItemId alpha = childNamed(desktopItem(), "alpha");
    control()->Expand(zeta);
    control()->Expand(alpha);
    // Leaves alpha read but closed, the case the refresh treats differently from the open Zeta.
    control()->Collapse(alpha);
    makeFolder(places / "Zeta" / "C");
    std::filesystem::remove(places / "Zeta" / "d");

    tree->refresh();

    // d is gone and C stands after b; an order by bytes would put the capital first.
    EXPECT_EQ(labelsOf(zeta), (std::vector<std::string>{"b", "C"}));
    EXPECT_TRUE(dataOf(zeta)->loaded);
    // The closed level is read again when it is next opened.
    EXPECT_FALSE(dataOf(alpha)->loaded);
    EXPECT_TRUE(childrenOf(alpha).empty());
    // Made after the refresh, so it can only show up if opening alpha really reads the disk again.
    makeFolder(places / "alpha" / "y");
    control()->Expand(alpha);
    EXPECT_EQ(labelsOf(alpha), (std::vector<std::string>{"x", "y"}));
}

// A folder read and found without subfolders (the selected one here) has
// no button, and a refresh gives it none; one that got a subfolder
// meanwhile shows its button again.
TEST_F(FolderTreeOnScreen, aRefreshShowsAButtonOnlyOnAReadFolderThatGotASubfolder)
{
    // Selecting reads a folder without a click on its button. Zeta is left read and unselected,
    // alpha read and selected.
    ASSERT_TRUE(tree->selectURI(folderURI(places / "Zeta").get()));
    ASSERT_TRUE(tree->selectURI(folderURI(places / "alpha").get()));
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    const wxTreeItemId alpha = childNamed(desktopItem(), "alpha");
    for (const wxTreeItemId& leaf : {zeta, alpha}) {
        ASSERT_TRUE(dataOf(leaf)->loaded);
        ASSERT_FALSE(control()->ItemHasChildren(leaf));
    }

    tree->refresh();
    EXPECT_FALSE(control()->ItemHasChildren(zeta));
    EXPECT_FALSE(control()->ItemHasChildren(alpha));

    makeFolder(places / "Zeta" / "new");
    tree->refresh();
    EXPECT_TRUE(control()->ItemHasChildren(zeta));
    EXPECT_FALSE(control()->ItemHasChildren(alpha));
    // Taken after the refresh, which has itself read Zeta to learn about its button.
    const int readings = fileSystem->readingsOf(places / "Zeta");
    control()->Expand(zeta);
    EXPECT_EQ(labelsOf(zeta), (std::vector<std::string>{"new"}));
    // Opening uses what the refresh found; a second reading would raise the count.
    EXPECT_EQ(fileSystem->readingsOf(places / "Zeta"), readings);
}

// A refresh after subfolders went or came below a folder that was read:
// whether it is open or was closed again, at the desktop's level or below,
// it shows a button exactly when it has subfolders now. Guards the fault of
// a closed folder whose only subfolder was removed, which kept its button
// until it was clicked.
TEST_F(FolderTreeOnScreen, aRefreshShowsAButtonOnAReadFolderExactlyWhenItHasSubfoldersNow)
{
    // One round of the loop: the subfolders to start with, what goes and what comes before the
    // refresh, and whether the folder is open at that time. The names in before must be sorted, as
    // they are compared with the labels directly.
    struct SCase {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> removed;
        std::vector<std::string> added;
        bool open;
        // Below Zeta, else the desktop's own folder alpha.
        bool deeper;
    };
    const SCase cases[] = {
        {"onlyOneWentClosed", {"only"}, {"only"}, {}, false, true},
        {"onlyOneWentOpen", {"only"}, {"only"}, {}, true, true},
        {"onlyOneWentClosedAtTheTop", {"only"}, {"only"}, {}, false, false},
        {"allWentClosed", {"a", "b"}, {"a", "b"}, {}, false, true},
        {"oneOfTwoWentClosed", {"a", "b"}, {"a"}, {}, false, true},
        {"oneOfTwoWentOpen", {"a", "b"}, {"a"}, {}, true, true},
        {"theOnlyOneWentAnotherCameClosed", {"old"}, {"old"}, {"new"}, false, true},
        {"nothingChangedClosed", {"kept"}, {}, {}, false, true},
    };
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each deeper case has a folder of its own below Zeta, named after the case, so the rounds
        // do not meet in one folder.
        const std::filesystem::path folder = test.deeper ? places / "Zeta" / test.name : places / "alpha";
        for (const std::string& name : test.before)
            makeFolder(folder / name);
        // In the first round this reads Zeta with the case's folder already in it. In later rounds
        // Zeta has been read before, and only the refresh after it brings in the new folder.
        control()->Expand(zeta);
        tree->refresh();
        const wxTreeItemId item = test.deeper ? childNamed(zeta, test.name) : childNamed(desktopItem(), "alpha");
        ASSERT_TRUE(item.IsOk());
        // The folder must have been read once, otherwise its button would show merely because it
        // is unread.
        control()->Expand(item);
        ASSERT_EQ(labelsOf(item), test.before);
        if (!test.open)
            control()->Collapse(item);
        // This removes only empty folders, which the subfolders made here are.
        for (const std::string& name : test.removed)
            std::filesystem::remove(folder / name);
        for (const std::string& name : test.added)
            makeFolder(folder / name);

        tree->refresh();

        // The expected list is taken from the disk, not from the table: for a and b with a removed
        // it is just b.
        std::vector<std::string> now;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            now.push_back(entry.path().filename().string());
        // A directory iterator promises no order. The names are all lower case below their first
        // letter and start in lower case, so sorting by bytes matches the tree's order.
        std::sort(now.begin(), now.end());
        EXPECT_EQ(control()->ItemHasChildren(item), !now.empty());
        if (test.open) {
            EXPECT_EQ(labelsOf(item), now);
        } else if (!now.empty()) {
            // A closed folder keeps no children after the refresh, only the button; they come back
            // when it is opened.
            EXPECT_TRUE(childrenOf(item).empty());
        }
        // What the button promised is what opening the folder shows.
        control()->Expand(item);
        EXPECT_EQ(labelsOf(item), now);
        EXPECT_EQ(control()->ItemHasChildren(item), !now.empty());
        // Closes and empties the folder for the rounds to come, which matters most for alpha, as
        // it is not specific to one case.
        control()->Collapse(item);
        for (const std::string& name : now)
            std::filesystem::remove(folder / name);
    }
}

// Such a folder that cannot be read again gets its button back, as before
// it was read, and the refresh goes on; opening it tells the error.
TEST_F(FolderTreeOnScreen, aRefreshGoesOnPastAReadFolderThatCannotBeReadAgain)
{
    const P<shelltest::CFakeApp> app = adopt(new shelltest::CFakeApp(nullptr, nullptr));
    const shelltest::ScopedApp installed(app);
    // Reads Zeta while it is empty, so it is loaded and has no button: the state in which a
    // refresh has to look at the disk again.
    ASSERT_TRUE(tree->selectURI(folderURI(places / "Zeta").get()));
    const wxTreeItemId zeta = childNamed(desktopItem(), "Zeta");
    const wxTreeItemId alpha = childNamed(desktopItem(), "alpha");
    control()->Expand(alpha);
    ASSERT_FALSE(control()->ItemHasChildren(zeta));
    fileSystem->makeUnreadable(places / "Zeta");
    // alpha comes after Zeta on the desktop, so this folder shows up only if the refresh gets past
    // the failure.
    makeFolder(places / "alpha" / "inner");

    EXPECT_NO_THROW(tree->refresh());
    // The level after it was read.
    EXPECT_EQ(labelsOf(alpha), (std::vector<std::string>{"inner"}));
    EXPECT_FALSE(dataOf(zeta)->loaded);
    EXPECT_TRUE(control()->ItemHasChildren(zeta));
    // The refresh keeps the error to itself; the report comes only when the folder is opened on
    // purpose.
    EXPECT_EQ(app->reportedErrors, 0);
    EXPECT_NO_THROW(control()->Expand(zeta));
    EXPECT_EQ(app->reportedErrors, 1);
}

TEST_F(FolderTreeOnScreen, theControlShowsInsideTheHostWindowAtItsSize)
{
    wxWindow* hosted = container()->getCreatedWindow();
    // The container hosts the tree control directly, with no window of the library in between.
    ASSERT_EQ(hosted, control());
    GtkWidget* widget = hosted->GetHandle();
    const HWND frameWindow = lvx::nativeWindowOf(frame.get());
    ASSERT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(widget) != FALSE; }));
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    ASSERT_TRUE(gtk_widget_is_toplevel(toplevel));
    // The library's widget hangs in a toplevel that stands for the frame's own X window, not in a
    // second window laid over it.
    EXPECT_EQ(gdk_x11_window_get_xid(gtk_widget_get_window(toplevel)), winapi::nativeWindowId(frameWindow));
    const korvo::CRect client = container()->getClientRect();
    // The allocation follows only once messages are handled, so the size is waited for and not
    // read straight away.
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        GtkAllocation allocation{};
        gtk_widget_get_allocation(widget, &allocation);
        return allocation.width == client.width && allocation.height == client.height;
    }));
    // The library's idea of the size follows.
    EXPECT_EQ(hosted->GetSize(), wxSize(client.width, client.height));

    // A new size of the frame reaches the control.
    frame->setRect({40, 40, 360, 300});
    frame->doLayout();
    const korvo::CRect resized = container()->getClientRect();
    // Without a changed width the wait below could be met by the old allocation and would prove
    // nothing.
    EXPECT_NE(resized.width, client.width);
    EXPECT_TRUE(displaytest::pumpUntil([&] {
        GtkAllocation allocation{};
        gtk_widget_get_allocation(widget, &allocation);
        return allocation.width == resized.width && allocation.height == resized.height;
    }));
}

TEST_F(FolderTreeOnScreen, theFocusPassesBetweenTheHostWindowAndTheControl)
{
    const HWND frameWindow = lvx::nativeWindowOf(frame.get());
    const HWND host = lvx::nativeWindowOf(container());
    // The focus can be moved inside the frame only once it is the active window, and activation
    // arrives through messages.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return GetActiveWindow() == frameWindow; }));

    // First direction: the host window gets the focus and has to hand it on to the control.
    container()->setFocus();
    EXPECT_TRUE(displaytest::pumpUntil([&] { return controlHasGtkFocus(); }));

    // Takes the focus away again, so that the second direction starts without it.
    SetFocus(frameWindow);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return !controlHasGtkFocus(); }));
    // Second direction: the library focuses its control by itself, and the native focus has to
    // follow to the host window around it.
    control()->SetFocus();
    EXPECT_TRUE(displaytest::pumpUntil([&] { return GetFocus() == host; }));
    EXPECT_TRUE(container()->hasFocus());
    EXPECT_TRUE(controlHasGtkFocus());
}

TEST_F(FolderTreeOnScreen, keysInTheControlFireTheFramesTriggersShiftIncluded)
{
    // Two listeners, so that a plain F5 and one with Shift can be told apart.
    const P<CTriggerListener> refresh = adopt(new CTriggerListener);
    const P<CTriggerListener> shiftRefresh = adopt(new CTriggerListener);
    const P<korvo::CKeyTrigger> refreshTrigger =
        adopt(new korvo::CKeyTrigger(korvo::makeMethodCallback(refresh.get(), &CTriggerListener::onFired),
                                     korvo::String("refresh"), korvo::String("F5")));
    const P<korvo::CKeyTrigger> shiftTrigger =
        adopt(new korvo::CKeyTrigger(korvo::makeMethodCallback(shiftRefresh.get(), &CTriggerListener::onFired),
                                     korvo::String("shiftRefresh"), korvo::String("Shift+F5")));
    frame->addKeyTrigger(refreshTrigger.get());
    frame->addKeyTrigger(shiftTrigger.get());
    const HWND frameWindow = lvx::nativeWindowOf(frame.get());
    ASSERT_TRUE(displaytest::pumpUntil([&] { return GetActiveWindow() == frameWindow; }));
    container()->setFocus();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return controlHasGtkFocus(); }));

    displaytest::XTestInput input;
    // The keys are sent through the display and go to the window that holds its keyboard focus, so
    // sending them earlier could lose them.
    ASSERT_TRUE(displaytest::waitForKeyboard(input.display(), frameWindow));
    input.tap(XK_F5);
    EXPECT_TRUE(displaytest::pumpUntil([&] { return refresh->fired == 1; }));
    // The plain key must not fire the trigger that asks for Shift.
    EXPECT_EQ(shiftRefresh->fired, 0);

    input.chord({XK_Shift_L, XK_F5});
    EXPECT_TRUE(displaytest::pumpUntil([&] { return shiftRefresh->fired == 1; }));
    // The window goes with the test: Shift's release is handled before.
    EXPECT_TRUE(displaytest::pumpUntil([] { return GetKeyState(VK_SHIFT) >= 0; }));
    // The control kept its focus throughout.
    EXPECT_TRUE(controlHasGtkFocus());
}

TEST_F(FolderTreeOnScreen, releasingTheHostsCoreGivesTheControlBackAndANewCoreMakesANewOne)
{
    control()->SelectItem(childNamed(desktopItem(), "Zeta"));
    // Fetched before the release, as the container has no window to ask for afterwards.
    const HWND oldHost = lvx::nativeWindowOf(container());

    container()->releaseCore();
    EXPECT_EQ(control(), nullptr);
    EXPECT_EQ(container()->getCreatedWindow(), nullptr);
    EXPECT_FALSE(IsWindow(oldHost));
    // Without a core the tree still answers: nothing is selected, a folder cannot be selected,
    // clearing the selection succeeds because there is none, and a refresh passes without effect.
    EXPECT_EQ(tree->getSelectedURI(true), nullptr);
    EXPECT_FALSE(tree->selectURI(folderURI(places / "Zeta").get()));
    EXPECT_TRUE(tree->selectURI(nullptr));
    tree->refresh();

    container()->ensureCore();
    ASSERT_NE(control(), nullptr);
    EXPECT_EQ(container()->getCreatedWindow(), control());
    // A whole new tree, from the top level, without the old selection.
    EXPECT_EQ(labelsOf(control()->GetRootItem()), (std::vector<std::string>{"Desktop", "Camera"}));
    EXPECT_EQ(tree->getSelectedURI(true), nullptr);
    // Asked of the new control, since the earlier widget went with the old core.
    GtkWidget* widget = control()->GetHandle();
    EXPECT_TRUE(displaytest::pumpUntil([&] { return gtk_widget_get_mapped(widget) != FALSE; }));
}

}
