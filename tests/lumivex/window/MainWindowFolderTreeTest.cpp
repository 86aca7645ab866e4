// The folder tree of the main window on the display at the window's start:
// the current folder, deep below a home with many folders, is selected and
// scrolled into the tree's view, whether the window starts on its last
// folder or on a file (a first start with a file argument).
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/foldertree/FolderTree.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/ScopedEnvironment.h"

#include <wx/treectrl.h>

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

}
}
