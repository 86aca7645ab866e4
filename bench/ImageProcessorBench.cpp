// The image processor's whole road for one photo-like 24-megapixel JPEG
// (6000 x 4000: smooth shading, edges and grain, quality 90): open it, let
// the enhancer optimize it and save it (backup, JPEG of quality 90 through a
// temporary file, metadata copy, history file, load again), against djpeg
// piped into "cjpeg -quality 90" of the same file, run in the same
// benchmark. The ratio of the medians is printed at the end. The backup
// database and the settings live in a private home inside the temporary
// folder.
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/image/FreeImageStartup.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/mainwindow/ImageProcessor.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/PackageManager.h"
#include "korvo/StaticSetUp.h"
#include "korvo/System.h"
#include "korvo/gui/ImageScanConverterManager.h"
#include "korvo/gui/RGBAImageScanConverterFactory.h"
#include "korvo/gui/RGBAPixelFormat.h"
#include "korvo/windows/PlatformPackage.h"

#include "support/CameraPhoto.h"
#include "support/MedianReporter.h"
#include "support/PrivateHome.h"
#include "support/StringText.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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

struct SPhoto {
    fs::path original;
    fs::path picture;
    P<IURI> pictureURI;
};

SPhoto& photo()
{
    static SPhoto shared;
    if (shared.original.empty()) {
        const fs::path folder = fs::path(home().home) / "Pictures";
        fs::create_directories(folder);
        shared.original = fs::path(home().home) / "original.jpg";
        shared.picture = folder / "photo.jpg";
        FIBITMAP* bitmap = makeCameraPhoto(width, height);
        FreeImage_Save(FIF_JPEG, bitmap, shared.original.c_str(), 90);
        FreeImage_Unload(bitmap);
        shared.pictureURI = nativePathToURI(testsupport::fromUtf8(shared.picture.string()));
    }
    return shared;
}

// The processor paints nowhere here.
class CNoPanel : public CObject, public lvx::IImagePanel {
public:
    void setEditListener(lvx::IEditListener*) override {}
    void repaint() override {}
    void zoomToRect(double, double, double, double, double) override {}
    lvx::CImagePoint windowToImage(int32_t, int32_t) override { return {}; }
    CPoint imageToWindow(double, double) override { return {}; }
    P<IImage> getImage() override { return nullptr; }
    void paintImage(IDraw*) override {}
    void captureMouse(IMouseButtonEvent*) override {}
    void mouseMoveHook(IMouseMoveEvent*) override {}
    CRect getVisibleRect() const override { return {}; }
    CSize getImageSize() override { return {}; }
};

// The untouched photo in place and no backup of it.
void resetPhoto()
{
    const P<lvx::CImageHistoryManager>& histories = lvx::CToolManager::getInstance()->historyManager;
    histories->getDataBase()->removeBackup(photo().pictureURI.get());
    fs::copy_file(photo().original, photo().picture, fs::copy_options::overwrite_existing);
}

void processorOpenOptimizeSave(benchmark::State& state)
{
    const P<CNoPanel> panel = adopt(new CNoPanel);
    for (auto _ : state) {
        state.PauseTiming();
        resetPhoto();
        state.ResumeTiming();
        const P<lvx::CImageProcessor> processor =
            adopt(new lvx::CImageProcessor(*photo().pictureURI, *panel, nullptr, nullptr, nullptr, nullptr));
        processor->optimize();
        processor->saveChanges();
    }
    resetPhoto();
}
BENCHMARK(processorOpenOptimizeSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

bool runShell(const std::string& command)
{
    std::vector<std::string> arguments = {"sh", "-c", command};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void djpegIntoCjpeg(benchmark::State& state)
{
    if (!runShell("command -v djpeg >/dev/null && command -v cjpeg >/dev/null")) {
        state.SkipWithError("djpeg or cjpeg is missing (libjpeg-turbo-progs)");
        return;
    }
    const std::string target = (fs::path(home().home) / "cjpeg.jpg").string();
    const std::string command =
        "djpeg '" + photo().original.string() + "' | cjpeg -quality 90 -outfile '" + target + "'";
    for (auto _ : state) {
        if (!runShell(command)) {
            state.SkipWithError("djpeg | cjpeg failed");
            break;
        }
    }
}
BENCHMARK(djpegIntoCjpeg)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}

int main(int argc, char** argv)
{
    setUpStatics();
    initialize();
    home().environment.set("KORVO_REGISTRY_DIR", home().home + "/registry");
    IPackageManager::global->addPackage(adopt<IPackage>(new win32::CPackage));
    IPackageManager::global->startAllPackages();
    lvx::initialiseFreeImage();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    lvx::CWorkingImage::getInstance()->setPixelFormat(newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24).get());
    lvx::CToolManager::getInstance()->imageTools->setJpegQuality(0.9);

    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "processorOpenOptimizeSave", "djpegIntoCjpeg", 2.0);

    benchmark::Shutdown();
    lvx::CWorkingImage::getInstance()->setPixelFormat(nullptr);
    IPackageManager::global->stopAllPackages();
    imageScanConverterManager = nullptr;
    return 0;
}
