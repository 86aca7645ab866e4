// The picture view on the display, under Xvfb (scripts/with-xvfb): a full
// repaint of the view showing a 4000 x 3000 picture in a 1200 x 800 frame,
// at zoom 1 (the whole picture fitted) and at zoom 8 (scrolled to the
// middle), against a double-buffered canvas of the view's size whose
// painter draws only the visible part of the picture scaled over it.
#include "korvo/Cast.h"
#include "korvo/PackageManager.h"
#include "korvo/StaticSetUp.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/windows/PlatformPackage.h"
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/MedianReporter.h"
#include "support/MessageLoop.h"
#include "support/NativeWindowPackages.h"

#include "winapi/user32.h"

#include <benchmark/benchmark.h>
#include <gdk/gdk.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace korvo;
using namespace korvo::gui;
using benchsupport::CMedianReporter;
using benchsupport::printRatio;

namespace {

// Times two ways of putting the same picture part on the screen and prints their medians side by
// side. Each benchmark builds its own shown frame, lets the message loop run, repaints once
// untimed and then times forced repaints. The reference first opens a picture view at the same
// zoom, only to learn its visible size and source rectangle, and closes it before its own canvas
// exists. Both sides draw the one shared picture, so its creation stays outside the timed loops.
constexpr CSize pictureSize{4000, 3000};
constexpr CSize frameSize{1200, 800};
constexpr int blankFrame = 1;

// An opaque picture in the program's working format, with smooth colours.
P<CRGBAImage> cameraPicture()
{
    const P<CRGBAPixelFormat> format = newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    P<CRGBAImage> image = adopt(new CRGBAImage(*format, pictureSize));
    uint8_t* data = image->getData();
    for (int32_t y = 0; y < pictureSize.height; ++y) {
        for (int32_t x = 0; x < pictureSize.width; ++x) {
            // Alpha stays 255, red follows x, green y and blue their sum, each wrapping at 256.
            // Pixel (300, 10) gives red 44, green 10 and blue 54, that is 0xFF2C0A36.
            const uint32_t pixel = 0xFF000000u | static_cast<uint32_t>(x % 256) << 16
                | static_cast<uint32_t>(y % 256) << 8 | static_cast<uint32_t>((x + y) % 256);
            // The offset takes rows as packed without padding, 4 bytes a pixel, so a row is 16000
            // bytes long.
            std::memcpy(data + (static_cast<size_t>(y) * pictureSize.width + static_cast<size_t>(x)) * 4, &pixel, 4);
        }
    }
    return image;
}

const P<CRGBAImage>& picture()
{
    static const P<CRGBAImage> image = cameraPicture();
    return image;
}

// Paints the window and what lies in it now, and waits for the X server.
void repaintNow(HWND window)
{
    // The null rectangle and region mark the whole window as dirty; without RDW_INVALIDATE a
    // repeated call would find nothing to paint. RDW_UPDATENOW paints before the call returns.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Drawing requests are only queued for the server, so without this wait the time would leave
    // out the server's share.
    gdk_display_sync(gdk_display_get_default());
}

P<CFrameWindow> shownFrame()
{
    P<CFrameWindow> frame =
        adopt(new CFrameWindow(blankFrame, String::fromLatin1Literal("bench"), nullptr, nullptr, nullptr));
    frame->setLayout(createGrowLayout(growVertical).get());
    frame->setRect({0, 0, frameSize.width, frameSize.height});
    frame->setVisible(true);
    return frame;
}

// The picture view in a frame at the zoom, scrolled to the picture's middle.
class CPictureView {
public:
    explicit CPictureView(double zoom)
    {
        m_panel = adopt(new lvx::CImageScrollPanel(m_frame.get()));
        m_panel->setLayoutParams(adopt(new CGrowLayoutParams(1, 1, 0.5, 0.5)).get());
        m_frame->addChild(m_panel.get(), nullptr);
        m_panel->setImage(picture().get(), true);
        // The layout comes before the zoom because the centring below reads the view's size.
        m_frame->doLayout();
        if (zoom > 1.0) {
            m_panel->zoomBy(zoom);
            const CSize canvas = m_panel->getInnerWindow().getSize();
            const CSize view = m_panel->getViewSize();
            // Half of what the canvas exceeds the view by: a canvas 9600 wide in a view 1200 wide
            // scrolls to 4200.
            m_panel->setScrollPosition({(canvas.width - view.width) / 2, (canvas.height - view.height) / 2});
        }
        // Gives pending window messages time to be handled before a caller starts timing.
        benchsupport::runMessagesFor(std::chrono::milliseconds(300));
    }
    ~CPictureView() { m_frame->dispose(); }
    CPictureView(const CPictureView&) = delete;
    CPictureView& operator=(const CPictureView&) = delete;

    HWND panelWindow() { return lvx::nativeWindowOf(m_panel.get()); }
    CRect visibleRect() const { return m_panel->getVisibleRect(); }
    double scale() const { return m_panel->getScale(); }

private:
    P<CFrameWindow> m_frame = shownFrame();
    P<lvx::CImageScrollPanel> m_panel;
};

// Draws one part of the picture scaled over the whole canvas.
class CPartPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    // Keeps its own copy of the rectangle, so the view it was measured from may be gone by the
    // time of painting.
    explicit CPartPainter(const CRect& source) : m_source(source) {}

    void paint(ICanvasWindow* window, IDraw* draw) override
    {
        draw->drawImageScaled(window->getClientRect(), picture().get(), &m_source);
    }

private:
    CRect m_source;
};

// The picture part that the view shows: its visible rectangle in picture
// pixels.
CRect visibleSource(const CPictureView& view)
{
    // The visible rectangle is in zoomed pixels, so dividing by the scale leads back to the
    // picture. At scale 2, {1400, 1100, 1200, 800} becomes {700, 550, 600, 400}; fractions are cut
    // off.
    const CRect visible = view.visibleRect();
    const double scale = view.scale();
    const auto toPicture = [scale](int32_t value) { return static_cast<int32_t>(value / scale); };
    return {toPicture(visible.x), toPicture(visible.y), toPicture(visible.width), toPicture(visible.height)};
}

void pictureViewRepaint(benchmark::State& state)
{
    CPictureView view(static_cast<double>(state.range(0)));
    const HWND panel = view.panelWindow();
    // The first repaint is left untimed, so one-time costs stay out of the loop.
    repaintNow(panel);
    for (auto _ : state)
        repaintNow(panel);
    const CRect visible = view.visibleRect();
    state.counters["view_width"] = visible.width;
    state.counters["view_height"] = visible.height;
}
// The argument is the zoom. Each zoom gets 90 timed repaints, 30 in each of three repetitions.
BENCHMARK(pictureViewRepaint)->Arg(1)->Arg(8)->Iterations(30)->Repetitions(3)->Unit(benchmark::kMillisecond);

void visiblePartDrawnScaled(benchmark::State& state)
{
    CRect visible;
    CRect source;
    {
        // The inner scope disposes of this view's frame before the canvas gets its own; only the
        // two rectangles are kept.
        const CPictureView view(static_cast<double>(state.range(0)));
        visible = view.visibleRect();
        source = visibleSource(view);
    }
    const P<CFrameWindow> frame = shownFrame();
    const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(frame.get(), nullptr, nullptr, nullptr, nullptr));
    canvas->ensureCore();
    // The canvas takes the size of the view's visible rectangle, so both sides fill equally many
    // pixels.
    canvas->setRect({0, 0, visible.width, visible.height});
    canvas->setDoubleBuffered(true);
    const P<CPartPainter> painter = adopt(new CPartPainter(source));
    canvas->setPainter(painter.get());
    benchsupport::runMessagesFor(std::chrono::milliseconds(300));
    const HWND window = lvx::nativeWindowOf(canvas.get());
    repaintNow(window);
    for (auto _ : state)
        repaintNow(window);
    // Detached first, so the frame is disposed of with no painter set on the canvas.
    canvas->setPainter(nullptr);
    frame->dispose();
}
BENCHMARK(visiblePartDrawnScaled)->Arg(1)->Arg(8)->Iterations(30)->Repetitions(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    setUpStatics();
    // Must be a named local: it has to live until the benchmarks have run.
    const benchsupport::CNativeWindowPackages packages;
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // These texts must match the Arg values of both benchmarks, since the medians are looked up by
    // name.
    for (const char* zoom : {"1", "8"}) {
        const std::string ours = std::string("pictureViewRepaint/") + zoom;
        const std::string theirs = std::string("visiblePartDrawnScaled/") + zoom;
        std::printf("zoom %s: view %.2f ms, visible part alone %.2f ms\n", zoom, reporter.median(ours),
                    reporter.median(theirs));
        printRatio(reporter, ours, theirs, 2.0);
    }
    return 0;
}
