// The native canvas and scroll panel on the display, under Xvfb
// (scripts/with-xvfb):
// - a full repaint of a 1920 x 1080 double-buffered canvas whose painter
//   fills it opaquely (the fill into the pooled buffer and the buffer's copy
//   to the window), against a cairo solid fill of a 1920 x 1080 image
//   surface painted onto another one; with the double buffers made per
//   paint after the first, which should be none;
// - one wheel step of a 10,000-pixel-high canvas in the content panel of a
//   scroll panel with a 1920 x 1080 view (the wheel's new position, then the
//   view invalidated and painted at once: the layer moves the content's
//   window and paints the whole view again), against one full repaint of
//   that view.
#include "korvo/Cast.h"
#include "korvo/PackageManager.h"
#include "korvo/StaticSetUp.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/CScrollPanel.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/PlatformPackage.h"
#include "support/MedianReporter.h"
#include "support/MessageLoop.h"
#include "support/NativeWindowPackages.h"

#include "winapi/user32.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gdk/gdk.h>

#include <chrono>
#include <cstdio>

using namespace korvo;
using namespace korvo::gui;
using benchsupport::CMedianReporter;
using benchsupport::printRatio;

namespace {

constexpr int32_t viewWidth = 1920;
constexpr int32_t viewHeight = 1080;
constexpr int32_t contentHeight = 10000;
constexpr int blankFrame = 1;

// Fills what it is asked to paint, in a colour that changes every paint.
class CFillingPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    void paint(ICanvasWindow*, IDraw* draw) override
    {
        ++paints;
        draw->setColor(CColor(0x203040u + static_cast<uint32_t>(paints % 7) * 0x101010u));
        draw->fillRect(draw->getClipRect());
    }

    int64_t paints = 0;
};

HWND windowOf(IWindow* window)
{
    return mustCast<korvo::gui::win32::IWin32CoreWindow>(window->getPlatformCore().get())->getHWND();
}

P<CFrameWindow> shownFrame()
{
    P<CFrameWindow> frame =
        adopt(new CFrameWindow(blankFrame, String::fromLatin1Literal("bench"), nullptr, nullptr, nullptr));
    frame->setRect({0, 0, viewWidth, viewHeight});
    frame->setVisible(true);
    return frame;
}

// Paints the window and what lies in it now, and waits for the X server.
void repaintNow(HWND window, UINT extraFlags)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | extraFlags);
    gdk_display_sync(gdk_display_get_default());
}

size_t doubleBuffersMade()
{
    return dynamic_cast<korvo::gui::win32::CWindowSystem&>(*defaultWindowSystem).getCreatedDoubleBufferCount();
}

void doubleBufferedCanvasRepaint(benchmark::State& state)
{
    const P<CFrameWindow> frame = shownFrame();
    const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(frame.get(), nullptr, nullptr, nullptr, nullptr));
    canvas->ensureCore();
    canvas->setRect({0, 0, viewWidth, viewHeight});
    canvas->setDoubleBuffered(true);
    const P<CFillingPainter> painter = adopt(new CFillingPainter);
    canvas->setPainter(painter.get());
    benchsupport::runMessagesFor(std::chrono::milliseconds(300));
    const HWND window = windowOf(canvas.get());
    repaintNow(window, RDW_INVALIDATE);
    const size_t madeBefore = doubleBuffersMade();
    const int64_t paintsBefore = painter->paints;
    for (auto _ : state)
        repaintNow(window, RDW_INVALIDATE);
    const auto paints = static_cast<double>(painter->paints - paintsBefore);
    state.counters["paints"] = paints;
    state.counters["buffers_made_per_paint"] =
        paints > 0 ? static_cast<double>(doubleBuffersMade() - madeBefore) / paints : -1.0;
    canvas->setPainter(nullptr);
}
BENCHMARK(doubleBufferedCanvasRepaint)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

void cairoFillAndPaintOfAnImageSurface(benchmark::State& state)
{
    cairo_surface_t* buffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, viewWidth, viewHeight);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, viewWidth, viewHeight);
    cairo_t* fill = cairo_create(buffer);
    cairo_t* copy = cairo_create(target);
    int fills = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(fill, (fills++ % 7) / 7.0, 0.5, 0.25);
        cairo_paint(fill);
        cairo_surface_flush(buffer);
        cairo_set_source_surface(copy, buffer, 0, 0);
        cairo_paint(copy);
        cairo_surface_flush(target);
    }
    cairo_destroy(copy);
    cairo_destroy(fill);
    cairo_surface_destroy(target);
    cairo_surface_destroy(buffer);
}
BENCHMARK(cairoFillAndPaintOfAnImageSurface)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

// A frame with a scroll panel showing a 1920 x 1080 view of a tall canvas.
class CScrollView {
public:
    CScrollView()
    {
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        m_frame = adopt(new CFrameWindow(blankFrame, String::fromLatin1Literal("bench"), nullptr, nullptr, nullptr));
        m_frame->setRect({0, 0, viewWidth + barWidth, viewHeight});
        m_panel = adopt(new CScrollPanel(m_frame.get(), nullptr, nullptr, nullptr, nullptr));
        m_panel->setScrollMode(scrollModeVertical);
        m_panel->ensureCore();
        m_panel->setRect({0, 0, viewWidth + barWidth, viewHeight});
        const P<IScrollContentPanel> content = m_panel->getContentPanel();
        content->setSize({viewWidth, contentHeight});
        m_canvas = adopt(new CCanvasWindow(content.get(), nullptr, nullptr, nullptr, nullptr));
        m_canvas->ensureCore();
        m_canvas->setRect({0, 0, viewWidth, contentHeight});
        m_canvas->setDoubleBuffered(true);
        m_canvas->setPainter(&painter);
        mustCast<ICoreScrollPanel>(m_panel->getPlatformCore().get())->updateScrollBars();
        m_frame->setVisible(true);
        benchsupport::runMessagesFor(std::chrono::milliseconds(300));
    }
    ~CScrollView() { m_canvas->setPainter(nullptr); }
    CScrollView(const CScrollView&) = delete;
    CScrollView& operator=(const CScrollView&) = delete;

    HWND panelWindow() { return windowOf(m_panel.get()); }
    CPoint position() const { return m_panel->getScrollPosition(); }

    CFillingPainter painter;

private:
    P<CFrameWindow> m_frame;
    P<CScrollPanel> m_panel;
    P<CCanvasWindow> m_canvas;
};

void wheelStepOfATallContent(benchmark::State& state)
{
    CScrollView view;
    const HWND panel = view.panelWindow();
    repaintNow(panel, RDW_INVALIDATE);
    int step = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        // Down and back up, so that every step moves.
        const int delta = step++ % 2 == 0 ? -WHEEL_DELTA : WHEEL_DELTA;
        const int before = view.position().y;
        SendMessageW(panel, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(100, 100));
        moved += view.position().y != before ? 1 : 0;
        repaintNow(panel, RDW_INVALIDATE);
    }
    state.counters["steps_that_moved"] = static_cast<double>(moved);
    state.counters["paints"] = static_cast<double>(view.painter.paints);
}
BENCHMARK(wheelStepOfATallContent)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

void fullRepaintOfTheView(benchmark::State& state)
{
    CScrollView view;
    const HWND panel = view.panelWindow();
    for (auto _ : state)
        repaintNow(panel, RDW_INVALIDATE);
    state.counters["paints"] = static_cast<double>(view.painter.paints);
}
BENCHMARK(fullRepaintOfTheView)->Iterations(100)->Repetitions(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    setUpStatics();
    const benchsupport::CNativeWindowPackages packages;
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter, "doubleBufferedCanvasRepaint", "cairoFillAndPaintOfAnImageSurface", 2.0);
    printRatio(reporter, "wheelStepOfATallContent", "fullRepaintOfTheView", 2.0);
    return 0;
}
