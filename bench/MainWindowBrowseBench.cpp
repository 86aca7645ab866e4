// Going to the next picture in the main window (run under Xvfb): a folder
// of 24-megapixel camera JPEGs shown with the shipped skin; the time from
// the next-picture command until the picture is current and shown, against
// the picture tools' loadImage of the same file alone. Both run in turns in
// each repetition, the load first in every other one; the medians are
// compared at the end. Then the memory the process holds resident: with
// the folder shown before the first picture, right after the last picture,
// and once the program has been idle for a while (the large buffer kept
// for the next picture is given back after a few idle seconds).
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

namespace {

constexpr int32_t photoWidth = 6000;
constexpr int32_t photoHeight = 4000;
constexpr int32_t photoCount = 4;
constexpr std::chrono::seconds idleTime{6};
constexpr double mebibyte = 1024.0 * 1024.0;

// Made by the first benchmark, ended before main returns (the packages
// must stop before the program's statics go).
std::unique_ptr<benchsupport::CMainWindowSession> session;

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

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    benchmark::Initialize(&argc, argv);
    benchsupport::CCounterMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const SResidentMemory resident = session ? measureResidentMemory() : SResidentMemory{};
    session.reset();
    const double shown = reporter.counterMedian("BM_NextPictureAgainstLoadImage", "next_picture_s");
    const double loaded = reporter.counterMedian("BM_NextPictureAgainstLoadImage", "load_image_s");
    if (shown > 0 && loaded > 0)
        benchsupport::printRatio("next picture shown", "loadImage of the file", shown / loaded, 1.3);
    std::printf("resident memory: %.0f MiB with the folder shown, %.0f MiB after the next picture, %.0f MiB after "
                "%lld s idle\n",
                residentAtStart, resident.afterPictures, resident.afterIdleTime,
                static_cast<long long>(idleTime.count()));
    benchmark::Shutdown();
    return 0;
}
