// What the red-eye tool's tests share: the tool's panel built from a layout
// on the fake window system, a fake main window as reactor, a fake picture
// panel at a chosen scale, a history database over a temporary folder whose
// "backup/" takes the red-eye data files on the disk, a system service that
// makes those files and runs a hook on each work pass, and the tool manager's
// real red-eye remover on the working picture.
#pragma once

#include "lumivex/support/DialogTestSupport.h"
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/mainwindow/toolpanels/ImageEditRedEyeModule.h"

#include "korvo/gui/window/MouseEvents.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "redeye/RedEyeTestSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace redeyemoduletest {

using korvo::P;
using korvo::String;

// The fixture loads this as "tool.xml" and finds its parts by id: redEyeTool for the window it
// builds, redEyeStateText for stateText. An id changed here must change there too.
constexpr const char* toolLayout = R"(<root>
  <frame id="redEyeTool" layout="growvert">
    <textfield id="redEyeCaption" text="Red eyes"/>
    <layoutgroup id="redEyeInfoGroup" layout="growvert">
      <textarea id="redEyeStateText" text="Drag a frame around the eyes."/>
      <space id="space1" height="10"/>
      <textarea id="red_eye_sketch_01" text="Step 1"/>
      <textarea id="red_eye_sketch_02" text="Step 2"/>
    </layoutgroup>
    <button id="redEyeUndoButton" text="Undo"/>
    <button id="redEyeFinishButton" text="Finish"/>
    <button id="redEyeCancelButton" text="Cancel"/>
  </frame>
</root>)";

// The disk system of the history tests that also makes unique files
// ("prefix", eight hexadecimal digits, "suffix"; or fails to while
// `failUniqueFiles` is set) and runs `onWork` on each work pass.
class CRedEyeTestSystem : public historytest::CDiskTestSystem {
public:
    P<korvo::IURI> createUniqueFile(const korvo::IURI* folder, const String& prefix, const String& suffix) override
    {
        // Noted before the failure check, so a refused request is listed as well.
        uniqueFileRequests.push_back(testsupport::utf8(prefix) + "*" + testsupport::utf8(suffix));
        if (failUniqueFiles)
            throw korvo::CError(String("disk full"));
        const std::filesystem::path folderPath(historytest::pathOf(folder));
        for (;;) {
            // The fixed seed makes the sequence of names repeat from run to run. The unsigned
            // product wraps at 32 bits: from 7 the first step gives 3429651764, hence the digits
            // CC6C5534.
            m_seed = m_seed * 1103515245u + 12345u;
            // Eight digits and the terminating zero fill this exactly.
            char digits[9];
            std::snprintf(digits, sizeof digits, "%08X", m_seed);
            const std::filesystem::path path =
                folderPath / (testsupport::utf8(prefix) + digits + testsupport::utf8(suffix));
            // O_EXCL makes the check for an existing file and the creation one step, so a name
            // already taken is refused instead of opened. Only EEXIST leads to another try with
            // the next seed; any other error is thrown, or a missing folder would keep the loop
            // running for ever.
            const int file = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
            if (file >= 0) {
                ::close(file);
                return historytest::uriOfPath(path);
            }
            if (errno != EEXIST)
                throw korvo::CError(String("cannot create the file"));
        }
    }
    void work() override
    {
        // Counted before the hook runs, so `onWork` sees the number of the pass it is in, the
        // first being 1. An empty hook must be skipped, since calling an empty std::function
        // throws.
        ++workPasses;
        if (onWork)
            onWork();
    }

    std::vector<std::string> uniqueFileRequests;
    bool failUniqueFiles = false;
    int32_t workPasses = 0;
    std::function<void()> onWork;

private:
    uint32_t m_seed = 7;
};

class CRedEyeApp : public shelltest::CFakeApp {
public:
    using CFakeApp::CFakeApp;

    P<korvo::gui::IImage> findImage(const String& id) override
    {
        // Every id gets the same image back, so this list is how a test tells which one was asked
        // for.
        foundImages.push_back(testsupport::utf8(id));
        return selectionImage;
    }

    std::vector<std::string> foundImages;
    P<korvo::gui::IImage> selectionImage = korvo::gui::newRGBAImage({100, 100}, *picturetest::workingFormat(8));
};

class CFakeReactor : public korvo::CObject, public lvx::IRedEyeReactor {
public:
    void onToolFinished(int32_t result) override { calls.push_back("onToolFinished " + std::to_string(result)); }
    void onImageChanged() override { calls.push_back("onImageChanged"); }
    void zoomAll() override { calls.push_back("zoomAll"); }
    // Leaves no entry in `calls`, so looking up the window does not disturb the order a test
    // expects there.
    P<korvo::gui::IWindow> getToolWindow() override { return toolWindow; }

    P<korvo::gui::IWindow> toolWindow;
    std::vector<std::string> calls;
};

// A picture view showing `picture` at `scale` window pixels per picture
// pixel; it records zooms, repaints, captures and move hooks.
class CFakePanel : public korvo::CObject, public lvx::IImagePanel {
public:
    // Only the raw pointers are recorded, in order; the panel neither owns the listeners nor calls
    // them.
    void setEditListener(lvx::IEditListener* listener) override { listeners.push_back(listener); }
    void repaint() override { ++repaints; }
    void zoomToRect(double x1, double y1, double x2, double y2, double factor) override
    {
        zooms.push_back({x1, y1, x2, y2, factor});
    }
    // Fractions are kept: at scale 2 the window point (5, 3) is the picture point (2.5, 1.5). The
    // scale is a divisor and must not be zero.
    lvx::CImagePoint windowToImage(int32_t x, int32_t y) override { return {x / scale, y / scale}; }
    // Adding a half and flooring rounds halves upwards on both sides of zero: at scale 1.5 an x of
    // 3 gives 4.5 and so 5, while -1 gives -1.5 and so -1.
    korvo::CPoint imageToWindow(double x, double y) override
    {
        return {static_cast<int32_t>(std::floor(x * scale + 0.5)),
                static_cast<int32_t>(std::floor(y * scale + 0.5))};
    }
    P<korvo::gui::IImage> getImage() override { return picture; }
    void paintImage(korvo::gui::IDraw* draw) override
    {
        // The scaled size is cut, not rounded as in imageToWindow: a picture 5 pixels wide at
        // scale 1.5 is painted 7 wide, though imageToWindow puts its right edge at 8.
        const korvo::CSize size = getImageSize();
        draw->drawImageScaled({0, 0, int32_t(size.width * scale), int32_t(size.height * scale)}, picture.get(),
                              nullptr);
    }
    void captureMouse(korvo::gui::IMouseButtonEvent*) override { ++captures; }
    void mouseMoveHook(korvo::gui::IMouseMoveEvent*) override { ++moveHooks; }
    korvo::CRect getVisibleRect() const override { return {}; }
    korvo::CSize getImageSize() override { return picture ? picture->getSize() : korvo::CSize{}; }

    struct SZoom {
        double x1, y1, x2, y2, factor;
        // Compares the doubles exactly, so expected zooms need values without rounding
        // differences.
        friend bool operator==(const SZoom&, const SZoom&) = default;
    };
    P<korvo::gui::IImage> picture;
    double scale = 1.0;
    std::vector<lvx::IEditListener*> listeners;
    std::vector<SZoom> zooms;
    int32_t repaints = 0;
    int32_t captures = 0;
    int32_t moveHooks = 0;
};

// A picture of the background colour with a face of two red eyes in the
// area.
inline P<korvo::gui::IRGBAImage> facePicture(korvo::CSize size, korvo::CRect face, int32_t pupilRadius,
                                             redeyetest::SFace* painted = nullptr)
{
    P<korvo::gui::IRGBAImage> picture = redeyetest::pictureOf(size.width, size.height);
    // The face is painted straight into the picture's own pixels; its description goes to the
    // caller only if `painted` is given.
    const redeyetest::SFace made = redeyetest::paintFace(imgu::planeOf(*picture), face, pupilRadius);
    if (painted)
        *painted = made;
    return picture;
}

class RedEyeModuleTest : public shelltest::AppDialogFixture {
protected:
    // The exchange installs a history manager over this test's database and keeps the previous one
    // for the destructor. In the body the layout must be loaded before the tool window is built
    // from it, and the reactor gets that window before the module receives the reactor.
    RedEyeModuleTest()
        : m_previousHistories(std::exchange(lvx::CToolManager::getInstance()->historyManager,
                                            korvo::adopt(new lvx::CImageHistoryManager(database))))
    {
        korvo::IStreamManager::global->addStreamFactory(
            korvo::adopt<korvo::IStreamFactory>(new korvo::win32::CDiskStreamFactory));
        loadLayout("tool.xml", toolLayout);
        reactor->toolWindow = builder->buildComponent(String("redEyeTool"), nullptr, {});
        module = korvo::adopt(new lvx::CImageEditRedEyeModule(*panel, frame.get(), reactor.get()));
    }
    // The body runs before the members are destroyed, so the shared tool manager has its earlier
    // histories back before this test's database and folder go.
    ~RedEyeModuleTest() override { lvx::CToolManager::getInstance()->historyManager = m_previousHistories; }

    // A run of the tool on the picture, as the image processor starts it.
    void start(const P<korvo::gui::IRGBAImage>& picture)
    {
        // The working picture and the panel get the same picture, so what is edited and what is
        // shown agree at the start.
        historytest::ScopedWorkingPicture::working()->setImage(*picture);
        panel->picture = picture;
        history = korvo::adopt(new lvx::CImageHistory(historytest::uriOfPath(folder.file("eyes.png")), database));
        run = lvx::createOperationHistory();
        // The run joins the history before Init receives both.
        history->addOperation(run);
        module->Init(run, history);
        // Drops what the reactor recorded during Init, so tests see only later calls. The panel's
        // counters and zooms are not reset.
        reactor->calls.clear();
    }

    static P<korvo::gui::IImage> current() { return historytest::ScopedWorkingPicture::current(); }
    static std::vector<historytest::SPixel> currentPixels() { return historytest::pixelsOf(*current()); }

    void mouse(int32_t action, korvo::CPoint position, int32_t button = korvo::gui::mouseButtonLeft)
    {
        // Goes straight to the module, past the panel. The event's owner is a temporary that lives
        // until the call returns.
        module->mouseButton(
            korvo::adopt(new korvo::gui::CMouseButtonEvent(nullptr, button, action, position)).get());
    }
    void moveTo(korvo::CPoint position)
    {
        module->mouseMoved(korvo::adopt(new korvo::gui::CMouseMoveEvent(nullptr, position)).get());
    }
    // Press, move and release with the left button, in window pixels.
    void drag(korvo::CPoint from, korvo::CPoint to)
    {
        // A single move leads straight to the end point, where the button is also released. At
        // scale 0.5 a drag from (10, 10) to (30, 20) spans (20, 20) to (60, 40) in the panel's
        // picture coordinates.
        mouse(korvo::gui::mouseButtonDown, from);
        moveTo(to);
        mouse(korvo::gui::mouseButtonUp, to);
    }
    void pressButton(const char* id) { press(*reactor->toolWindow, id); }

    P<korvo::gui::IWindow> control(const char* id) { return reactor->toolWindow->findChildByID(String(id), true); }
    std::string stateText() { return testsupport::utf8(control("redEyeStateText")->getText()); }

    // The files in the backup folder, by name.
    std::vector<std::string> backupFiles() const
    {
        std::vector<std::string> names;
        // Throws if the "backup" folder does not exist; subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "backup"))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives no fixed order, so sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the folder outlives whatever
    // below works in it.
    testsupport::TemporaryFolder folder;
    historytest::ScopedDiskServices services;
    const P<CRedEyeTestSystem> system = korvo::adopt(new CRedEyeTestSystem);
    testsupport::ScopedGlobalSystem m_redEyeSystem{system};
    const P<CRedEyeApp> redEyeApp = korvo::adopt(new CRedEyeApp(builder, icon));
    shelltest::ScopedApp m_redEyeApp{redEyeApp};
    historytest::ScopedWorkingPicture working{historytest::samplePicture()};
    const P<historytest::CFolderHistoryDatabase> database =
        korvo::adopt(new historytest::CFolderHistoryDatabase(folder.path()));
    const P<CFakePanel> panel = korvo::adopt(new CFakePanel);
    const P<CFakeReactor> reactor = korvo::adopt(new CFakeReactor);
    // Built from the bare panel and reactor, so it stays declared after them and is destroyed
    // first.
    P<lvx::CImageEditRedEyeModule> module;
    // Null until start() is called, as is `run`.
    P<lvx::CImageHistory> history;
    P<lvx::COperationHistory> run;

private:
    // Must stay declared after `database`, which its initialiser reads.
    P<lvx::CImageHistoryManager> m_previousHistories;
};

}
