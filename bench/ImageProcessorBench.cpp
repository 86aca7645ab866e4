// The image processor's whole road for photo-like JPEGs (smooth shading,
// edges and grain, quality 90, with Exif and XMP): open it, let the enhancer
// optimize it and save it (backup, JPEG of quality 90 through a temporary
// file, metadata copy, history file), against djpeg piped into
// "cjpeg -quality 90" of the same file. Each repetition runs both sides, in
// turns, on the one core the program started on (choose it with taskset);
// the medians of wall time, CPU time and page faults are compared at the
// end, at 6, 24 and 48 megapixels, with our peak resident memory above what
// the program held before its first picture, against the picture's 32-bit
// size. The backup database and the settings live in a private home
// inside the temporary folder. Then, at 24 megapixels: the save alone
// (backup, encode, metadata, history file) against "cjpeg -quality 90" of
// the same pixels, with the number of fsync calls a save makes; and the
// turn road (open, a quarter turn, shown, saved) against
// "jpegtran -rotate 90 -copy all" of the same file, in turns as above, with
// its peak memory against the picture's 32-bit size. Each road runs once
// before it is measured, so that what the program holds at its start is
// what that road leaves, whichever benchmark ran before.
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/mainwindow/picture/ImageProcessor.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/StaticSetUp.h"
#include "korvo/System.h"

#include "support/CameraPhoto.h"
#include "support/CounterMedianReporter.h"
#include "support/InTurns.h"
#include "support/NoImagePanel.h"
#include "support/PictureProcessingSetUp.h"
#include "support/PrivateHome.h"
#include "support/ProcessCost.h"
#include "support/StringText.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>
// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;
namespace fs = std::filesystem;

// Every fsync and fdatasync of the process is counted on its way to the C
// library's.
std::atomic<int64_t> syncCalls{0};

extern "C" int fsync(int descriptor)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++syncCalls;
    return real(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++syncCalls;
    return real(descriptor);
}

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

// Made before the platform starts, so its settings and the backup database
// live there.
testsupport::PrivateHome& home()
{
    static testsupport::PrivateHome shared;
    return shared;
}

// A camera's Exif and XMP: make, model, time, exposure and a title.
void addCameraMetadata(const fs::path& file)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::XmpParser::initialize();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Lumivex Bench Camera";
    exif["Exif.Image.Model"] = "LBC 24";
    exif["Exif.Image.Orientation"] = uint16_t{1};
    exif["Exif.Photo.DateTimeOriginal"] = "2026:12:14 09:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t{200};
    Exiv2::XmpData& xmp = image->xmpData();
    xmp["Xmp.dc.title"] = "lang=\"x-default\" A bench photo";
    xmp["Xmp.xmp.Rating"] = "4";
    xmp["Xmp.dc.creator"] = "Lumivex";
    image->writeMetadata();
#pragma GCC diagnostic pop
}

struct SPhoto {
    fs::path original;
    // The original's pixels, for cjpeg.
    fs::path pixels;
    fs::path picture;
    P<IURI> pictureURI;
    int64_t workingBytes = 0;
};

// The photo of the megapixels (6, 24 or 48), 3:2 or 4:3 as cameras give them.
SPhoto& photo(int64_t megapixels)
{
    static std::map<int64_t, SPhoto> shared;
    SPhoto& photo = shared[megapixels];
    if (photo.original.empty()) {
        const int32_t width = megapixels == 6 ? 3000 : megapixels == 24 ? 6000 : 8000;
        const int32_t height = megapixels == 6 ? 2000 : megapixels == 24 ? 4000 : 6000;
        const std::string name = "photo" + std::to_string(megapixels);
        const fs::path folder = fs::path(home().home) / "Pictures";
        fs::create_directories(folder);
        photo.original = fs::path(home().home) / (name + "-original.jpg");
        photo.picture = folder / (name + ".jpg");
        FIBITMAP* bitmap = makeCameraPhoto(width, height);
        FreeImage_Save(FIF_JPEG, bitmap, photo.original.c_str(), 90);
        FreeImage_Unload(bitmap);
        FIBITMAP* decoded = FreeImage_Load(FIF_JPEG, photo.original.c_str(), 0);
        photo.pixels = fs::path(home().home) / (name + ".ppm");
        FreeImage_Save(FIF_PPMRAW, decoded, photo.pixels.c_str(), 0);
        FreeImage_Unload(decoded);
        addCameraMetadata(photo.original);
        photo.pictureURI = nativePathToURI(testsupport::fromUtf8(photo.picture.string()));
        photo.workingBytes = int64_t{width} * height * 4;
    }
    return photo;
}

// The untouched photo in place and no backup of it.
void resetPhoto(const SPhoto& photo)
{
    const P<lvx::CImageHistoryManager>& histories = lvx::CToolManager::getInstance()->historyManager;
    histories->getDataBase()->removeBackup(photo.pictureURI.get());
    fs::copy_file(photo.original, photo.picture, fs::copy_options::overwrite_existing);
}

// The memory resident before the first picture.
int64_t& baselineBytes()
{
    static int64_t bytes = 0;
    return bytes;
}

SProcessCost openOptimizeSave(const SPhoto& photo)
{
    static const P<CNoPanel> panel = adopt(new CNoPanel);
    resetPhoto(photo);
    return measureOwnWork(
        [&] {
            const P<lvx::CImageProcessor> processor =
                adopt(new lvx::CImageProcessor(*photo.pictureURI, *panel, nullptr, nullptr, nullptr, nullptr));
            processor->optimize();
            processor->saveChanges();
        },
        baselineBytes());
}

SProcessCost djpegIntoCjpeg(const SPhoto& photo)
{
    const std::string target = (fs::path(home().home) / "cjpeg.jpg").string();
    return measurePipeline({"djpeg", photo.original.string()}, {"cjpeg", "-quality", "90", "-outfile", target});
}

void setCounters(benchmark::State& state, const std::string& side, const SProcessCost& cost)
{
    state.counters[side + "_wall_s"] = cost.wallSeconds;
    state.counters[side + "_cpu_s"] = cost.cpuSeconds;
    state.counters[side + "_faults"] = static_cast<double>(cost.minorFaults);
}

// Both sides once a repetition, the reference first in every other one;
// the time shown is ours.
void openOptimizeSaveAgainstDjpegCjpeg(benchmark::State& state)
{
    const SPhoto& shot = photo(state.range(0));
    // A first road of each size loads what the program loads once.
    static std::set<int64_t> warmedUp;
    if (warmedUp.insert(state.range(0)).second)
        openOptimizeSave(shot);
    static int64_t round = 0;
    for (auto _ : state) {
        SProcessCost ours;
        SProcessCost theirs;
        runInTurns(
            round, [&] { theirs = djpegIntoCjpeg(shot); }, [&] { ours = openOptimizeSave(shot); });
        if (theirs.wallSeconds == 0) {
            state.SkipWithError("djpeg | cjpeg failed (libjpeg-turbo-progs missing?)");
            break;
        }
        state.SetIterationTime(ours.wallSeconds);
        setCounters(state, "ours", ours);
        state.counters["ours_peak_MiB"] = static_cast<double>(ours.peakBytes) / mebibyte;
        setCounters(state, "ref", theirs);
    }
    resetPhoto(shot);
}
BENCHMARK(openOptimizeSaveAgainstDjpegCjpeg)
    ->Arg(6)
    ->Arg(24)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

// The save alone of an optimized picture, and the fsync calls it made.
SProcessCost saveOptimized(const SPhoto& photo, int64_t& syncs)
{
    static const P<CNoPanel> panel = adopt(new CNoPanel);
    resetPhoto(photo);
    const P<lvx::CImageProcessor> processor =
        adopt(new lvx::CImageProcessor(*photo.pictureURI, *panel, nullptr, nullptr, nullptr, nullptr));
    processor->optimize();
    processor->getResultImage();
    const int64_t syncsBefore = syncCalls;
    const SProcessCost cost = measureOwnWork([&] { processor->saveChanges(); }, residentBytes());
    syncs = syncCalls - syncsBefore;
    return cost;
}

SProcessCost cjpegOfPixels(const SPhoto& photo)
{
    const std::string target = (fs::path(home().home) / "cjpeg-save.jpg").string();
    return measurePipeline({"true"}, {"cjpeg", "-quality", "90", "-outfile", target, photo.pixels.string()});
}

void saveAgainstCjpeg(benchmark::State& state)
{
    const SPhoto& shot = photo(state.range(0));
    static int64_t round = 0;
    for (auto _ : state) {
        SProcessCost ours;
        SProcessCost theirs;
        int64_t syncs = 0;
        runInTurns(
            round, [&] { theirs = cjpegOfPixels(shot); }, [&] { ours = saveOptimized(shot, syncs); });
        if (theirs.wallSeconds == 0) {
            state.SkipWithError("cjpeg failed (libjpeg-turbo-progs missing?)");
            break;
        }
        state.SetIterationTime(ours.wallSeconds);
        setCounters(state, "ours", ours);
        setCounters(state, "ref", theirs);
        state.counters["fsyncs"] = static_cast<double>(syncs);
    }
    resetPhoto(shot);
}
BENCHMARK(saveAgainstCjpeg)->Arg(24)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

// Open, a quarter turn shown on the screen, save: the user's turn road.
SProcessCost openTurnSaveOnce(const SPhoto& photo)
{
    static const P<CNoPanel> panel = adopt(new CNoPanel);
    resetPhoto(photo);
    return measureOwnWork(
        [&] {
            const P<lvx::CImageProcessor> processor =
                adopt(new lvx::CImageProcessor(*photo.pictureURI, *panel, nullptr, nullptr, nullptr, nullptr));
            processor->rotate(90);
            processor->getResultImage();
            processor->saveChanges();
        },
        baselineBytes());
}

SProcessCost jpegtranTurn(const SPhoto& photo)
{
    const std::string target = (fs::path(home().home) / "jpegtran.jpg").string();
    return measurePipeline(
        {"true"}, {"jpegtran", "-rotate", "90", "-copy", "all", "-outfile", target, photo.original.string()});
}

// Both sides once a repetition, as the optimize road's.
void openTurnSave(benchmark::State& state)
{
    const SPhoto& shot = photo(state.range(0));
    // A road first, so that what is held at the start is what this road
    // leaves, whichever benchmark ran before.
    static bool warmedUp = false;
    if (!std::exchange(warmedUp, true))
        openTurnSaveOnce(shot);
    static int64_t round = 0;
    for (auto _ : state) {
        SProcessCost ours;
        SProcessCost theirs;
        runInTurns(
            round, [&] { theirs = jpegtranTurn(shot); }, [&] { ours = openTurnSaveOnce(shot); });
        if (theirs.wallSeconds == 0) {
            state.SkipWithError("jpegtran failed (libjpeg-turbo-progs missing?)");
            break;
        }
        state.SetIterationTime(ours.wallSeconds);
        setCounters(state, "ours", ours);
        state.counters["ours_peak_MiB"] = static_cast<double>(ours.peakBytes) / mebibyte;
        setCounters(state, "ref", theirs);
    }
    resetPhoto(shot);
}
BENCHMARK(openTurnSave)->Arg(24)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

void printSaveAndTurnResults(const CCounterMedianReporter& reporter)
{
    const double workingMiB = static_cast<double>(photo(24).workingBytes) / mebibyte;
    const double ours = reporter.counterMedian("saveAgainstCjpeg/24", "ours_wall_s");
    const double theirs = reporter.counterMedian("saveAgainstCjpeg/24", "ref_wall_s");
    if (ours > 0 && theirs > 0) {
        std::printf("\nSave of an optimized 24 MP picture against cjpeg -quality 90 of its pixels, medians:\n");
        printRatio("24 MP save wall time", "cjpeg", ours / theirs, 1.2);
        std::printf("  save %.3f s, cjpeg %.3f s; %.0f fsync calls a save\n", ours, theirs,
                    reporter.counterMedian("saveAgainstCjpeg/24", "fsyncs"));
    }
    const double turnPeak = reporter.counterMedian("openTurnSave/24", "ours_peak_MiB");
    const double turnWall = reporter.counterMedian("openTurnSave/24", "ours_wall_s");
    const double jpegtranWall = reporter.counterMedian("openTurnSave/24", "ref_wall_s");
    if (turnPeak > 0 && jpegtranWall > 0) {
        std::printf("\nOpen -> quarter turn -> save of a 24 MP JPEG against jpegtran -rotate 90 -copy all, "
                    "medians:\n");
        printRatio("24 MP turn road wall time", "jpegtran", turnWall / jpegtranWall, 1.3);
        printRatio("24 MP turn road CPU time", "jpegtran",
                   reporter.counterMedian("openTurnSave/24", "ours_cpu_s")
                       / reporter.counterMedian("openTurnSave/24", "ref_cpu_s"),
                   1.3);
        printRatio("24 MP turn road peak memory", "32-bit picture size", turnPeak / workingMiB, 2.5);
        std::printf("  turn road %.3f s, jpegtran %.3f s; page faults: ours %.0f, jpegtran %.0f\n", turnWall,
                    jpegtranWall, reporter.counterMedian("openTurnSave/24", "ours_faults"),
                    reporter.counterMedian("openTurnSave/24", "ref_faults"));
    }
}

void printResults(const CCounterMedianReporter& reporter)
{
    const auto median = [&](int64_t megapixels, const char* counter) {
        return reporter.counterMedian("openOptimizeSaveAgainstDjpegCjpeg/" + std::to_string(megapixels), counter);
    };
    if (median(24, "ref_wall_s") <= 0)
        return;
    std::printf("\nOpen -> optimize -> save (JPEG q90, Exif + XMP) against djpeg | cjpeg -quality 90, one core, "
                "medians:\n");
    printRatio("24 MP wall time", "djpeg | cjpeg", median(24, "ours_wall_s") / median(24, "ref_wall_s"), 1.0);
    printRatio("24 MP CPU time", "djpeg | cjpeg", median(24, "ours_cpu_s") / median(24, "ref_cpu_s"), 1.0);
    const double workingMiB = static_cast<double>(photo(24).workingBytes) / mebibyte;
    printRatio("24 MP peak memory", "32-bit picture size", median(24, "ours_peak_MiB") / workingMiB, 2.0);
    std::printf("  24 MP: peak %.0f MiB for a picture of %.0f MiB; page faults: ours %.0f, djpeg | cjpeg %.0f\n",
                median(24, "ours_peak_MiB"), workingMiB, median(24, "ours_faults"), median(24, "ref_faults"));
    std::printf("  CPU seconds per megapixel (ours / djpeg | cjpeg; peak memory per picture size):\n");
    for (const int64_t megapixels : {6, 24, 48}) {
        if (median(megapixels, "ref_cpu_s") <= 0)
            continue;
        const auto count = static_cast<double>(megapixels);
        std::printf("  %2lld MP: %.4f / %.4f s per MP = %.2f; peak %.2f x\n", static_cast<long long>(megapixels),
                    median(megapixels, "ours_cpu_s") / count, median(megapixels, "ref_cpu_s") / count,
                    median(megapixels, "ours_cpu_s") / median(megapixels, "ref_cpu_s"),
                    median(megapixels, "ours_peak_MiB") * mebibyte
                        / static_cast<double>(photo(megapixels).workingBytes));
    }
}

}

int main(int argc, char** argv)
{
    pinToCurrentCore();
    setUpStatics();
    initialize();
    const CPictureProcessingSetUp tools(home());

    baselineBytes() = residentBytes();
    benchmark::Initialize(&argc, argv);
    CCounterMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printResults(reporter);
    printSaveAndTurnResults(reporter);

    benchmark::Shutdown();
    return 0;
}
