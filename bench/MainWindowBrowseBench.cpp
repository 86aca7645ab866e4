// Going to the next picture in the main window (run under Xvfb): a folder
// of 24-megapixel camera JPEGs shown with the shipped skin; the time from
// the next-picture command until the picture is current and shown, against
// the picture tools' loadImage of the same file alone. Both run in turns in
// each repetition, the load first in every other one; the medians are
// compared at the end. Then the memory the process holds resident: with
// the folder shown before the first picture, right after the last picture,
// and once the program has been idle for a while (the large buffer kept
// for the next picture is given back after a few idle seconds).
// Then a browse of 20 6-megapixel PNGs in a window of their own (the JPEG
// window ended first): the next picture against loadImage as above, and
// the minor page faults of each next picture against the picture's 4 KiB
// pages (a picture whose memory the one before it held faults few in).
#include "korvo/StaticSetUp.h"
#include "support/CounterMedianReporter.h"
#include "support/InTurns.h"
#include "support/MainWindowSession.h"
#include "support/MessageLoop.h"
#include "support/ProcessCost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int32_t photoWidth = 6000;
constexpr int32_t photoHeight = 4000;
constexpr int32_t photoCount = 4;
constexpr int32_t pngWidth = 3000;
constexpr int32_t pngHeight = 2000;
constexpr int32_t pngCount = 20;
constexpr std::chrono::seconds idleTime{6};
constexpr double mebibyte = 1024.0 * 1024.0;

// Made by the first benchmark, ended before main returns (the packages
// must stop before the program's statics go).
std::unique_ptr<benchsupport::CMainWindowSession> session;

std::unique_ptr<benchsupport::CMainWindowSession> pngSession;

// The memory resident with the folder shown, before the first picture.
double residentAtStart = 0;

double residentMebibytes()
{
    return static_cast<double>(benchsupport::residentBytes()) / mebibyte;
}

lvx::CMainWindow& window()
{
    if (!session) {
        session = std::make_unique<benchsupport::CMainWindowSession>(photoCount, photoWidth, photoHeight);
        residentAtStart = residentMebibytes();
    }
    return *session->window;
}

template <class Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double showNextPicture(lvx::CMainWindow& main)
{
    return secondsOf([&] {
        const korvo::P<lvx::CImageProcessor> before = main.getImageProcessor();
        main.selectNextFile();
        benchsupport::pumpUntil([&] { return main.getImageProcessor() && main.getImageProcessor() != before; });
    });
}

// The picture shown now, one of the same size as the next.
double loadCurrentPicture(lvx::CMainWindow& main)
{
    const korvo::P<korvo::IURI> file = main.getCurrFileURI();
    return secondsOf([&] {
        int32_t format = 0;
        benchmark::DoNotOptimize(benchsupport::CMainWindowSession::tools()->imageTools->loadImage(*file, &format));
    });
}

// The memory resident, in MiB.
struct SResidentMemory {
    double afterPictures = 0;
    double afterIdleTime = 0;
};

// After the pictures shown, and after the program has run its messages for
// the idle time.
SResidentMemory measureResidentMemory()
{
    SResidentMemory resident;
    resident.afterPictures = residentMebibytes();
    benchsupport::runMessagesFor(idleTime);
    resident.afterIdleTime = residentMebibytes();
    return resident;
}

// The JPEG session's memory, measured when it ends.
std::optional<SResidentMemory> jpegResident;

void endJpegSession()
{
    if (!session)
        return;
    jpegResident = measureResidentMemory();
    session.reset();
}

lvx::CMainWindow& pngWindow()
{
    if (!pngSession) {
        endJpegSession();
        pngSession = std::make_unique<benchsupport::CMainWindowSession>(pngCount, pngWidth, pngHeight,
                                                                        benchsupport::pngFormat);
    }
    return *pngSession->window;
}

int64_t minorFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The time shown is the next picture's.
void BM_NextPictureAgainstLoadImage(benchmark::State& state)
{
    lvx::CMainWindow& main = window();
    static int64_t round = 0;
    for (auto _ : state) {
        double shown = 0;
        double loaded = 0;
        benchsupport::runInTurns(
            round, [&] { shown = showNextPicture(main); }, [&] { loaded = loadCurrentPicture(main); });
        state.SetIterationTime(shown);
        state.counters["next_picture_s"] = shown;
        state.counters["load_image_s"] = loaded;
    }
}
BENCHMARK(BM_NextPictureAgainstLoadImage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9);

// The time shown is the next PNG's; its minor page faults are counted.
void BM_NextPngPictureAgainstLoadImage(benchmark::State& state)
{
    lvx::CMainWindow& main = pngWindow();
    static int64_t round = 0;
    for (auto _ : state) {
        double shown = 0;
        double loaded = 0;
        int64_t faults = 0;
        benchsupport::runInTurns(
            round,
            [&] {
                const int64_t before = minorFaultsSoFar();
                shown = showNextPicture(main);
                faults = minorFaultsSoFar() - before;
            },
            [&] { loaded = loadCurrentPicture(main); });
        state.SetIterationTime(shown);
        state.counters["next_picture_s"] = shown;
        state.counters["load_image_s"] = loaded;
        state.counters["page_faults"] = static_cast<double>(faults);
    }
}
BENCHMARK(BM_NextPngPictureAgainstLoadImage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(pngCount - 1);

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    benchmark::Initialize(&argc, argv);
    benchsupport::CCounterMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    endJpegSession();
    pngSession.reset();
    const double shown = reporter.counterMedian("BM_NextPictureAgainstLoadImage", "next_picture_s");
    const double loaded = reporter.counterMedian("BM_NextPictureAgainstLoadImage", "load_image_s");
    if (shown > 0 && loaded > 0)
        benchsupport::printRatio("next picture shown", "loadImage of the file", shown / loaded, 1.3);
    if (jpegResident)
        std::printf("resident memory: %.0f MiB with the folder shown, %.0f MiB after the next picture, %.0f MiB "
                    "after %lld s idle\n",
                    residentAtStart, jpegResident->afterPictures, jpegResident->afterIdleTime,
                    static_cast<long long>(idleTime.count()));
    const double pngShown = reporter.counterMedian("BM_NextPngPictureAgainstLoadImage", "next_picture_s");
    const double pngLoaded = reporter.counterMedian("BM_NextPngPictureAgainstLoadImage", "load_image_s");
    if (pngShown > 0 && pngLoaded > 0) {
        benchsupport::printRatio("next 6 MP PNG shown", "loadImage of the file", pngShown / pngLoaded, 1.3);
        const double pages = double{pngWidth} * pngHeight * 4 / 4096;
        const double faults = reporter.counterMedian("BM_NextPngPictureAgainstLoadImage", "page_faults");
        benchsupport::printRatio("next 6 MP PNG page faults", "the picture's 4 KiB pages", faults / pages, 0.05);
        std::printf("page faults a 6 MP PNG shown: %.0f (median)\n", faults);
    }
    benchmark::Shutdown();
    return 0;
}
