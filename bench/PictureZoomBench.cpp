// Zooming a large picture in the main window (run under Xvfb): a 24-megapixel
// camera JPEG shown with the shipped skin in a 1920 x 1200 frame; the time of
// one zoom step (in, out, fit) from the command until the window is painted
// and the X server has it, against the scaling scan of just the picture part
// the view shows after the step into the view's size. Both run in turns in
// each repetition; the medians are compared at the end.
#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"
#include "lumivex/mainwindow/picture/ScaledPicture.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/CounterMedianReporter.h"
#include "support/InTurns.h"
#include "support/MainWindowSession.h"

#include <benchmark/benchmark.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int32_t photoWidth = 6000;
constexpr int32_t photoHeight = 4000;
constexpr korvo::CRect frameRect{0, 0, 1920, 1200};

enum EStep { zoomInStep, zoomOutStep, fitStep };
const char* const stepNames[] = {"in", "out", "fit"};

// Made by the first benchmark, ended before main returns (the packages
// must stop before the program's statics go).
std::unique_ptr<benchsupport::CMainWindowSession> session;

lvx::CMainWindow& window()
{
    if (!session) {
        session = std::make_unique<benchsupport::CMainWindowSession>(1, photoWidth, photoHeight);
        const korvo::P<korvo::gui::IFrameWindow>& frame = session->window->getFrame();
        frame->setRect(frameRect);
        frame->doLayout();
    }
    return *session->window;
}

// Paints what waits to be painted and waits for the X server.
void paintNow(lvx::CMainWindow& main)
{
    RedrawWindow(lvx::nativeWindowOf(main.getFrame().get()), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    gdk_display_sync(gdk_display_get_default());
}

template <class Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The zoom the step starts from: fitted before zooming in, twice zoomed in
// before zooming out or fitting.
void prepare(lvx::CMainWindow& main, EStep step)
{
    main.zoomAll();
    if (step != zoomInStep) {
        main.zoomIn();
        main.zoomIn();
    }
    paintNow(main);
}

double zoomStep(lvx::CMainWindow& main, EStep step)
{
    return secondsOf([&] {
        if (step == zoomInStep)
            main.zoomIn();
        else if (step == zoomOutStep)
            main.zoomOut();
        else
            main.zoomAll();
        paintNow(main);
    });
}

// What the view shows: the picture part in view, in picture pixels, and the
// view's size.
struct SShownPart {
    korvo::CRect source;
    korvo::CSize view;
};

SShownPart shownPart(lvx::CImageScrollPanel& view)
{
    const korvo::CRect visible = view.getVisibleRect();
    const double scale = view.getScale();
    const korvo::CSize full = view.getImageSize();
    const auto toPicture = [scale](int32_t value) { return static_cast<int32_t>(std::floor(value / scale)); };
    const int32_t left = std::min(toPicture(visible.x), full.width - 1);
    const int32_t top = std::min(toPicture(visible.y), full.height - 1);
    return {{left, top, std::min(std::max(toPicture(visible.width), 1), full.width - left),
             std::min(std::max(toPicture(visible.height), 1), full.height - top)},
            {visible.width, visible.height}};
}

double scanShownPart(korvo::gui::IImage& picture, const SShownPart& part)
{
    return secondsOf([&] {
        const korvo::P<korvo::gui::IImageScan> scan = korvo::gui::createScalingScan(
            picture.mustCreateScan(lvx::scalingFormat().get(), &part.source, nullptr), part.view);
        while (scan->nextLine())
            benchmark::DoNotOptimize(scan->getLine(0));
    });
}

// The time shown is the zoom step's.
void BM_ZoomStepAgainstScanOfTheShownPart(benchmark::State& state)
{
    lvx::CMainWindow& main = window();
    const auto step = static_cast<EStep>(state.range(0));
    lvx::CImageScrollPanel& view = *main.getPictureView();
    prepare(main, step);
    zoomStep(main, step);
    const SShownPart part = shownPart(view);
    const korvo::P<korvo::gui::IImage> picture = view.getImage();
    static int64_t round = 0;
    for (auto _ : state) {
        double zoomed = 0;
        double scanned = 0;
        benchsupport::runInTurns(
            round,
            [&] {
                prepare(main, step);
                zoomed = zoomStep(main, step);
            },
            [&] { scanned = scanShownPart(*picture, part); });
        state.SetIterationTime(zoomed);
        state.counters["zoom_step_s"] = zoomed;
        state.counters["scan_s"] = scanned;
    }
    state.counters["view_width"] = part.view.width;
    state.counters["view_height"] = part.view.height;
    state.counters["source_width"] = part.source.width;
}
BENCHMARK(BM_ZoomStepAgainstScanOfTheShownPart)
    ->Arg(zoomInStep)
    ->Arg(zoomOutStep)
    ->Arg(fitStep)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9);

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    benchmark::Initialize(&argc, argv);
    benchsupport::CCounterMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    session.reset();
    for (int step = zoomInStep; step <= fitStep; ++step) {
        const std::string name = "BM_ZoomStepAgainstScanOfTheShownPart/" + std::to_string(step);
        const double zoomed = reporter.counterMedian(name, "zoom_step_s");
        const double scanned = reporter.counterMedian(name, "scan_s");
        if (zoomed > 0 && scanned > 0)
            benchsupport::printRatio(std::string("zoom step ") + stepNames[step], "scan of the shown part",
                                     zoomed / scanned, 3.0);
    }
    benchmark::Shutdown();
    return 0;
}
