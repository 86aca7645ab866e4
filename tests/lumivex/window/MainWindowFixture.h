// The main window on the display, in this process: the framework's packages
// as the program starts them, a shipped skin ("Daylight" unless told) with its layouts
// and pictures, an application object that records what the window asks of
// it, scripted message boxes, a backup database and a folder of pictures in
// a temporary folder.
#pragma once

#include "lumivex/skins/ShippedSkinPackages.h"
#include "lumivex/support/DialogTestSupport.h"
#include "lumivex/support/FakeApp.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/backup/SmartImageHistoryDataBase.h"
#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/program/NamedImages.h"
#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/display/PumpMessages.h"
#include "support/gui/RecordingDraw.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mainwindowtest {

namespace fs = std::filesystem;

// The picture tools' number of the JPEG format.
constexpr int32_t jpegFormat = 2;

// Stands in for the program towards the window: the queries get fixed or test-set answers, and the
// notifications are only stored or counted, so a quit request leaves the test running.
class CMainWindowApp : public shelltest::CFakeApp {
public:
    // The one skin folder serves as both folders that CNamedImages takes, so pictures come from
    // the skin under test alone.
    CMainWindowApp(korvo::P<korvo::gui::IGUIBuilder> builder, korvo::P<korvo::IURI> icon,
                   korvo::P<korvo::IURI> skinFolder)
        : CFakeApp(std::move(builder), std::move(icon))
        , m_images(korvo::adopt(new lvx::CNamedImages(skinFolder, skinFolder)))
    {
    }

    // Features 0 to 10 are on unless a test put their number in `disabled`; higher numbers are off
    // either way. With `disabled` holding 3, feature 3 is off, 4 is on and 11 is off.
    bool isFeatureEnabled(uint32_t feature) override { return feature <= 10 && disabled.count(feature) == 0; }
    korvo::P<korvo::gui::IImage> getImage(const korvo::String& id) override { return m_images->getImage(id); }
    korvo::P<korvo::gui::IImage> findImage(const korvo::String& id) override { return m_images->findImage(id); }
    void showHelp(const korvo::String& topic) override { helpTopics.push_back(testsupport::utf8(topic)); }
    bool canCloseMainWindow() override { return true; }
    void onMainWindowClosed() override { ++closedWindows; }
    void quit() override { ++quits; }
    bool hasInfoChannels() override { return false; }
    int32_t getUpdateType() override { return 0; }
    int32_t getUpgradeType() override { return 0; }

    std::set<uint32_t> disabled;
    std::vector<std::string> helpTopics;
    int32_t closedWindows = 0;
    int32_t quits = 0;

private:
    korvo::P<lvx::CNamedImages> m_images;
};

// The constructor prepares everything but the window: a test first writes its pictures and sets
// the application's strings, then calls one of the open methods. The message box factory and the
// history manager are shared by the whole process, so both are swapped here and put back in the
// destructor.
class MainWindowTest : public testing::Test {
protected:
    explicit MainWindowTest(const std::string& skin = "Daylight")
    {
        lvxskintest::CShippedSkinPackages::useSkin(skin);
        lvxskintest::CShippedSkinPackages::loadLayouts(*builder, skin);
        lvx::registerProgramIcon();
        app = korvo::adopt(new CMainWindowApp(builder, korvo::win32::getApplicationIconURI(),
                                              lvxskintest::CShippedSkinPackages::skinFolderURI(skin)));
        // Emplaced here because the application object exists only now. Being declared after
        // `app`, it is also destroyed before it.
        scopedApp.emplace(app);
        m_previousBoxes = std::exchange(korvo::gui::messageBoxFactory, messageBoxes);
        fs::create_directories(pictures());
        // A sibling of the pictures folder, so that the database's files don't turn up among the
        // pictures a test lists.
        fs::create_directories(workFolder.path() / "database");
        m_previousHistories =
            std::exchange(tools()->historyManager,
                          korvo::adopt(new lvx::CImageHistoryManager(
                              lvx::CSmartImageHistoryDataBase::create(*folderURI(workFolder.path() / "database")))));
    }
    ~MainWindowTest() override
    {
        // Null when a test opened no window or dropped its own.
        if (window)
            window->getFrame()->setVisible(false);
        // Released by hand: left to the member's own destruction, the window would outlive the
        // pump and the restoring of the shared objects below.
        window = nullptr;
        // What the frame left queued runs while the packages still run.
        displaytest::pumpPending();
        // Only after the pump, so that queued work still meets the test's history manager and
        // scripted boxes.
        tools()->historyManager = m_previousHistories;
        korvo::gui::messageBoxFactory = m_previousBoxes;
    }

    static const korvo::P<lvx::CToolManager>& tools() { return lvx::CToolManager::getInstance(); }

    static korvo::P<korvo::IURI> folderURI(const fs::path& folder)
    {
        // The added slash marks the URI as a folder's, so the path passed in must not end in one.
        // Tests compare these texts with the window's folder URI, slash included.
        return korvo::nativePathToURI(testsupport::fromUtf8(folder.string() + "/"));
    }
    static korvo::P<korvo::IURI> fileURI(const fs::path& file)
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(file.string()));
    }

    fs::path pictures() const { return workFolder.path() / "pictures"; }

    // A JPEG whose colour (0x00RRGGBB) at each point `colourAt` gives,
    // written by the picture tools.
    void writePicture(const fs::path& file, int32_t width, int32_t height,
                      const std::function<uint32_t(int32_t x, int32_t y)>& colourAt)
    {
        // 32 bits a pixel, then the size and shift of each channel: red at 16, green at 8, blue at
        // 0 and alpha at 24, matching the 0xAARRGGBB values composed below.
        const korvo::P<korvo::gui::CRGBAPixelFormat> format =
            korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
        const korvo::P<korvo::gui::CRGBAImage> image =
            korvo::adopt(new korvo::gui::CRGBAImage(*format, korvo::CSize{width, height}));
        uint8_t* data = image->getData();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // Alpha is forced to opaque, whatever `colourAt` leaves in the top byte:
                // 0x00C8375A becomes 0xFFC8375A.
                const uint32_t pixel = 0xFF000000u | colourAt(x, y);
                // Rows follow each other without padding: at width 64, the point (2, 1) starts at
                // byte (64 + 2) * 4 = 264. The cast comes before the multiplication so that it is
                // done in size_t.
                std::memcpy(data + (static_cast<size_t>(y) * width + x) * 4, &pixel, 4);
            }
        tools()->imageTools->saveImage(*image, *fileURI(file), jpegFormat, nullptr);
    }

    // A small JPEG of one colour.
    void writePicture(const fs::path& file, uint8_t shade = 128, int32_t width = 64, int32_t height = 48)
    {
        // Red rises as green falls, so different shades give different colours: 200 gives
        // 0xC8375A, and the default 128 gives 0x807F5A.
        const uint32_t colour = uint32_t{shade} << 16 | uint32_t(255 - shade) << 8 | 90u;
        writePicture(file, width, height, [colour](int32_t, int32_t) { return colour; });
    }

    // Makes the window on the folder (null: the start folder rules) and
    // shows it.
    void openWindow(const korvo::IURI* startFile = nullptr, lvx::SMainWindowParts parts = {})
    {
        // `window` is set only once the constructor has returned; code that runs during it still
        // finds the former value, null at first.
        window = korvo::adopt(new lvx::CMainWindow(startFile, std::move(parts)));
        window->getFrame()->setVisible(true);
    }

    // The window with the real folder tree, on the pictures folder holding
    // one picture, "first.jpg", shown once it is current.
    void openWithTheFolderTreeOnOnePicture()
    {
        writePicture(pictures() / "first.jpg");
        // Must be set before the window is made, which gets no start file here and so depends on
        // this string.
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(pictures())->getText());
        lvx::SMainWindowParts parts;
        parts.createFolderTree = &lvx::createFolderTree;
        openWindow(nullptr, parts);
        // A failed assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(waitForPicture("first.jpg"));
    }

    void openWindowOn(const fs::path& folder)
    {
        // Replaces any earlier last folder. The parts stay at their defaults, and nothing waits
        // for the listing: follow with waitForPicture.
        app->userStrings["lastFolder"] = testsupport::utf8(folderURI(folder)->getText());
        openWindow();
    }

    std::string currentFileName() const
    {
        // Needs an open window. No current file gives an empty string.
        const korvo::P<korvo::IURI> file = window->getCurrFileURI();
        return file ? testsupport::utf8(file->getFileName()) : std::string();
    }

    // Pumps until the picture of that name is current.
    bool waitForPicture(const std::string& name)
    {
        // Compares the name alone, so a picture of the same name in another folder passes at once.
        return displaytest::pumpUntil([&] { return currentFileName() == name; });
    }

    std::vector<std::string> listedNames() const
    {
        std::vector<std::string> names;
        // Row order is kept, so comparing the whole result also catches extra or misplaced files.
        const korvo::P<lvx::CImageListView>& list = window->getFileList();
        for (int32_t row = 0; row < list->getItems()->getCount(); ++row)
            names.push_back(
                testsupport::utf8(korvo::mustCast<lvx::CImageListItem>(list->getItems()->getAt(row))->text));
        return names;
    }

    // The texts the canvas around the picture draws.
    std::vector<std::string> canvasTexts() const
    {
        const korvo::P<korvo::gui::IWindow> canvas =
            window->getFrame()->findChildByID(korvo::String::fromLatin1("imageCanvas"), true);
        const auto draw = korvo::adopt(new testsupport::CRecordingDraw);
        // Paints into a recorder instead of the screen, so the result doesn't depend on what the
        // display shows.
        window->paintImageCanvas(korvo::mustCast<korvo::gui::ICanvasWindow>(canvas.get()), draw.get());
        std::vector<std::string> texts;
        // Keeps each matching call from its first quotation mark on, so the results include the
        // quotes and whatever follows the text.
        for (const std::string& call : draw->calls)
            if (call.rfind("drawTextInRect ", 0) == 0)
                texts.push_back(call.substr(call.find('"')));
        return texts;
    }

    // Declared first and so destroyed last, after the builder, the application and the window that
    // use the packages.
    lvxskintest::CShippedSkinPackages packages;
    testsupport::TemporaryFolder workFolder;
    korvo::P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    korvo::P<CMainWindowApp> app;
    std::optional<shelltest::ScopedApp> scopedApp;
    // One object for the whole test: its `shown` list keeps growing across windows unless the test
    // clears it.
    const korvo::P<shelltest::CScriptedMessageBoxes> messageBoxes =
        korvo::adopt(new shelltest::CScriptedMessageBoxes);
    korvo::P<lvx::CMainWindow> window;

private:
    korvo::P<korvo::gui::IMessageBoxFactory> m_previousBoxes;
    korvo::P<lvx::CImageHistoryManager> m_previousHistories;
};

}
