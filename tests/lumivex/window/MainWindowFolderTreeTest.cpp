// The folder tree of the main window on the display at the window's start:
// the current folder, deep below a home with many folders, is selected and
// scrolled into the tree's view, whether the window starts on its last
// folder or on a file (a first start with a file argument); Refresh leaves
// it where it was, and F5 (a real key) shows a folder's button exactly when
// it has subfolders.
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/foldertree/FolderTree.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeItemData.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/ScopedEnvironment.h"

#include "korvo/ScopeExit.h"

#include "lumivex/shell/NativeWindowHandle.h"

#include <wx/app.h>
#include <wx/treectrl.h>

// Xlib's macros last, after the layer's headers.
#include "ProgramWindows.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/ScreenPixels.h"
#include "support/display/XTestInput.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace mainwindowtest {
namespace {

class MainWindowFolderTree : public MainWindowTest {
protected:
    // The folder tree shows a control of the general GUI library.
    static void SetUpTestSuite() { ASSERT_TRUE(lvx::startWxLibrary()); }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    MainWindowFolderTree()
    {
        fs::create_directories(home() / ".config");
        for (int folder = 10; folder < 50; ++folder)
            fs::create_directories(home() / ("folder" + std::to_string(folder)));
        fs::create_directories(deepFolder());
        writePicture(deepFolder() / "deep.jpg");
    }

    fs::path home() const { return workFolder.path() / "home"; }
    fs::path deepFolder() const { return home() / "zz photos" / "2024" / "summer" / "beach"; }

    // Opens the window with the real folder tree, on the start file (null:
    // the last folder).
    void openWithTree(const korvo::IURI* startFile)
    {
        lvx::SMainWindowParts parts;
        parts.createFolderTree = [this](korvo::gui::IWindow* parent) {
            m_tree = lvx::createFolderTree(parent);
            return m_tree;
        };
        openWindow(startFile, parts);
    }

    lvx::CFolderTreeController::CMyTreeCtrl* treeControl() const
    {
        auto* controller = korvo::cast<lvx::CFolderTreeController>(m_tree.get());
        return controller ? controller->getImplementation().getTreeControl() : nullptr;
    }

    // Whether the tree's selection is the folder and lies wholly inside the
    // tree's view.
    bool showsSelected(const fs::path& folder) const
    {
        lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
        if (!control)
            return false;
        const wxTreeItemId selected = control->GetSelection();
        if (!selected.IsOk() || control->GetItemText(selected).utf8_string() != folder.filename().string())
            return false;
        wxRect item;
        const wxSize view = control->GetClientSize();
        return control->GetBoundingRect(selected, item, true) && item.GetTop() >= 0 && item.GetBottom() < view.y;
    }

    // Whether the selection's top is at `top` in the tree's view.
    bool selectionTopIs(int top) const
    {
        lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
        wxRect item;
        return control && control->GetBoundingRect(control->GetSelection(), item, true) && item.GetTop() == top;
    }

    // The rows above the selection, as their folders' URIs: the test's own,
    // and the folders that other processes make and remove beside the work
    // folder in the shared temporary folder, whose level the tree opens on
    // the way down.
    struct SRowsAbove {
        std::vector<std::string> own;
        std::vector<std::string> others;
    };

    SRowsAbove rowsAboveSelection() const
    {
        SRowsAbove rows;
        addRowsAbove(treeControl()->GetRootItem(), rows);
        return rows;
    }

    // Adds the rows of the item's open levels, in the order shown, down to
    // the selection; true once it is reached.
    bool addRowsAbove(const wxTreeItemId& parent, SRowsAbove& rows) const
    {
        lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = control->GetFirstChild(parent, cookie); child.IsOk();
             child = control->GetNextSibling(child)) {
            if (child == control->GetSelection())
                return true;
            const auto* data =
                static_cast<const lvx::CFolderTreeController::CItemData*>(control->GetItemData(child));
            // An item without a folder is shown by its label.
            const std::string uri = data ? testsupport::utf8(data->uri->getText())
                                         : "label:" + control->GetItemText(child).utf8_string();
            (isBesideWorkFolder(uri) ? rows.others : rows.own).push_back(uri);
            if (control->IsExpanded(child) && addRowsAbove(child, rows))
                return true;
        }
        return false;
    }

    static std::string uriText(const fs::path& folder) { return testsupport::utf8(folderURI(folder)->getText()); }

    // Whether the folder lies beside the work folder in the shared
    // temporary folder.
    bool isBesideWorkFolder(std::string uri) const
    {
        if (uri.ends_with('/'))
            uri.pop_back();
        const std::string shared = uriText(workFolder.path().parent_path());
        std::string work = uriText(workFolder.path());
        work.pop_back();
        return uri.starts_with(shared) && uri.find('/', shared.size()) == std::string::npos && uri != work;
    }

    testsupport::ScopedEnvironment m_home{"HOME", home().string()};
    testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", (home() / ".config").string()};
    korvo::P<lvx::IFolderTreeController> m_tree;
};

TEST_F(MainWindowFolderTree, theLastFolderIsScrolledIntoViewAtTheStart)
{
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(deepFolder())->getText());
    openWithTree(nullptr);
    ASSERT_TRUE(waitForPicture("deep.jpg"));
    EXPECT_TRUE(displaytest::pumpUntil([&] { return showsSelected(deepFolder()); }));
}

TEST_F(MainWindowFolderTree, theStartFilesFolderIsScrolledIntoViewAtTheStart)
{
    app->userStrings.erase("lastFolder");
    openWithTree(fileURI(deepFolder() / "deep.jpg").get());
    ASSERT_TRUE(waitForPicture("deep.jpg"));
    EXPECT_TRUE(displaytest::pumpUntil([&] { return showsSelected(deepFolder()); }));
}

// A change of the folders listed above the selection.
struct SFoldersAboveChange {
    const char* name;
    int added;
    int removed;
    // Another process makes a folder beside the work folder, listed above it.
    bool besideByAnother;
};

void PrintTo(const SFoldersAboveChange& change, std::ostream* out)
{
    *out << change.name;
}

class MainWindowFolderTreeRefresh : public MainWindowFolderTree,
                                    public testing::WithParamInterface<SFoldersAboveChange> {};

TEST_P(MainWindowFolderTreeRefresh, leavesTheSelectedFolderWhereItWasInView)
{
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(deepFolder())->getText());
    openWithTree(nullptr);
    ASSERT_TRUE(waitForPicture("deep.jpg"));
    ASSERT_TRUE(displaytest::pumpUntil([&] { return showsSelected(deepFolder()); }));
    lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
    // The control lays itself out again when it next falls idle: measured
    // once it has, and again after the next.
    const auto idles = std::make_shared<int>(0);
    control->Bind(wxEVT_IDLE, [idles](wxIdleEvent& event) {
        ++*idles;
        event.Skip();
    });
    // Idle as the program's loop makes it once its queue is empty: on a busy
    // machine the toolkit's own idle source, of the lowest priority, may
    // wait behind the pump's timers for long.
    const auto fallenIdle = [&] {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        return *idles > 0;
    };
    ASSERT_TRUE(displaytest::pumpUntil(fallenIdle));
    *idles = 0;
    wxRect before;
    ASSERT_TRUE(control->GetBoundingRect(control->GetSelection(), before, true));
    const int scrolled = control->GetScrollPos(wxVERTICAL);
    ASSERT_GT(scrolled, 0);
    wxRect row;
    ASSERT_TRUE(control->GetBoundingRect(control->GetSelection(), row, false));
    int unitX = 0;
    int unitY = 0;
    control->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitY, 0);
    const SRowsAbove rowsBefore = rowsAboveSelection();
    for (int folder = 0; folder < GetParam().added; ++folder)
        fs::create_directories(home() / ("added" + std::to_string(folder)));
    for (int folder = 10; folder < 10 + GetParam().removed; ++folder)
        fs::remove(home() / ("folder" + std::to_string(folder)));
    // Named as the work folder less its last letter: listed just before it.
    const std::string workName = workFolder.path().filename().string();
    const fs::path another = workFolder.path().parent_path() / workName.substr(0, workName.size() - 1);
    if (GetParam().besideByAnother) {
        ASSERT_TRUE(fs::create_directory(another));
    }
    const korvo::TScopeExit removeAnother([&] {
        std::error_code ignored;
        if (GetParam().besideByAnother)
            fs::remove(another, ignored);
    });

    window->dispatchCommand(lvx::commandRefresh);
    ASSERT_TRUE(displaytest::pumpUntil(fallenIdle));

    EXPECT_TRUE(showsSelected(deepFolder()));
    EXPECT_TRUE(selectionTopIs(before.GetTop()));
    const SRowsAbove rowsAfter = rowsAboveSelection();
    if (GetParam().besideByAnother) {
        EXPECT_NE(std::find(rowsAfter.others.begin(), rowsAfter.others.end(), uriText(another)),
                  rowsAfter.others.end());
    }
    if (GetParam().added == GetParam().removed) {
        EXPECT_EQ(rowsAfter.own, rowsBefore.own);
        // Other processes make and remove folders beside the work folder at
        // any time: the view follows their rows, and those alone.
        const int othersCame = static_cast<int>(rowsAfter.others.size() - rowsBefore.others.size());
        EXPECT_EQ(control->GetScrollPos(wxVERTICAL), scrolled + othersCame * row.GetHeight() / unitY);
    }
}

INSTANTIATE_TEST_SUITE_P(FoldersAbove, MainWindowFolderTreeRefresh,
                         testing::Values(SFoldersAboveChange{"unchanged", 0, 0, false},
                                         SFoldersAboveChange{"added", 10, 0, false},
                                         SFoldersAboveChange{"removed", 0, 10, false},
                                         SFoldersAboveChange{"besideByAnotherProcess", 0, 0, true}),
                         [](const testing::TestParamInfo<SFoldersAboveChange>& change) {
                             return change.param.name;
                         });

// The folder's button after F5, once its only subfolder was removed: open
// (the selected folder opens) or closed again after it was read. Guards the
// fault of a closed folder that kept its button until it was clicked.
struct SOnlySubfolderCase {
    const char* name;
    bool closed;
};

class MainWindowFolderTreeF5 : public MainWindowFolderTree,
                               public testing::WithParamInterface<SOnlySubfolderCase> {};

TEST_P(MainWindowFolderTreeF5, dropsTheButtonOfAFolderWhoseOnlySubfolderWasRemoved)
{
    const fs::path album = home() / "album";
    fs::create_directories(album / "only");
    writePicture(album / "a.jpg");
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(album)->getText());
    openWithTree(nullptr);
    ASSERT_TRUE(waitForPicture("a.jpg"));
    ASSERT_TRUE(displaytest::pumpUntil([&] { return showsSelected(album); }));
    lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
    const wxTreeItemId item = control->GetSelection();
    ASSERT_TRUE(displaytest::pumpUntil([&] { return control->IsExpanded(item); }));
    ASSERT_EQ(control->GetChildrenCount(item, false), 1u);
    if (GetParam().closed)
        control->Collapse(item);
    fs::remove(album / "only");

    displaytest::XTestInput input;
    const HWND frame = lvx::nativeWindowOf(window->getFrame().get());
    ASSERT_TRUE(displaytest::waitForKeyboard(input.display(), frame));
    input.tap(XK_F5);
    EXPECT_TRUE(displaytest::pumpUntil([&] { return !control->ItemHasChildren(item); }));
    EXPECT_EQ(control->GetChildrenCount(item, false), 0u);
    displaytest::pumpPending();
    control->Update();
    RECT tree{};
    GetWindowRect(lvx::nativeWindowOf(window->getFrame().get()), &tree);
    const displaytest::ScreenArea shown = displaytest::screenArea(input.display(), tree.left, tree.top,
                                                                  tree.right - tree.left, tree.bottom - tree.top);
    programtest::savePicture({shown.width, shown.height, shown.pixels},
                             fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots"
                                 / (std::string("folder-tree-f5-") + GetParam().name + ".ppm"));
}

INSTANTIATE_TEST_SUITE_P(OnlySubfolder, MainWindowFolderTreeF5,
                         testing::Values(SOnlySubfolderCase{"open", false}, SOnlySubfolderCase{"closed", true}),
                         [](const testing::TestParamInfo<SOnlySubfolderCase>& change) {
                             return std::string(change.param.name);
                         });

// The current folder went away, and a refresh shows the nearest folder above
// it that is still there, without an error: F5 (a real key), with the
// folder tree or without one, or a volume that went. Guards the refresh
// that listed the vanished folder and told its error ("Error obtaining
// ITEMIDLIST from path or name.") for the user to confirm.
enum class ERefreshBy { f5Key, volumeRemoved };

struct SVanishedFolderCase {
    const char* name;
    bool withTree;
    ERefreshBy refreshBy;
    // Below home()/album: the folder removed, the nearest one left and its
    // one picture.
    const char* removed;
    const char* nearest;
    const char* nearestPicture;
};

void PrintTo(const SVanishedFolderCase& change, std::ostream* out)
{
    *out << change.name;
}

class MainWindowVanishedFolder : public MainWindowFolderTree,
                                 public testing::WithParamInterface<SVanishedFolderCase> {};

TEST_P(MainWindowVanishedFolder, isLeftForTheNearestFolderAboveThatIsStillThere)
{
    const SVanishedFolderCase& test = GetParam();
    const fs::path album = home() / "album";
    const fs::path shown = album / "trip" / "day1";
    fs::create_directories(shown);
    writePicture(album / "a.jpg");
    writePicture(album / "trip" / "t.jpg");
    writePicture(shown / "d.jpg");
    app->userStrings["lastFolder"] = testsupport::utf8(folderURI(shown)->getText());
    if (test.withTree)
        openWithTree(nullptr);
    else
        openWindow();
    ASSERT_TRUE(waitForPicture("d.jpg"));
    if (test.withTree) {
        ASSERT_TRUE(displaytest::pumpUntil([&] { return showsSelected(shown); }));
    }
    fs::remove_all(album / test.removed);

    if (test.refreshBy == ERefreshBy::f5Key) {
        displaytest::XTestInput input;
        ASSERT_TRUE(displaytest::waitForKeyboard(input.display(), lvx::nativeWindowOf(window->getFrame().get())));
        input.tap(XK_F5);
    } else {
        window->volumeRemoved(nullptr);
    }
    const fs::path nearest = *test.nearest ? album / test.nearest : album;
    EXPECT_TRUE(waitForPicture(test.nearestPicture));
    ASSERT_TRUE(window->getCurrFolderURI());
    EXPECT_EQ(testsupport::utf8(window->getCurrFolderURI()->getText()), uriText(nearest));
    EXPECT_EQ(listedNames(), std::vector<std::string>{test.nearestPicture});
    if (test.withTree) {
        EXPECT_TRUE(displaytest::pumpUntil([&] { return showsSelected(nearest); }));
    }
    displaytest::pumpPending();
    EXPECT_EQ(app->reportedErrors, 0);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refresh, MainWindowVanishedFolder,
    testing::Values(
        SVanishedFolderCase{"F5ShownFolderRemoved", true, ERefreshBy::f5Key, "trip/day1", "trip", "t.jpg"},
        SVanishedFolderCase{"F5TwoLevelsRemoved", true, ERefreshBy::f5Key, "trip", "", "a.jpg"},
        SVanishedFolderCase{"F5WithoutFolderTree", false, ERefreshBy::f5Key, "trip/day1", "trip", "t.jpg"},
        SVanishedFolderCase{"volumeRemoved", true, ERefreshBy::volumeRemoved, "trip", "", "a.jpg"}),
    [](const testing::TestParamInfo<SVanishedFolderCase>& change) { return std::string(change.param.name); });

// A folder removed after the tree listed it, then selected or opened in
// the tree: one "Folder not available" box names it. Guards the tree that
// read the folder and passed on the shell's own words ("Error obtaining
// ITEMIDLIST from path or name.") in an error box, before the main window
// tried to list it.
enum class ETreeAction { select, expand };

TEST_F(MainWindowFolderTree, aFolderRemovedAfterItWasListedIsNotAvailable)
{
    const fs::path album = home() / "album";
    fs::create_directories(album);
    writePicture(album / "a.jpg");
    const struct {
        const char* name;
        ETreeAction action;
    } actions[] = {{"selected", ETreeAction::select}, {"opened", ETreeAction::expand}};
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        if (window) {
            window->getFrame()->setVisible(false);
            window = nullptr;
            displaytest::pumpPending();
        }
        messageBoxes->shown.clear();
        app->reportedErrors = 0;
        const fs::path gone = album / "gone";
        fs::create_directories(gone / "inner");
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(album)->getText());
        openWithTree(nullptr);
        ASSERT_TRUE(waitForPicture("a.jpg"));
        ASSERT_TRUE(displaytest::pumpUntil([&] { return showsSelected(album); }));
        lvx::CFolderTreeController::CMyTreeCtrl* control = treeControl();
        wxTreeItemIdValue cookie;
        wxTreeItemId item = control->GetFirstChild(control->GetSelection(), cookie);
        while (item.IsOk() && control->GetItemText(item).utf8_string() != "gone")
            item = control->GetNextSibling(item);
        ASSERT_TRUE(item.IsOk());
        fs::remove_all(gone);

        if (action.action == ETreeAction::select)
            control->SelectItem(item);
        else
            control->Expand(item);
        displaytest::pumpPending();

        ASSERT_EQ(messageBoxes->shown.size(), 1u);
        EXPECT_EQ(messageBoxes->shown[0].title, "Folder not available");
        EXPECT_NE(messageBoxes->shown[0].text.find(gone.string()), std::string::npos) << messageBoxes->shown[0].text;
        EXPECT_EQ(app->reportedErrors, 0);
        EXPECT_EQ(testsupport::utf8(window->getCurrFolderURI()->getText()), uriText(album));
        EXPECT_EQ(currentFileName(), "a.jpg");
    }
}

}
}
