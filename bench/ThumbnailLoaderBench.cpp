// Thumbnails of a folder of 200 camera-sized JPEGs (4000 x 3000, smooth
// shading with grain, quality 90, made once by the benchmark with the
// picture tools' encoder), one thread each, against vipsthumbnail on one
// thread (VIPS_CONCURRENCY=1) making thumbnails of the same size from the
// same files into a folder of its own:
//   the thumbnail loader's one worker at the list's size;
//   the picture tools' loadThumbnail at 160 pixels.
// Each runs on the folder as it is (argument 0) and on the same files with
// an Exif block holding a 160 x 120 thumbnail, as cameras write them
// (argument 1). Wall time is measured, and the CPU time of the process or,
// for vipsthumbnail, of its child processes. The medians and their ratios
// are printed at the end; without vipsthumbnail its benchmarks are skipped.
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/image/formats/FreeImageTools.h"
#include "lumivex/image/formats/JpegCodec.h"
#include "lumivex/mainwindow/thumbnails/ThumbnailLoader.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "support/ExifBlock.h"
#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
constexpr int32_t toolsSize = 160;
constexpr CSize exifThumbnailSize{160, 120};
constexpr double target = 0.5;

struct SFolder {
    testsupport::TemporaryFolder folder;
    std::vector<std::string> paths;
    std::vector<P<IURI>> uris;

    void add(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        paths.push_back(path);
        uris.push_back(nativePathToURI(testsupport::fromUtf8(path)));
    }
};

// Shading that differs from picture to picture, a few hard edges and grain,
// drawn at the image's size as if it were the whole picture's.
void paintPhoto(IRGBAImage& image, int32_t seed)
{
    const CSize size = image.getSize();
    uint32_t grain = 12345u + static_cast<uint32_t>(seed) * 7919u;
    const int32_t shift = seed * 37 % 400;
    for (int32_t row = 0; row < size.height; ++row) {
        uint8_t* pixel = image.getFirstRow() + int64_t{row} * image.getStride();
        const int32_t y = row * height / size.height;
        for (int32_t column = 0; column < size.width; ++column, pixel += 4) {
            const int32_t x = column * width / size.width;
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const bool object = (((x + shift) / 700 + y / 500) % 3 == 0) && ((x + shift) % 700 > 120);
            const int shade = ((x + shift) * 160 / width) + (y * 60 / height) + (object ? 40 : 0);
            pixel[0] = static_cast<uint8_t>(std::clamp(shade / 2 + 50 + noise, 0, 255));
            pixel[1] = static_cast<uint8_t>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp(shade + 20 + noise + seed % 30, 0, 255));
            pixel[3] = 255;
        }
    }
}

std::string encoded(IRGBAImage& image)
{
    const lvx::CJpegBytes bytes = lvx::encodeJpeg(image, 90);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The folder as the picture tools write it (0) and with camera Exif blocks (1).
SFolder& pictures(int64_t withExif)
{
    static SFolder shared[2];
    if (shared[0].paths.empty()) {
        const P<CRGBAPixelFormat> format = newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24);
        const P<IRGBAImage> image = newRGBAImage({width, height}, *format);
        const P<IRGBAImage> small = newRGBAImage(exifThumbnailSize, *format);
        for (int32_t i = 0; i < pictureCount; ++i) {
            paintPhoto(*image, i);
            paintPhoto(*small, i);
            const std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
            const std::string picture = encoded(*image);
            shared[0].add(name, picture);
            const std::string exif = testsupport::exifSegment(testsupport::exifTiff(encoded(*small)).bytes());
            shared[1].add(name, testsupport::withSegment(picture, exif));
        }
    }
    return shared[withExif != 0 ? 1 : 0];
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time of the iteration in milliseconds, kept as the counter "cpu".
class CCpuClock {
public:
    CCpuClock(benchmark::State& state, int who) : m_state(state), m_who(who) {}
    void start() { m_start = cpuSeconds(m_who); }
    void stop() { m_total += cpuSeconds(m_who) - m_start; }
    ~CCpuClock()
    {
        m_state.counters["cpu"] = benchmark::Counter(m_total * 1000, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    int m_who;
    double m_start = 0;
    double m_total = 0;
};

// Wall time in milliseconds, one pass in each of three repetitions.
void timedThreeTimes(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
}

void thumbnailLoader(benchmark::State& state)
{
    const SFolder& folder = pictures(state.range(0));
    int64_t made = 0;
    CCpuClock cpu(state, RUSAGE_SELF);
    for (auto _ : state) {
        cpu.start();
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
        cpu.stop();
    }
    if (made != pictureCount * state.iterations())
        state.SkipWithError("a thumbnail was not made");
}
BENCHMARK(thumbnailLoader)->Arg(0)->Arg(1)->Apply(timedThreeTimes);

void loadThumbnail(benchmark::State& state)
{
    const SFolder& folder = pictures(state.range(0));
    const P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();
    int64_t made = 0;
    CCpuClock cpu(state, RUSAGE_SELF);
    for (auto _ : state) {
        cpu.start();
        for (const P<IURI>& uri : folder.uris)
            made += tools->loadThumbnail(*uri, toolsSize) ? 1 : 0;
        cpu.stop();
    }
    if (made != pictureCount * state.iterations())
        state.SkipWithError("a thumbnail was not made");
}
BENCHMARK(loadThumbnail)->Arg(0)->Arg(1)->Apply(timedThreeTimes);

// Arguments: the folder, the size.
void vipsthumbnail(benchmark::State& state)
{
    if (std::system("command -v vipsthumbnail >/dev/null 2>&1") != 0) {
        state.SkipWithError("vipsthumbnail is missing (scripts/install-deps --bench installs it)");
        return;
    }
    const SFolder& folder = pictures(state.range(0));
    const testsupport::TemporaryFolder output;
    std::string command = "VIPS_CONCURRENCY=1 vipsthumbnail --size " + std::to_string(state.range(1)) + " -o '"
        + output.path().string() + "/%s.jpg'";
    for (const std::string& path : folder.paths)
        command += " '" + path + "'";
    CCpuClock cpu(state, RUSAGE_CHILDREN);
    for (auto _ : state) {
        cpu.start();
        const int status = std::system(command.c_str());
        cpu.stop();
        if (status != 0) {
            state.SkipWithError("vipsthumbnail failed");
            break;
        }
    }
}
BENCHMARK(vipsthumbnail)
    ->Args({0, lvx::CThumbnailLoader::thumbnailSize})
    ->Args({1, lvx::CThumbnailLoader::thumbnailSize})
    ->Args({0, toolsSize})
    ->Args({1, toolsSize})
    ->Apply(timedThreeTimes);

// The medians of the real time and of the counter "cpu".
class CWallAndCpuReporter : public CMedianReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CMedianReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto cpu = run.counters.find("cpu");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && cpu != run.counters.end())
                m_cpu[run.run_name.function_name + "/" + run.run_name.args] = cpu->second.value;
        }
    }

    double cpu(const std::string& name) const
    {
        const auto found = m_cpu.find(name);
        return found == m_cpu.end() ? 0.0 : found->second;
    }

    void printPair(const char* title, const std::string& ours, const std::string& theirs) const
    {
        std::printf(
            "%s\n  ours:          %6.0f ms wall, %6.0f ms CPU\n  vipsthumbnail: %6.0f ms wall, %6.0f ms CPU\n",
            title, median(ours), cpu(ours), median(theirs), cpu(theirs));
        if (median(theirs) > 0 && cpu(theirs) > 0)
            std::printf("  ratio:          %5.2f wall, %5.2f CPU (target <= %.2f: %s)\n",
                        median(ours) / median(theirs), cpu(ours) / cpu(theirs), target,
                        median(ours) / median(theirs) <= target && cpu(ours) / cpu(theirs) <= target ? "met"
                                                                                                     : "missed");
    }

private:
    std::map<std::string, double> m_cpu;
};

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
        CWallAndCpuReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nThumbnails of %d pictures of %d x %d, one thread each, medians:\n", pictureCount, width,
                    height);
        const std::string listSize = std::to_string(lvx::CThumbnailLoader::thumbnailSize);
        const std::string size = std::to_string(toolsSize);
        for (const char* exif : {"0", "1"}) {
            const std::string kind = exif[0] == '0' ? "no Exif thumbnail" : "a 160 x 120 Exif thumbnail";
            reporter.printPair(("Thumbnail loader at " + listSize + " pixels, " + kind + ":").c_str(),
                               std::string("thumbnailLoader/") + exif,
                               std::string("vipsthumbnail/") + exif + "/" + listSize);
            reporter.printPair(("loadThumbnail at " + size + " pixels, " + kind + ":").c_str(),
                               std::string("loadThumbnail/") + exif,
                               std::string("vipsthumbnail/") + exif + "/" + size);
        }
        benchmark::Shutdown();
    }
    imageScanConverterManager = nullptr;
    return 0;
}
