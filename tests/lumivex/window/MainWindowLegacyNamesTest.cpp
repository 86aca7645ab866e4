// A folder and a picture whose names are no UTF-8 (Latin-1 bytes from an
// old archive or camera card) in the main window on the display, with the
// real folder tree: listed under readable names, opened at the start and
// from a second start, saved with a backup and restored, all by their bytes.
#include "MainWindowFixture.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/foldertree/FolderTree.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/mainwindow/printing/PrintController.h"
#include "lumivex/shell/wx/WxHost.h"
#include "lumivex/util/FileNameText.h"
#include "support/FileText.h"

#include "winapi/user32.h"

#include <wx/treectrl.h>

namespace mainwindowtest {
namespace {

// "Ärger" and "café.jpg" in Latin-1.
const std::string legacyFolderName = "\xC4rger";
const std::string legacyPictureName = "caf\xE9.jpg";

std::string contentOf(const fs::path& file)
{
    return testsupport::readText(file.string());
}

// The file's path as the file system holds it.
std::string pathBytesOf(const korvo::IURI& file)
{
    return lvx::fileNameBytesOf(korvo::uriToNativePath(&file, false));
}

// Keeps the name the window gives the printout.
class CNamingPrintController : public korvo::CObject, public lvx::IPrintController {
public:
    void setImage(korvo::P<korvo::gui::IImage>, const korvo::String& name) override
    {
        m_name = testsupport::utf8(name);
    }
    void showPreview() override {}
    void showPageSetup() override {}
    void print() override {}
    // Shows no window.
    bool isShowing() const override { return false; }
    void setClosedAction(std::function<void()>) override {}

    std::string m_name;
};

class MainWindowLegacyNames : public MainWindowTest {
protected:
    // The folder tree shows a control of the general GUI library.
    static void SetUpTestSuite() { ASSERT_TRUE(lvx::startWxLibrary()); }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    MainWindowLegacyNames()
    {
        fs::create_directories(legacyFolder());
        // The picture tools write it under a plain name first.
        writePicture(pictures() / "written.jpg", 200);
        fs::rename(pictures() / "written.jpg", legacyPicture());
        writePicture(pictures() / "plain.jpg", 40);
    }

    fs::path legacyFolder() const { return pictures() / legacyFolderName; }
    fs::path legacyPicture() const { return legacyFolder() / legacyPictureName; }

    void openWithTheFolderTreeOn(const std::string& folderBytes)
    {
        app->userStrings["lastFolder"] =
            testsupport::utf8(korvo::nativePathToURI(lvx::stringOfFileName(folderBytes + "/"))->getText());
        lvx::SMainWindowParts parts;
        parts.createFolderTree = [this](korvo::gui::IWindow* parent) {
            m_tree = lvx::createFolderTree(parent);
            return m_tree;
        };
        parts.createPrintController = [this](wxWindow*) { return m_printController; };
        openWindow(nullptr, parts);
    }

    // The text of the tree's selected item.
    std::string treeSelection() const
    {
        auto* controller = korvo::cast<lvx::CFolderTreeController>(m_tree.get());
        lvx::CFolderTreeController::CMyTreeCtrl* control =
            controller ? controller->getImplementation().getTreeControl() : nullptr;
        if (!control || !control->GetSelection().IsOk())
            return std::string();
        return control->GetItemText(control->GetSelection()).utf8_string();
    }

    std::string currentPictureBytes() const
    {
        const korvo::P<korvo::IURI> file = window->getCurrFileURI();
        return file ? pathBytesOf(*file) : std::string();
    }

    bool waitForTheLegacyPicture()
    {
        return displaytest::pumpUntil([&] { return currentPictureBytes() == legacyPicture().string(); });
    }

    korvo::P<lvx::IImageHistoryDataBase> database() const { return tools()->historyManager->getDataBase(); }

    korvo::P<lvx::IFolderTreeController> m_tree;
    const korvo::P<CNamingPrintController> m_printController = korvo::adopt(new CNamingPrintController);
};

// Such names were never listed: the folder could not be made current, the
// picture was missing from the list, and nothing could be opened or saved.
TEST_F(MainWindowLegacyNames, areListedReadablyOpenedSavedWithABackupAndRestored)
{
    const std::string original = contentOf(legacyPicture());
    openWithTheFolderTreeOn(legacyFolder().string());
    ASSERT_TRUE(waitForTheLegacyPicture()) << currentPictureBytes();
    EXPECT_EQ(pathBytesOf(*window->getCurrFolderURI()), legacyFolder().string() + "/");
    EXPECT_EQ(treeSelection(), "\u00C4rger");
    EXPECT_EQ(listedNames(), std::vector<std::string>{"caf\u00E9.jpg"});
    EXPECT_EQ(canvasTexts(), std::vector<std::string>{"\"caf\u00E9.jpg\" 0.5 0.5 noclip"});
    window->dispatchCommand(lvx::commandPrintPreview);
    EXPECT_EQ(m_printController->m_name, "caf\u00E9.jpg");

    window->optimize();
    window->dispatchCommand(lvx::commandSave);
    EXPECT_NE(contentOf(legacyPicture()), original);
    const korvo::P<korvo::IURI> backup = database()->getBackup(window->getCurrFileURI().get());
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(contentOf(pathBytesOf(*backup)), original);

    // Loaded again, it comes from its backup with the saved edit, which
    // undone and saved restores the untouched file.
    const korvo::P<korvo::IURI> picture = window->getCurrFileURI();
    window->setCurrFileURI(true, nullptr);
    ASSERT_TRUE(window->setCurrFileURI(true, picture.get()));
    ASSERT_TRUE(window->getImageProcessor()->getHistory()->canUndo());
    window->dispatchCommand(lvx::commandUndo);
    window->dispatchCommand(lvx::commandSave);
    EXPECT_EQ(contentOf(legacyPicture()), original);
    EXPECT_EQ(database()->getBackup(window->getCurrFileURI().get()), nullptr);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

// A second start handed its argument over, which was logged and then found
// in no listed folder.
TEST_F(MainWindowLegacyNames, aSecondStartOpensOneByItsBytes)
{
    openWithTheFolderTreeOn(pictures().string());
    ASSERT_TRUE(waitForPicture("plain.jpg"));

    const std::string commandLine = "\"" + legacyPicture().string() + "\"";
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(commandLine.size());
    data.lpData = const_cast<char*>(commandLine.data());
    window->onGlobalMessage(WM_COPYDATA, 10001, reinterpret_cast<LPARAM>(&data));

    ASSERT_TRUE(waitForTheLegacyPicture()) << currentPictureBytes();
    EXPECT_EQ(treeSelection(), "\u00C4rger");
    EXPECT_EQ(listedNames(), std::vector<std::string>{"caf\u00E9.jpg"});
    EXPECT_TRUE(messageBoxes->shown.empty());
}

}
}
