// What the image processor's tests share: a temporary folder of picture
// files on the disk services of the history tests, a history database in
// the folder's "backup/", the tool manager's picture tools wrapped in a spy
// that records the lossless turns and saves (and can make saves fail, and
// hears each load begin), a
// fake enhancer, a fake application, a fake picture panel and tool module.
#pragma once

#include "lumivex/support/FakeApp.h"
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/mainwindow/picture/ImageProcessor.h"

#include "korvo/Errors.h"

#include <FreeImage.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace processortest {

using historytest::SPixel;

// The real picture tools, with a record of the lossless turns and saves.
class CSpyImageTools : public korvo::CObject, public lvx::IImageTools {
public:
    explicit CSpyImageTools(korvo::P<lvx::IImageTools> real) : m_real(std::move(real)) {}

    bool isSupportedFile(const korvo::String& fileName) override { return m_real->isSupportedFile(fileName); }
    korvo::P<korvo::gui::IImage> loadImage(const korvo::IURI& file, int32_t* format,
                                           bool* damaged = nullptr) override
    {
        if (beforeLoad)
            beforeLoad();
        return m_real->loadImage(file, format, damaged);
    }
    void saveImage(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                   const korvo::IURI* original) override
    {
        savedFormats.push_back(format);
        if (failSaves)
            throw korvo::CError(korvo::String("disk full"));
        m_real->saveImage(image, file, format, original);
    }
    void saveImageWith(korvo::gui::IImage& image, const korvo::IURI& file, int32_t format,
                       const korvo::IURI* original, const lvx::PictureFileFinish& finish) override
    {
        savedFormats.push_back(format);
        if (failSaves)
            throw korvo::CError(korvo::String("disk full"));
        m_real->saveImageWith(image, file, format, original, finish);
    }
    void setJpegQuality(double quality) override { m_real->setJpegQuality(quality); }
    korvo::P<korvo::gui::IImage> rotateImage(korvo::gui::IImage& image, double angle) override
    {
        ++rotateImageCalls;
        return m_real->rotateImage(image, angle);
    }
    korvo::P<korvo::gui::IImage> loadThumbnail(const korvo::IURI& file, int32_t size) override
    {
        return m_real->loadThumbnail(file, size);
    }
    bool rotateJpegLossless(const korvo::IURI& file, double angle) override
    {
        if (beforeTurn)
            beforeTurn();
        const bool turned = m_real->rotateJpegLossless(file, angle);
        losslessTurns.push_back({angle, turned});
        return turned;
    }
    korvo::P<korvo::IArray> getSupportedExtensions() override { return m_real->getSupportedExtensions(); }

    struct STurn {
        double angle;
        bool done;
        friend bool operator==(const STurn&, const STurn&) = default;
    };
    // Called as each lossless turn begins, when set.
    std::function<void()> beforeTurn;
    // Called as each load begins, when set.
    std::function<void()> beforeLoad;
    std::vector<STurn> losslessTurns;
    std::vector<int32_t> savedFormats;
    int32_t rotateImageCalls = 0;
    bool failSaves = false;

private:
    korvo::P<lvx::IImageTools> m_real;
};

class CFeatureApp : public shelltest::CFakeApp {
public:
    CFeatureApp() : CFakeApp(nullptr, nullptr) {}
    bool isFeatureEnabled(uint32_t feature) override { return disabled.count(feature) == 0; }

    std::set<uint32_t> disabled;
};

class CFakePanel : public korvo::CObject, public lvx::IImagePanel {
public:
    void setEditListener(lvx::IEditListener* listener) override { listeners.push_back(listener); }
    void repaint() override {}
    void zoomToRect(double, double, double, double, double) override {}
    lvx::CImagePoint windowToImage(int32_t x, int32_t y) override { return {double(x), double(y)}; }
    korvo::CPoint imageToWindow(double x, double y) override { return {int32_t(x), int32_t(y)}; }
    korvo::P<korvo::gui::IImage> getImage() override { return nullptr; }
    void paintImage(korvo::gui::IDraw*) override {}
    void captureMouse(korvo::gui::IMouseButtonEvent*) override {}
    void mouseMoveHook(korvo::gui::IMouseMoveEvent*) override {}
    korvo::CRect getVisibleRect() const override { return {}; }
    korvo::CSize getImageSize() override { return {}; }

    // Every setEditListener argument in order.
    std::vector<lvx::IEditListener*> listeners;
};

class CFakeToolModule : public korvo::CObject, public lvx::IEditToolModule {
public:
    void paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw*) override {}
    void mouseButton(korvo::gui::IMouseButtonEvent*) override {}
    void mouseMoved(korvo::gui::IMouseMoveEvent*) override {}
    void beginEdit(korvo::P<lvx::COperationHistory> run, korvo::P<lvx::CImageHistory> pictureHistory) override
    {
        runs.push_back(run);
        histories.push_back(pictureHistory);
    }

    std::vector<korvo::P<lvx::COperationHistory>> runs;
    std::vector<korvo::P<lvx::CImageHistory>> histories;
};

// A picture whose four quarters differ, so turns and mirrors show.
inline SPixel quarterColours(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    return {static_cast<uint8_t>(right ? 220 : 30), static_cast<uint8_t>(bottom ? 200 : 40),
            static_cast<uint8_t>(right == bottom ? 180 : 60), 255};
}

class ImageProcessorTest : public testing::Test {
protected:
    ImageProcessorTest()
        : m_previousTools(std::exchange(tools()->imageTools, spy))
        , m_previousHistories(
              std::exchange(tools()->historyManager, korvo::adopt(new lvx::CImageHistoryManager(database))))
    {
        spy->setJpegQuality(0.95);
    }
    ~ImageProcessorTest() override
    {
        tools()->imageTools = m_previousTools;
        tools()->historyManager = m_previousHistories;
    }

    static const korvo::P<lvx::CToolManager>& tools() { return lvx::CToolManager::getInstance(); }

    std::string path(const std::string& name) const { return folder.file(name); }
    korvo::P<korvo::IURI> uri(const std::string& name) const { return historytest::uriOfPath(path(name)); }

    // A picture file of the four quarter colours, written by FreeImage.
    void writePicture(const std::string& name, int32_t width, int32_t height, FREE_IMAGE_FORMAT format)
    {
        const picturetest::Bitmap bitmap = picturetest::makeBitmap(
            width, height, 24, [&](int32_t x, int32_t y) { return quarterColours(x, y, width, height); });
        ASSERT_TRUE(FreeImage_Save(format, bitmap.get(), path(name).c_str(), format == FIF_JPEG ? 95 : 0));
    }

    korvo::P<lvx::CImageProcessor> open(const std::string& name, const lvx::SEditToolFactories& factories = {})
    {
        return korvo::adopt(
            new lvx::CImageProcessor(*uri(name), *panel, nullptr, nullptr, nullptr, nullptr, factories));
    }

    std::string backupPath(const std::string& name) const { return database->backupPath(uri(name).get()).string(); }

    testsupport::TemporaryFolder folder;
    historytest::ScopedDiskServices services;
    historytest::ScopedWorkingPicture working{historytest::samplePicture()};
    historytest::ScopedFakeEnhancer enhancer;
    korvo::P<CFeatureApp> app = korvo::adopt(new CFeatureApp);
    shelltest::ScopedApp scopedApp{app};
    korvo::P<CFakePanel> panel = korvo::adopt(new CFakePanel);
    korvo::P<historytest::CFolderHistoryDatabase> database =
        korvo::adopt(new historytest::CFolderHistoryDatabase(folder.path()));
    korvo::P<CSpyImageTools> spy = korvo::adopt(new CSpyImageTools(lvx::CFreeImageTools::create()));

private:
    korvo::P<lvx::IImageTools> m_previousTools;
    korvo::P<lvx::CImageHistoryManager> m_previousHistories;
};

}
