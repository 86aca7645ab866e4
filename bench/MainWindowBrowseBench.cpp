// Going to the next picture in the main window (run under Xvfb): a folder
// of 24-megapixel camera JPEGs shown with the shipped skin; the time from
// the next-picture command until the picture is current and shown, against
// the picture tools' loadImage of the same file alone.
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/SmartImageHistoryDataBase.h"
#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/shell/NamedImages.h"
#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/tools/ToolManager.h"
#include "lumivex/shell/FakeApp.h"
#include "lumivex/skins/ShippedSkinPackages.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/CGUIBuilder.h"
#include "korvo/gui/RGBAImage.h"
#include "korvo/gui/RGBAPixelFormat.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/MedianReporter.h"
#include "support/StringText.h"

#include "winapi/user32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t photoWidth = 6000;
constexpr int32_t photoHeight = 4000;
constexpr int32_t photoCount = 4;
// The picture tools' number of the JPEG format.
constexpr int32_t jpegFormat = 2;

// A picture as a camera gives it, roughly: shading, hard edges and grain.
korvo::P<korvo::gui::CRGBAImage> cameraPhoto()
{
    const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    korvo::P<korvo::gui::CRGBAImage> image =
        korvo::adopt(new korvo::gui::CRGBAImage(*format, korvo::CSize{photoWidth, photoHeight}));
    uint8_t* data = image->getData();
    uint32_t grain = 12345;
    for (int32_t y = 0; y < photoHeight; ++y) {
        for (int32_t x = 0; x < photoWidth; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const bool object = ((x / 700 + y / 500) % 3 == 0) && (x % 700 > 120);
            const int shade = (x * 160 / photoWidth) + (y * 60 / photoHeight) + (object ? 40 : 0);
            uint8_t* pixel = data + (static_cast<size_t>(y) * photoWidth + x) * 4;
            pixel[0] = static_cast<uint8_t>(std::clamp(shade / 2 + 50 + noise, 0, 255));
            pixel[1] = static_cast<uint8_t>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp(shade + 20 + noise, 0, 255));
            pixel[3] = 255;
        }
    }
    return image;
}

class CBrowseApp : public shelltest::CFakeApp {
public:
    CBrowseApp(korvo::P<korvo::gui::IGUIBuilder> builder, korvo::P<korvo::IURI> skinFolder)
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

// Runs the thread's messages until the condition holds.
template <class Condition>
void pumpUntil(Condition condition)
{
    const UINT_PTR recheck = SetTimer(nullptr, 0, 5, nullptr);
    MSG message{};
    while (!condition() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, recheck);
}

korvo::P<korvo::IURI> uriOf(const fs::path& path, bool folder = false)
{
    return korvo::nativePathToURI(testsupport::fromUtf8(path.string() + (folder ? "/" : "")));
}

class CBrowsing {
public:
    CBrowsing()
    {
        std::string pattern = (fs::temp_directory_path() / "lumivex-browse-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        fs::create_directories(m_root / "pictures");
        fs::create_directories(m_root / "database");
        const korvo::P<korvo::gui::CRGBAImage> photo = cameraPhoto();
        tools()->imageTools->setJpegQuality(0.9);
        for (int32_t i = 0; i < photoCount; ++i)
            tools()->imageTools->saveImage(*photo, *uriOf(m_root / "pictures" / ("photo" + std::to_string(i) + ".jpg")),
                                           jpegFormat);
        lvxskintest::CShippedSkinPackages::useSkin("Daylight");
        lvxskintest::CShippedSkinPackages::loadLayouts(*m_builder, "Daylight");
        lvx::registerProgramIcon();
        m_app = korvo::adopt(new CBrowseApp(m_builder, lvxskintest::CShippedSkinPackages::skinFolderURI("Daylight")));
        m_previousApp = std::exchange(lvx::IApp::global, m_app);
        m_app->userStrings["lastFolder"] = testsupport::utf8(uriOf(m_root / "pictures", true)->getText());
        tools()->historyManager = korvo::adopt(new lvx::CImageHistoryManager(
            lvx::CSmartImageHistoryDataBase::create(*uriOf(m_root / "database", true))));
        window = korvo::adopt(new lvx::CMainWindow(nullptr, {}));
        window->getFrame()->setVisible(true);
        pumpUntil([&] { return window->getImageProcessor() != nullptr; });
    }
    ~CBrowsing()
    {
        window->getFrame()->setVisible(false);
        window = nullptr;
        lvx::IApp::global = m_previousApp;
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    static const korvo::P<lvx::CToolManager>& tools() { return lvx::CToolManager::getInstance(); }

    korvo::P<lvx::CMainWindow> window;

private:
    lvxskintest::CShippedSkinPackages m_packages;
    fs::path m_root;
    korvo::P<korvo::gui::CGUIBuilder> m_builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    korvo::P<CBrowseApp> m_app;
    korvo::P<lvx::IApp> m_previousApp;
};

// Made by the first benchmark, ended before main returns (the packages
// must stop before the program's statics go).
std::unique_ptr<CBrowsing> browsingInstance;

CBrowsing& browsing()
{
    if (!browsingInstance)
        browsingInstance = std::make_unique<CBrowsing>();
    return *browsingInstance;
}

void BM_MainWindowNextPicture(benchmark::State& state)
{
    lvx::CMainWindow& window = *browsing().window;
    for (auto _ : state) {
        const korvo::P<lvx::CImageProcessor> before = window.getImageProcessor();
        window.selectNextFile();
        pumpUntil([&] { return window.getImageProcessor() && window.getImageProcessor() != before; });
    }
}
BENCHMARK(BM_MainWindowNextPicture)->Unit(benchmark::kMillisecond)->Iterations(photoCount)->Repetitions(3);

void BM_LoadImageAlone(benchmark::State& state)
{
    lvx::CMainWindow& window = *browsing().window;
    const korvo::P<korvo::IURI> file = window.getCurrFileURI();
    for (auto _ : state) {
        int32_t format = 0;
        benchmark::DoNotOptimize(CBrowsing::tools()->imageTools->loadImage(*file, &format));
    }
}
BENCHMARK(BM_LoadImageAlone)->Unit(benchmark::kMillisecond)->Iterations(photoCount)->Repetitions(3);

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    benchmark::Initialize(&argc, argv);
    benchsupport::CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    browsingInstance.reset();
    benchsupport::printRatio(reporter, "BM_MainWindowNextPicture", "BM_LoadImageAlone", 1.5);
    benchmark::Shutdown();
    return 0;
}
