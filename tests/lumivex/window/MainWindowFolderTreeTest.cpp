// The folder tree of the main window on the display at the window's start:
// the current folder, deep below a home with many folders, is selected and
// scrolled into the tree's view, whether the window starts on its last
// folder or on a file (a first start with a file argument); Refresh leaves
// it where it was.
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/foldertree/FolderTree.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/ScopedEnvironment.h"

#include <wx/treectrl.h>

#include <memory>
#include <ostream>
#include <string>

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
    ASSERT_TRUE(displaytest::pumpUntil([&] { return *idles > 0; }));
    *idles = 0;
    wxRect before;
    ASSERT_TRUE(control->GetBoundingRect(control->GetSelection(), before, true));
    const int scrolled = control->GetScrollPos(wxVERTICAL);
    ASSERT_GT(scrolled, 0);
    for (int folder = 0; folder < GetParam().added; ++folder)
        fs::create_directories(home() / ("added" + std::to_string(folder)));
    for (int folder = 10; folder < 10 + GetParam().removed; ++folder)
        fs::remove(home() / ("folder" + std::to_string(folder)));

    window->dispatchCommand(lvx::commandRefresh);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return *idles > 0; }));

    EXPECT_TRUE(showsSelected(deepFolder()));
    EXPECT_TRUE(selectionTopIs(before.GetTop()));
    if (GetParam().added == GetParam().removed) {
        EXPECT_EQ(control->GetScrollPos(wxVERTICAL), scrolled);
    }
}

INSTANTIATE_TEST_SUITE_P(FoldersAbove, MainWindowFolderTreeRefresh,
                         testing::Values(SFoldersAboveChange{"unchanged", 0, 0},
                                         SFoldersAboveChange{"added", 10, 0},
                                         SFoldersAboveChange{"removed", 0, 10}),
                         [](const testing::TestParamInfo<SFoldersAboveChange>& change) { return change.param.name; });

}
}
