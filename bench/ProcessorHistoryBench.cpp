// The image processor's roads through the history, for one photo-like
// 24-megapixel JPEG (6000 x 4000: smooth shading, edges and grain, quality
// 90), each against its reference in the same run:
//   open, turn 90 and save (a lossless       against jpegtran -rotate 90
//   turn of the file, backup, history file)  -perfect -copy all of the file
//   select the picture when it has a backup  against loading the file and
//   and three saved operations (optimize,    applying the three operations
//   turn 90, sepia)                          to the working image
// The repetitions of all four run interleaved; the ratios of the medians
// are printed at the end. The backup database and
// the settings live in a private home inside the temporary folder.
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/picture/ImageProcessor.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/StaticSetUp.h"
#include "korvo/System.h"

#include "support/CameraPhoto.h"
#include "support/MedianReporter.h"
#include "support/NoImagePanel.h"
#include "support/PictureProcessingSetUp.h"
#include "support/PrivateHome.h"
#include "support/StringText.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;
namespace fs = std::filesystem;

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;

// Made before the platform starts, so its settings and the backup database
// live there.
testsupport::PrivateHome& home()
{
    static testsupport::PrivateHome shared;
    return shared;
}

struct SPhotos {
    fs::path original;
    // Turned and saved in each run.
    fs::path turned;
    P<IURI> turnedURI;
    // Saved once with the three operations, so it has a backup.
    fs::path edited;
    P<IURI> editedURI;
};

SPhotos& photos()
{
    static SPhotos shared;
    if (shared.original.empty()) {
        const fs::path folder = fs::path(home().home) / "Pictures";
        fs::create_directories(folder);
        shared.original = fs::path(home().home) / "original.jpg";
        shared.turned = folder / "turned.jpg";
        shared.edited = folder / "edited.jpg";
        FIBITMAP* bitmap = makeCameraPhoto(width, height);
        FreeImage_Save(FIF_JPEG, bitmap, shared.original.c_str(), 90);
        FreeImage_Unload(bitmap);
        shared.turnedURI = nativePathToURI(testsupport::fromUtf8(shared.turned.string()));
        shared.editedURI = nativePathToURI(testsupport::fromUtf8(shared.edited.string()));
    }
    return shared;
}

P<lvx::CImageProcessor> openProcessor(const IURI& file)
{
    static const P<CNoPanel> panel = adopt(new CNoPanel);
    return adopt(new lvx::CImageProcessor(file, *panel, nullptr, nullptr, nullptr, nullptr));
}

// The untouched photo in place and no backup of it.
void resetPicture(const fs::path& picture, const IURI& uri)
{
    lvx::CToolManager::getInstance()->historyManager->getDataBase()->removeBackup(&uri);
    fs::copy_file(photos().original, picture, fs::copy_options::overwrite_existing);
}

bool runProgram(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void processorOpenTurnSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        resetPicture(photos().turned, *photos().turnedURI);
        state.ResumeTiming();
        const P<lvx::CImageProcessor> processor = openProcessor(*photos().turnedURI);
        processor->rotate(90);
        processor->saveChanges();
    }
    resetPicture(photos().turned, *photos().turnedURI);
}
BENCHMARK(processorOpenTurnSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void jpegtranTurn(benchmark::State& state)
{
    const std::string target = (fs::path(home().home) / "jpegtran.jpg").string();
    for (auto _ : state) {
        if (!runProgram({"jpegtran", "-rotate", "90", "-perfect", "-copy", "all", "-outfile", target,
                         photos().original.string()})) {
            state.SkipWithError("jpegtran failed or is missing (libjpeg-turbo-progs)");
            break;
        }
    }
}
BENCHMARK(jpegtranTurn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

P<lvx::IOperation> (*const threeOperations[])() = {
    lvx::createOptimizeOperation, [] { return lvx::createRotateOperation(90); }, lvx::createSepiaOperation};

// The edited photo saved with the three operations and its backup.
void prepareEditedPicture()
{
    resetPicture(photos().edited, *photos().editedURI);
    const P<lvx::CImageProcessor> processor = openProcessor(*photos().editedURI);
    processor->optimize();
    processor->rotate(90);
    processor->sepia();
    processor->saveChanges();
}

void selectWithHistory(benchmark::State& state)
{
    prepareEditedPicture();
    for (auto _ : state) {
        const P<lvx::CImageProcessor> processor = openProcessor(*photos().editedURI);
        if (processor->getHistory()->getOperationCount() != 3) {
            state.SkipWithError("the saved history was not read back");
            break;
        }
    }
}
BENCHMARK(selectWithHistory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void loadAndApplyThree(benchmark::State& state)
{
    const P<IURI> original = nativePathToURI(testsupport::fromUtf8(photos().original.string()));
    const P<lvx::CWorkingImage>& working = lvx::CWorkingImage::getInstance();
    for (auto _ : state) {
        working->setImage(*lvx::CToolManager::getInstance()->imageTools->loadImage(*original, nullptr));
        for (P<lvx::IOperation> (*create)() : threeOperations)
            create()->redo();
    }
}
BENCHMARK(loadAndApplyThree)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}

int main(int argc, char** argv)
{
    setUpStatics();
    initialize();
    const CPictureProcessingSetUp tools(home());

    // Each side's repetitions mixed with the other's, so that a change of
    // the machine's load falls on both.
    std::vector<char*> arguments(argv, argv + argc);
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "processorOpenTurnSave", "jpegtranTurn", 1.5);
    printRatio(reporter, "selectWithHistory", "loadAndApplyThree", 1.5);

    benchmark::Shutdown();
    return 0;
}
