// The main window in a benchmark (run under Xvfb): the framework's packages
// with the shipped "Daylight" skin, the tests' application object with the
// skin's pictures, message boxes that answer Yes (OK where there is no
// Yes), a backup database and a folder of camera-like JPEGs (or PNGs) in a
// temporary folder, and the window showing that folder.
#pragma once

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/backup/SmartImageHistoryDataBase.h"
#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/program/NamedImages.h"
#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/skins/ShippedSkinPackages.h"
#include "lumivex/support/FakeApp.h"
#include "lumivex/tools/ToolManager.h"

#include "CameraShading.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/StringText.h"

#include "winapi/user32.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace benchsupport {

namespace fs = std::filesystem;

// The picture tools' numbers of the JPEG and PNG formats.
constexpr int32_t jpegFormat = 2;
constexpr int32_t pngFormat = 13;

// A camera-like picture in the program's working format.
inline korvo::P<korvo::gui::CRGBAImage> cameraPicture(int32_t width, int32_t height)
{
    // The pairs after the 32 bits per pixel are a width and a shift each: red 8 bits at 16, green
    // at 8, blue at 0, alpha at 24. On a little-endian machine this puts blue in the first byte
    // and alpha in the last, the order the loop below writes.
    const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    korvo::P<korvo::gui::CRGBAImage> image =
        korvo::adopt(new korvo::gui::CRGBAImage(*format, korvo::CSize{width, height}));
    uint8_t* data = image->getData();
    uint32_t grain = 12345;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const SCameraPixel shade = cameraPixel(x, y, width, height, grain);
            // Widened to size_t before the multiplication, so that a large picture does not
            // overflow 32 bits. Rows are taken to follow each other without padding: in a picture
            // 100 wide, x 3 and y 2 give byte (2 * 100 + 3) * 4 = 812.
            uint8_t* pixel = data + (static_cast<size_t>(y) * width + x) * 4;
            pixel[0] = shade.blue;
            pixel[1] = shade.green;
            pixel[2] = shade.red;
            pixel[3] = 255;
        }
    }
    return image;
}

inline korvo::P<korvo::IURI> uriOf(const fs::path& path, bool folder = false)
{
    // The slash at the end is what marks the address as a folder's.
    return korvo::nativePathToURI(testsupport::fromUtf8(path.string() + (folder ? "/" : "")));
}

// Runs the thread's messages until the condition holds.
template <class Condition>
void pumpUntil(Condition condition)
{
    // GetMessageW blocks while the queue is empty, so a condition that comes true without a
    // message would go unnoticed. The timer's messages wake the loop to test it again.
    const UINT_PTR recheck = SetTimer(nullptr, 0, 5, nullptr);
    MSG message{};
    // The condition is tested before the first wait, so one that already holds takes no message.
    // WM_QUIT ends the loop too, so a return alone does not prove that the condition holds.
    while (!condition() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, recheck);
}

class CBenchApp : public shelltest::CFakeApp {
public:
    CBenchApp(korvo::P<korvo::gui::IGUIBuilder> builder, korvo::P<korvo::IURI> skinFolder)
        : CFakeApp(std::move(builder), korvo::win32::getApplicationIconURI())
        , m_images(korvo::adopt(new lvx::CNamedImages(skinFolder, skinFolder)))
    {
    }
    korvo::P<korvo::gui::IImage> getImage(const korvo::String& id) override { return m_images->getImage(id); }
    korvo::P<korvo::gui::IImage> findImage(const korvo::String& id) override { return m_images->findImage(id); }
    bool hasInfoChannels() override { return false; }
    int32_t getUpdateType() override { return 0; }
    int32_t getUpgradeType() override { return 0; }

private:
    korvo::P<lvx::CNamedImages> m_images;
};

// Answers at once instead of opening a box, since nobody is there to close one and a benchmark
// would wait on it forever.
class CYesMessageBoxes : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    korvo::P<korvo::gui::IMessageBox> createMessageBox(const korvo::String&, const korvo::String&, int32_t,
                                                       int32_t) override
    {
        throw std::logic_error("boxes are shown through showMessageBox");
    }
    int32_t showMessageBox(korvo::gui::IWindow*, const korvo::String&, const korvo::String&, int32_t,
                           int32_t buttonSet) override
    {
        const bool hasYes =
            buttonSet == korvo::gui::messageBoxYesNo || buttonSet == korvo::gui::messageBoxYesNoCancel;
        return hasYes ? korvo::gui::messageBoxAnswerYes : korvo::gui::messageBoxAnswerOk;
    }
};

class CMainWindowSession {
public:
    // Writes `count` JPEGs of the size (quality 90), or PNGs, into the
    // pictures folder.
    CMainWindowSession(int32_t count, int32_t width, int32_t height, int32_t format = jpegFormat)
    {
        // mkdtemp needs the six X at the end and overwrites them in place with the name it made,
        // hence a writable string that is read back into m_root.
        std::string pattern = (fs::temp_directory_path() / "lumivex-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        fs::create_directories(pictures());
        fs::create_directories(m_root / "database");
        // Drawn once and saved under each name, so the files differ in name only.
        const korvo::P<korvo::gui::CRGBAImage> photo = cameraPicture(width, height);
        tools()->imageTools->setJpegQuality(0.9);
        const std::string extension = format == pngFormat ? ".png" : ".jpg";
        // Counting from 100 keeps the names at three digits, and so in the same order by text as
        // by number, for up to 900 files.
        for (int32_t i = 0; i < count; ++i)
            tools()->imageTools->saveImage(
                *photo, *uriOf(pictures() / ("photo" + std::to_string(100 + i) + extension)), format, nullptr);
        lvxskintest::CShippedSkinPackages::useSkin("Daylight");
        lvxskintest::CShippedSkinPackages::loadLayouts(*m_builder, "Daylight");
        lvx::registerProgramIcon();
        m_app = korvo::adopt(new CBenchApp(m_builder, lvxskintest::CShippedSkinPackages::skinFolderURI("Daylight")));
        // The previous application and box factory are kept for the destructor to put back.
        m_previousApp = std::exchange(lvx::IApp::global, m_app);
        m_previousBoxes = std::exchange(korvo::gui::messageBoxFactory, korvo::adopt(new CYesMessageBoxes));
        // Must be set before the window is made, as this is how it learns which folder to show.
        m_app->userStrings["lastFolder"] = testsupport::utf8(uriOf(pictures(), true)->getText());
        tools()->historyManager = korvo::adopt(new lvx::CImageHistoryManager(
            lvx::CSmartImageHistoryDataBase::create(*uriOf(m_root / "database", true))));
        window = korvo::adopt(new lvx::CMainWindow(nullptr, {}));
        window->getFrame()->setVisible(true);
        // The constructor returns only after messages have run long enough for the window to have
        // an image processor, so a benchmark can use it directly.
        pumpUntil([&] { return window->getImageProcessor() != nullptr; });
    }
    ~CMainWindowSession()
    {
        window->getFrame()->setVisible(false);
        // Released by hand while the application and the boxes are still installed. Left to the
        // members' own destruction, it would go last, after the packages, because it is declared
        // before them.
        window = nullptr;
        korvo::gui::messageBoxFactory = m_previousBoxes;
        lvx::IApp::global = m_previousApp;
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // A copy would put the globals back and delete the folder a second time.
    CMainWindowSession(const CMainWindowSession&) = delete;
    CMainWindowSession& operator=(const CMainWindowSession&) = delete;

    static const korvo::P<lvx::CToolManager>& tools() { return lvx::CToolManager::getInstance(); }
    fs::path pictures() const { return m_root / "pictures"; }

    korvo::P<lvx::CMainWindow> window;

private:
    // Declared before the builder and the application, so it is constructed ahead of them and
    // destroyed after them.
    lvxskintest::CShippedSkinPackages m_packages;
    fs::path m_root;
    korvo::P<korvo::gui::CGUIBuilder> m_builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    korvo::P<CBenchApp> m_app;
    korvo::P<lvx::IApp> m_previousApp;
    korvo::P<korvo::gui::IMessageBoxFactory> m_previousBoxes;
};

}
