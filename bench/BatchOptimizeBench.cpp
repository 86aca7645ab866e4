// Optimizing a whole folder in the main window (run under Xvfb): 50 camera
// JPEGs of 12 megapixels (4000 x 3000), the batch against loading,
// optimizing and saving each of the same pictures through the picture tools
// and the enhancer one by one, each twice. Each side works on fresh copies of the
// pictures; the batch also backs each picture up and writes its history.
#include "korvo/StaticSetUp.h"
#include "lumivex/image/ImageEnhancer.h"
#include "support/MainWindowSession.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t photoWidth = 4000;
constexpr int32_t photoHeight = 3000;
constexpr int32_t photoCount = 50;

std::unique_ptr<benchsupport::CMainWindowSession> session;
// The pictures as written, kept apart from the folder the batch changes.
fs::path originals;

benchsupport::CMainWindowSession& batchSession()
{
    if (!session) {
        session = std::make_unique<benchsupport::CMainWindowSession>(photoCount, photoWidth, photoHeight);
        originals = session->pictures().parent_path() / "originals";
        fs::create_directories(originals);
        for (const auto& entry : fs::directory_iterator(session->pictures()))
            fs::copy_file(entry.path(), originals / entry.path().filename());
    }
    return *session;
}

// Puts the original pictures back and forgets their backups.
void restorePictures(benchsupport::CMainWindowSession& batch)
{
    batch.tools()->historyManager->getDataBase()->removeAll();
    for (const auto& entry : fs::directory_iterator(originals))
        fs::copy_file(entry.path(), batch.pictures() / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
}

void BM_BatchOptimizeFolder(benchmark::State& state)
{
    benchsupport::CMainWindowSession& batch = batchSession();
    for (auto _ : state) {
        state.PauseTiming();
        restorePictures(batch);
        state.ResumeTiming();
        batch.window->processAllFiles(true);
    }
}
BENCHMARK(BM_BatchOptimizeFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

void BM_LoadOptimizeSaveEach(benchmark::State& state)
{
    benchsupport::CMainWindowSession& batch = batchSession();
    const korvo::P<lvx::CToolManager>& tools = batch.tools();
    for (auto _ : state) {
        state.PauseTiming();
        restorePictures(batch);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(batch.pictures()))
            files.push_back(entry.path());
        state.ResumeTiming();
        for (const fs::path& file : files) {
            const korvo::P<korvo::IURI> uri = benchsupport::uriOf(file);
            int32_t format = 0;
            const korvo::P<korvo::gui::IImage> picture = tools->imageTools->loadImage(*uri, &format);
            const korvo::P<korvo::gui::IImage> optimized = tools->imageEnhancer->enhance(*picture);
            tools->imageTools->saveImage(*optimized, *uri, format, uri.get());
        }
    }
}
BENCHMARK(BM_LoadOptimizeSaveEach)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    benchmark::Initialize(&argc, argv);
    benchsupport::CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    session.reset();
    const double batch = reporter.median("BM_BatchOptimizeFolder");
    const double each = reporter.median("BM_LoadOptimizeSaveEach");
    if (batch > 0 && each > 0)
        benchsupport::printRatio("BM_BatchOptimizeFolder", "BM_LoadOptimizeSaveEach", batch / each, 2.0);
    benchmark::Shutdown();
    return 0;
}
