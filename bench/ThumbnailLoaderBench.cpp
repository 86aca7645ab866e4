// The thumbnail loader on a folder of 200 camera-sized JPEGs (4000 x 3000,
// smooth shading with grain, quality 90, made once by the benchmark with
// the picture tools' encoder): every thumbnail made through the loader's
// one worker at the list's size, against vipsthumbnail on one thread
// (VIPS_CONCURRENCY=1) making thumbnails of the same size from the same
// files into a folder of its own. The ratio of the two medians is printed
// at the end; without vipsthumbnail its benchmark is skipped.
#include "lumivex/image/FreeImageStartup.h"
#include "lumivex/image/JpegCodec.h"
#include "lumivex/mainwindow/ThumbnailLoader.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/ImageScanConverterManager.h"
#include "korvo/gui/RGBAImage.h"
#include "korvo/gui/RGBAImageScanConverterFactory.h"
#include "korvo/gui/RGBAPixelFormat.h"

#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr int32_t width = 4000;
constexpr int32_t height = 3000;
constexpr int32_t pictureCount = 200;

struct SFolder {
    testsupport::TemporaryFolder folder;
    std::vector<std::string> paths;
    std::vector<P<IURI>> uris;
};

// Shading that differs from picture to picture, a few hard edges and grain.
void paintPhoto(IRGBAImage& image, int32_t seed)
{
    uint32_t grain = 12345u + static_cast<uint32_t>(seed) * 7919u;
    const int32_t shift = seed * 37 % 400;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.getFirstRow() + int64_t{y} * image.getStride();
        for (int32_t x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const bool object = (((x + shift) / 700 + y / 500) % 3 == 0) && ((x + shift) % 700 > 120);
            const int shade = ((x + shift) * 160 / width) + (y * 60 / height) + (object ? 40 : 0);
            row[x * 4] = static_cast<uint8_t>(std::clamp(shade / 2 + 50 + noise, 0, 255));
            row[x * 4 + 1] = static_cast<uint8_t>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255));
            row[x * 4 + 2] = static_cast<uint8_t>(std::clamp(shade + 20 + noise + seed % 30, 0, 255));
            row[x * 4 + 3] = 255;
        }
    }
}

SFolder& pictures()
{
    static SFolder shared;
    if (shared.paths.empty()) {
        const P<IRGBAImage> image = newRGBAImage({width, height}, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
        for (int32_t i = 0; i < pictureCount; ++i) {
            paintPhoto(*image, i);
            const lvx::CJpegBytes bytes = lvx::encodeJpeg(*image, 90);
            const std::string path = shared.folder.file("IMG_" + std::to_string(1000 + i) + ".jpg");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            shared.paths.push_back(path);
            shared.uris.push_back(nativePathToURI(testsupport::fromUtf8(path)));
        }
    }
    return shared;
}

void thumbnailLoader(benchmark::State& state)
{
    const SFolder& folder = pictures();
    int64_t made = 0;
    for (auto _ : state) {
        const P<lvx::CThumbnailLoader> loader = adopt(new lvx::CThumbnailLoader);
        for (const P<IURI>& uri : folder.uris)
            loader->request(*uri);
        int32_t collected = 0;
        while (collected < pictureCount) {
            if (const P<lvx::CThumbnailLoader::CThumbnail> result = loader->takeResult()) {
                ++collected;
                made += result->getImage() ? 1 : 0;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }
    if (made != pictureCount * state.iterations())
        state.SkipWithError("a thumbnail was not made");
}
BENCHMARK(thumbnailLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void vipsthumbnail(benchmark::State& state)
{
    if (std::system("command -v vipsthumbnail >/dev/null 2>&1") != 0) {
        state.SkipWithError("vipsthumbnail is missing (scripts/install-deps --bench installs it)");
        return;
    }
    const SFolder& folder = pictures();
    const testsupport::TemporaryFolder output;
    std::string command = "VIPS_CONCURRENCY=1 vipsthumbnail --size "
        + std::to_string(lvx::CThumbnailLoader::thumbnailSize) + " -o '" + output.path().string() + "/%s.jpg'";
    for (const std::string& path : folder.paths)
        command += " '" + path + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("vipsthumbnail failed");
            break;
        }
    }
}
BENCHMARK(vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}

int main(int argc, char** argv)
{
    setUpStatics();
    lvx::initialiseFreeImage();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    {
        const testsupport::ScopedMutexFactory mutexFactory;
        const testsupport::ScopedGlobalSystem system(adopt(new testsupport::CTestSystem));
        benchmark::Initialize(&argc, argv);
        CMedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nThumbnails of %d pictures of %d x %d at %d pixels, medians:\n", pictureCount, width, height,
                    lvx::CThumbnailLoader::thumbnailSize);
        std::printf("  thumbnail loader: %.0f ms\n  vipsthumbnail:    %.0f ms\n", reporter.median("thumbnailLoader"),
                    reporter.median("vipsthumbnail"));
        printRatio(reporter, "thumbnailLoader", "vipsthumbnail", 1.0);
        benchmark::Shutdown();
    }
    imageScanConverterManager = nullptr;
    return 0;
}
