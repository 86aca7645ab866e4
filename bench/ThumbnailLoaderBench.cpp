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
//
// Thumbnails of large PNG and TIFF files at 160 pixels, each made by a
// process of its own, against vipsthumbnail's (one thread) of the same
// file: a 24 MP photo of 8-bit samples and a 16000 x 16000 picture of one
// colour of 16-bit samples, as PNG and as TIFF (argument 0 to 3). The CPU
// time and the peak resident memory of each child process are measured,
// started from a small process of this program's (--measure-child) so
// that the benchmark's own memory is not counted in them, and their
// medians' ratios printed against their targets.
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
#include "support/LargePictureFiles.h"
#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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
constexpr double largeCpuTarget = 1.5;
constexpr double largePeakTarget = 2.0;
constexpr const char* thumbnailChildOption = "--thumbnail-of";
constexpr const char* measureChildOption = "--measure-child";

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

// The large files, made once: argument 0 to 4.
struct SLargeFiles {
    static constexpr std::array<const char*, 5> titles = {
        "a 6000 x 4000 PNG of 8-bit samples", "a 6000 x 4000 TIFF of 8-bit samples",
        "a 16000 x 16000 PNG of 16-bit samples, one colour", "a 16000 x 16000 TIFF of 16-bit samples, one colour",
        "a 16000 x 16000 TIFF of 8-bit samples in one strip, shaded"};

    testsupport::TemporaryFolder folder;
    std::vector<std::string> paths;
};

// A photo's shading and grain, as paintPhoto draws it, at 6000 x 4000.
SLargePicture largePhoto()
{
    SLargePicture photo{6000, 4000, 8, nullptr};
    photo.paint = [](uint32_t row, uint8_t* samples) {
        uint32_t grain = 12345u + row * 7919u;
        const auto y = static_cast<int32_t>(row * height / 4000);
        for (int32_t column = 0; column < 6000; ++column, samples += 3) {
            const int32_t x = column * width / 6000;
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const bool object = ((x / 700 + y / 500) % 3 == 0) && (x % 700 > 120);
            const int shade = (x * 160 / width) + (y * 60 / height) + (object ? 40 : 0);
            samples[0] = static_cast<uint8_t>(std::clamp(shade / 2 + 50 + noise, 0, 255));
            samples[1] = static_cast<uint8_t>(std::clamp(shade * 3 / 4 + 30 + noise, 0, 255));
            samples[2] = static_cast<uint8_t>(std::clamp(shade + 20 + noise, 0, 255));
        }
    };
    return photo;
}

SLargePicture largeOneColour()
{
    SLargePicture picture{16000, 16000, 16, nullptr};
    picture.paint = [](uint32_t, uint8_t* samples) {
        const std::array<uint16_t, 3> colour = {0x4A21, 0x8C37, 0xC1E5};
        for (uint32_t column = 0; column < 16000; ++column, samples += 6)
            std::memcpy(samples, colour.data(), 6);
    };
    return picture;
}

// Shading across and down, 8-bit, at 16000 x 16000.
SLargePicture largeShading()
{
    SLargePicture picture{16000, 16000, 8, nullptr};
    picture.paint = [](uint32_t row, uint8_t* samples) {
        for (uint32_t column = 0; column < 16000; ++column, samples += 3) {
            samples[0] = static_cast<uint8_t>(column / 63);
            samples[1] = static_cast<uint8_t>(row / 63);
            samples[2] = static_cast<uint8_t>((column + row) / 126);
        }
    };
    return picture;
}

const SLargeFiles& largeFiles()
{
    static SLargeFiles files;
    if (files.paths.empty()) {
        const SLargePicture photo = largePhoto();
        const SLargePicture oneColour = largeOneColour();
        files.paths = {files.folder.file("photo.png"), files.folder.file("photo.tif"),
                       files.folder.file("one-colour.png"), files.folder.file("one-colour.tif"),
                       files.folder.file("one-strip.tif")};
        if (!writeLargePng(files.paths[0], photo) || !writeLargeTiff(files.paths[1], photo)
            || !writeLargePng(files.paths[2], oneColour) || !writeLargeTiff(files.paths[3], oneColour)
            || !writeLargeTiff(files.paths[4], largeShading(), 16000))
            files.paths.clear();
    }
    return files;
}

struct SChildCost {
    bool succeeded = false;
    double wallSeconds = 0;
    double cpuMilliseconds = 0;
    double peakMebibytes = 0;
};

// The program and its arguments (argv, ended by a null) run to its end as
// a child of this process; its peak resident memory in kibibytes and its
// CPU seconds written to the standard output. Linux counts in a program's
// peak the memory of the process that started it, as it was when the
// program replaced it: started from this small process and not from the
// benchmark, whose memory grows with its pictures, the peak is the
// program's own. Its exit status, or 1.
int measureChildOf(char** argv)
{
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv, environ) != 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 1;
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    std::printf("\n%ld %.6f\n", usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The program (found on PATH) run to its end, measured through this
// program started with --measure-child.
SChildCost runChild(const std::vector<std::string>& arguments)
{
    std::vector<std::string> measured = {"/proc/self/exe", measureChildOption};
    measured.insert(measured.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : measured)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_adddup2(&output, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&output, ends[0]);
    posix_spawn_file_actions_addclose(&output, ends[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t measurer = 0;
    const bool started = posix_spawn(&measurer, argv[0], &output, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&output);
    close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t count = 0; started && (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    close(ends[0]);
    int status = 0;
    if (!started || waitpid(measurer, &status, 0) != measurer)
        return {};
    SChildCost cost;
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The last line is the measurer's.
    const size_t lastLine = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
    long peakKibibytes = 0;
    double cpuSeconds = 0;
    cost.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0 && lastLine != std::string::npos
        && std::sscanf(text.c_str() + lastLine + 1, "%ld %lf", &peakKibibytes, &cpuSeconds) == 2;
    cost.cpuMilliseconds = cpuSeconds * 1000;
    cost.peakMebibytes = static_cast<double>(peakKibibytes) / 1024;
    return cost;
}

void measureChildren(benchmark::State& state, const std::vector<std::string>& arguments)
{
    double cpu = 0;
    double peak = 0;
    for (auto _ : state) {
        const SChildCost cost = runChild(arguments);
        if (!cost.succeeded) {
            state.SkipWithError((arguments[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        cpu += cost.cpuMilliseconds;
        peak = std::max(peak, cost.peakMebibytes);
    }
    state.counters["cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak"] = peak;
}

// One process of this program making the thumbnail (see main).
void largeLoadThumbnail(benchmark::State& state)
{
    const SLargeFiles& files = largeFiles();
    if (files.paths.empty()) {
        state.SkipWithError("the large files could not be written");
        return;
    }
    measureChildren(
        state, {"/proc/self/exe", thumbnailChildOption, files.paths[state.range(0)], std::to_string(toolsSize)});
}

void largeVipsthumbnail(benchmark::State& state)
{
    const SLargeFiles& files = largeFiles();
    if (files.paths.empty() || std::system("command -v vipsthumbnail >/dev/null 2>&1") != 0) {
        state.SkipWithError("vipsthumbnail or the large files are missing");
        return;
    }
    const testsupport::TemporaryFolder output;
    measureChildren(state,
                    {"vipsthumbnail", "--size", std::to_string(toolsSize), "-o", output.path().string() + "/%s.jpg",
                     files.paths[state.range(0)]});
}

// The child's process of each, one after the other, three times.
void measuredThreeTimes(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
    for (int64_t file = 0; file < static_cast<int64_t>(SLargeFiles::titles.size()); ++file)
        run->Arg(file);
}
BENCHMARK(largeLoadThumbnail)->Apply(measuredThreeTimes);
BENCHMARK(largeVipsthumbnail)->Apply(measuredThreeTimes);

// The thumbnail of the file at argv[2] at the size argv[3], made in this
// process alone; 0 when it was made.
int makeThumbnailInChild(char** argv)
{
    const P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();
    const P<IURI> file = nativePathToURI(testsupport::fromUtf8(argv[2]));
    return tools->loadThumbnail(*file, std::atoi(argv[3])) ? 0 : 1;
}

// The medians of the real time and of the counter "cpu".
class CWallAndCpuReporter : public CMedianReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CMedianReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            for (const auto& [counterName, value] : run.counters)
                m_counters[run.run_name.function_name + "/" + run.run_name.args + "#" + counterName] = value.value;
        }
    }

    double cpu(const std::string& name) const { return counter(name, "cpu"); }

    // A counter's median; 0 when the benchmark did not run.
    double counter(const std::string& name, const std::string& counterName) const
    {
        const auto found = m_counters.find(name + "#" + counterName);
        return found == m_counters.end() ? 0.0 : found->second;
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

    void printLarge(const char* title, const std::string& ours, const std::string& theirs) const
    {
        std::printf(
            "%s\n  ours:          %6.0f ms CPU, %6.0f MiB peak\n  vipsthumbnail: %6.0f ms CPU, %6.0f MiB peak\n",
            title, cpu(ours), counter(ours, "peak"), cpu(theirs), counter(theirs, "peak"));
        if (cpu(ours) <= 0 || cpu(theirs) <= 0)
            return;
        const double cpuRatio = cpu(ours) / cpu(theirs);
        const double peakRatio = counter(ours, "peak") / counter(theirs, "peak");
        std::printf("  ratio:          %5.2f CPU (target <= %.2f: %s), %5.2f peak (target <= %.2f: %s)\n", cpuRatio,
                    largeCpuTarget, cpuRatio <= largeCpuTarget ? "met" : "missed", peakRatio, largePeakTarget,
                    peakRatio <= largePeakTarget ? "met" : "missed");
    }

private:
    std::map<std::string, double> m_counters;
};

void runBenchmarks(int argc, char** argv)
{
    setenv("VIPS_CONCURRENCY", "1", 1);
    benchmark::Initialize(&argc, argv);
    CWallAndCpuReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThumbnails of %d pictures of %d x %d, one thread each, medians:\n", pictureCount, width, height);
    const std::string listSize = std::to_string(lvx::CThumbnailLoader::thumbnailSize);
    const std::string size = std::to_string(toolsSize);
    for (const char* exif : {"0", "1"}) {
        const std::string kind = exif[0] == '0' ? "no Exif thumbnail" : "a 160 x 120 Exif thumbnail";
        reporter.printPair(("Thumbnail loader at " + listSize + " pixels, " + kind + ":").c_str(),
                           std::string("thumbnailLoader/") + exif,
                           std::string("vipsthumbnail/") + exif + "/" + listSize);
        reporter.printPair(("loadThumbnail at " + size + " pixels, " + kind + ":").c_str(),
                           std::string("loadThumbnail/") + exif, std::string("vipsthumbnail/") + exif + "/" + size);
    }
    std::printf("\nThumbnails of large files at %d pixels, a process each, medians:\n", toolsSize);
    for (size_t file = 0; file < SLargeFiles::titles.size(); ++file)
        reporter.printLarge(SLargeFiles::titles[file], "largeLoadThumbnail/" + std::to_string(file),
                            "largeVipsthumbnail/" + std::to_string(file));
    benchmark::Shutdown();
}

}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], measureChildOption) == 0)
        return measureChildOf(argv + 2);
    int childResult = 0;
    setUpStatics();
    lvx::initialiseFreeImage();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    {
        const testsupport::ScopedMutexFactory mutexFactory;
        const testsupport::ScopedGlobalSystem system(adopt(new testsupport::CTestSystem));
        if (argc == 4 && std::strcmp(argv[1], thumbnailChildOption) == 0)
            childResult = makeThumbnailInChild(argv);
        else
            runBenchmarks(argc, argv);
    }
    imageScanConverterManager = nullptr;
    return childResult;
}
