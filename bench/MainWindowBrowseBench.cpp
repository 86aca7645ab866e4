// Going to the next picture in the main window (run under Xvfb): a folder
// of 24-megapixel camera JPEGs shown with the shipped skin; the time from
// the next-picture command until the picture is current and shown, against
// the picture tools' loadImage of the same file alone.
#include "korvo/StaticSetUp.h"
#include "support/MainWindowSession.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t photoWidth = 6000;
constexpr int32_t photoHeight = 4000;
constexpr int32_t photoCount = 4;

// Made by the first benchmark, ended before main returns (the packages
// must stop before the program's statics go).
std::unique_ptr<benchsupport::CMainWindowSession> session;

lvx::CMainWindow& window()
{
    if (!session)
        session = std::make_unique<benchsupport::CMainWindowSession>(photoCount, photoWidth, photoHeight);
    return *session->window;
}

void BM_MainWindowNextPicture(benchmark::State& state)
{
    lvx::CMainWindow& main = window();
    for (auto _ : state) {
        const korvo::P<lvx::CImageProcessor> before = main.getImageProcessor();
        main.selectNextFile();
        benchsupport::pumpUntil([&] { return main.getImageProcessor() && main.getImageProcessor() != before; });
    }
}
BENCHMARK(BM_MainWindowNextPicture)->Unit(benchmark::kMillisecond)->Iterations(photoCount)->Repetitions(3);

void BM_LoadImageAlone(benchmark::State& state)
{
    const korvo::P<korvo::IURI> file = window().getCurrFileURI();
    for (auto _ : state) {
        int32_t format = 0;
        benchmark::DoNotOptimize(benchsupport::CMainWindowSession::tools()->imageTools->loadImage(*file, &format));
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
    session.reset();
    benchsupport::printRatio(reporter, "BM_MainWindowNextPicture", "BM_LoadImageAlone", 1.5);
    benchmark::Shutdown();
    return 0;
}
