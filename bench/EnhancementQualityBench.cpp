// Judges the one-click optimization on real photos. Each photo of a set,
// scaled to at most 1024 pixels a side (about 1 megapixel), is taken as the
// good original; it is optimized as it is and after every kind of
// degradation at 3 strengths drawn for the photo from mild to strong
// (support/PhotoDegradations.h), and each result is compared with the
// original (PSNR, SSIM) beside the degraded input, round two's library
// (support/hdx4-round-two: lumivex/hdx4 at commit 591c42bc) and four plain
// references (support/LevelReferences.h): auto-level, normalize, a stretch
// of each channel and grey world. Each photo is also tinted on purpose by
// every tint of support/PhotoTints.h, a good photo too: ours should keep it,
// and keep it alike when it is resized to 90 % or saved again as a JPEG
// (support/PhotoResaves.h). Printed for each set: the good photos' changes,
// the good tinted photos' changes, those that flip between kept and
// changed on such a copy and those whose copy gets a result more than 1 dB
// apart from their own, the copies made worse than their input, the means
// per method and per kind, the worst cases of ours, and the targets met or
// not. Printed first: the library's step on a 24 MP camera picture against
// round two's, in CPU time of one thread, alternated in the same run.
//
//   EnhancementQualityBench [--half a|b] [--cost-only] [--photos-only] [--data folder]
//                           [--against library [--rule name=library ...]] [set ...]
//
// A set is a folder of photos or a list of photos (a text file, one path a
// line, relative to the data folder; # starts a comment). The sets are by
// default the data folder's photos, the photos the optimization is developed
// on, its photos-check, photos kept apart to check it on, and the list
// bench/one-hue-photos.txt, good photos of both whose scene is dominated by
// one hue or lit by a tinted light on purpose. The data folder is by default
// ../shared/data: outside the repository, beside it when the bench is started
// from the repository's root, as `make bench` does. --half keeps every other
// photo in name order (a: the first, third, ...; b: the second, fourth, ...);
// --cost-only judges no set; --photos-only judges the good photos and the good
// tinted photos alone, no degraded copies.
//
// --against names another build of the library (a file; round three's, say)
// that ours, and each build named by --rule (the other build with one rule
// more, say), is held against: printed for each set, the good photos and
// copies each makes worse or better than it by more than 1 dB, with the
// worst five named, and the means by kind against it.
#include "lumivex/hdx4client/HDX4Objects.h"

#include "support/CameraShading.h"
#include "support/ColourBitmap.h"
#include "support/LevelReferences.h"
#include "support/PhotoDegradations.h"
#include "support/PhotoResaves.h"
#include "support/PhotoTints.h"
#include "support/PictureQuality.h"
#include "support/hdx4-round-two/EnhancementPlan.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <time.h>

using benchsupport::Pixels;

namespace {

constexpr int32_t largestSide = 1024;
constexpr int workerCount = 3;
// The JPEG quality a tinted photo's copy is saved again with.
constexpr int resavedQuality = 90;
// A copy counts as made worse when it loses more than this against its input.
constexpr double worseMargin = 0.5;
// A result differs from the other build's when their PSNRs are further apart.
constexpr double changeMargin = 1;
// A good photo comes back kept at this PSNR against it or more.
constexpr double keptLevel = 40;
// A photo and its copy get the same result when their results' PSNRs
// against their inputs, each taken up to keptLevel, are this close.
constexpr double sameResultMargin = 1;

enum EMethod { ours, roundTwo, autoLevel, normalize, perChannel, greyWorld, methodCount };
constexpr const char* methodNames[methodCount] = {"ours",      "round two",   "auto-level",
                                                  "normalize", "per-channel", "grey world"};

struct SPhoto {
    // The file name, or the path in the data folder of a photo of a list.
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    Pixels pixels;
};

struct SScore {
    double psnr = 0;
    double ssim = 0;
};

// A good photo tinted on purpose (support/PhotoTints.h): PSNR of ours and
// round two's result against the tinted photo, and of ours on its copy
// resized to 90 % and on its copy saved again as a JPEG, each against that
// copy.
struct STintResult {
    double strength = 0;
    double ours = 0;
    double roundTwo = 0;
    double resized = 0;
    double resaved = 0;

    // Whether the decision, kept or changed, differs on a copy.
    bool flips() const
    {
        const bool kept = ours >= keptLevel;
        return (resized >= keptLevel) != kept || (resaved >= keptLevel) != kept;
    }

    // Whether a copy's result is further than sameResultMargin from the
    // photo's, a result above keptLevel taken as kept: a move in part
    // shows here, where a kept photo whose copy is changed a little does
    // not flip.
    bool apart() const
    {
        const double own = std::min(ours, keptLevel);
        return std::abs(std::min(resized, keptLevel) - own) > sameResultMargin
            || std::abs(std::min(resaved, keptLevel) - own) > sameResultMargin;
    }
};

// Tinted good photos counted as the judge reports them: per tint, and all.
struct STintCounts {
    size_t photos = 0;
    size_t changed = 0;
    size_t roundTwoChanged = 0;
    size_t changedOnlyByOurs = 0;
    size_t flipping = 0;
    size_t apart = 0;
    double worst = 99;
    double sum = 0;

    void add(const STintResult& tinted)
    {
        ++photos;
        changed += tinted.ours < keptLevel ? 1 : 0;
        roundTwoChanged += tinted.roundTwo < keptLevel ? 1 : 0;
        changedOnlyByOurs += tinted.ours < keptLevel && tinted.roundTwo >= keptLevel ? 1 : 0;
        flipping += tinted.flips() ? 1 : 0;
        apart += tinted.apart() ? 1 : 0;
        worst = std::min(worst, tinted.ours);
        sum += tinted.ours;
    }
    double mean() const { return photos == 0 ? 0 : sum / static_cast<double>(photos); }
};

struct SPhotoResult {
    std::array<SScore, methodCount> good{};
    // By tint of photoTints().
    std::vector<STintResult> tinted;
    std::array<bool, methodCount> changed{};
    // PSNR of the other builds of the library: the one held against first.
    std::vector<double> builds;
};

struct SCopyResult {
    size_t photo = 0;
    size_t kind = 0;
    double strength = 0;
    SScore input;
    std::array<SScore, methodCount> methods{};
    std::vector<double> builds;
};

// A build of the library named on the command line.
struct SBuild {
    std::string name;
    std::filesystem::path file;
};

// The enhancement library as the program loads it, beside this program, or
// another build of it from its file.
class CLibrary {
public:
    CLibrary() : CLibrary(ourClassObject()) {}
    explicit CLibrary(const std::filesystem::path& file) : CLibrary(classObjectOf(file)) {}
    explicit CLibrary(hdx4::GetClassObjectFunction getClassObject) : m_objects(getClassObject) {}

    bool isLoaded() const { return m_objects.isComplete(); }

    // The full optimization, as the program's optimize command asks for it;
    // with the CPU time of the library's step where asked.
    Pixels optimized(const Pixels& pixels, int32_t width, int32_t height, double* stepSeconds = nullptr)
    {
        Pixels result(pixels.size());
        const auto rowBytes = static_cast<size_t>(width) * 4;
        bool done = SUCCEEDED(m_objects.image()->setPixelFormat(hdx4::formatBGRA32))
            && SUCCEEDED(m_objects.image()->setSize(width, height));
        for (int32_t row = 0; done && row < height; ++row)
            done = SUCCEEDED(m_objects.image()->writeRow(row, &pixels[static_cast<size_t>(row) * rowBytes]));
        done =
            done && SUCCEEDED(m_objects.enhancer()->setParameters(0, hdx4::parameterFullOptimization, 0, 0, 0, 0));
        const double start = threadSeconds();
        done = done && SUCCEEDED(m_objects.enhancer()->process(m_objects.image()));
        if (stepSeconds)
            *stepSeconds = threadSeconds() - start;
        for (int32_t row = 0; done && row < height; ++row)
            done = SUCCEEDED(m_objects.image()->readRow(row, &result[static_cast<size_t>(row) * rowBytes], width * 4,
                                                        width * 4, 0));
        if (!done)
            std::fprintf(stderr, "the enhancement library refused a picture of %d x %d\n", width, height);
        return result;
    }

    static hdx4::GetClassObjectFunction ourClassObject()
    {
        return hdx4::loadEntryPoint(hdx4::libraryName).getClassObject;
    }

    // Loaded beside ours: each build's own code, under its file's path.
    static hdx4::GetClassObjectFunction classObjectOf(const std::filesystem::path& file)
    {
        std::error_code error;
        void* handle = dlopen(std::filesystem::absolute(file, error).c_str(), RTLD_NOW | RTLD_LOCAL);
        return handle ? reinterpret_cast<hdx4::GetClassObjectFunction>(dlsym(handle, "DllGetClassObject")) : nullptr;
    }

    static double threadSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

private:
    hdx4::CLibraryObjects m_objects;
};

// The photo in four bytes per pixel, top row first, its longer side at most
// largestSide; no pixels when FreeImage cannot read it.
SPhoto loadPhoto(const std::filesystem::path& path)
{
    SPhoto photo{path.filename().string(), 0, 0, {}};
    FIBITMAP* colour = benchsupport::loadColourBitmap(path);
    if (!colour)
        return photo;
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(colour));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(colour));
    const double scale = std::min(1.0, static_cast<double>(largestSide) / std::max(width, height));
    photo.width = std::max(1, static_cast<int32_t>(std::lround(width * scale)));
    photo.height = std::max(1, static_cast<int32_t>(std::lround(height * scale)));
    FIBITMAP* scaled = scale < 1 ? FreeImage_Rescale(colour, photo.width, photo.height, FILTER_BILINEAR) : colour;
    photo.pixels.resize(static_cast<size_t>(photo.width) * static_cast<size_t>(photo.height) * 4);
    benchsupport::copyOpaqueRows(scaled, photo.pixels.data());
    if (scaled != colour)
        FreeImage_Unload(scaled);
    FreeImage_Unload(colour);
    return photo;
}

// Round two's library, built into this program, on a copy of the pixels:
// the step as its enhancer took it.
Pixels optimizedByRoundTwo(const Pixels& pixels)
{
    Pixels result = pixels;
    const auto count = static_cast<int64_t>(result.size() / 4);
    hdx4roundtwo::applyEnhancement(
        hdx4roundtwo::planEnhancement(hdx4roundtwo::gatherPixelStatistics(result.data(), count),
                                      hdx4roundtwo::EProcessing::fullOptimization),
        result.data(), count);
    return result;
}

SScore score(const SPhoto& original, const Pixels& pixels)
{
    return {benchsupport::psnr(original.pixels, pixels),
            benchsupport::ssim(original.pixels, pixels, original.width, original.height)};
}

// Every method's result for the picture.
std::array<Pixels, methodCount> corrected(CLibrary& library, const SPhoto& photo, const Pixels& input)
{
    return {library.optimized(input, photo.width, photo.height),
            optimizedByRoundTwo(input),
            benchsupport::autoLevel(input),
            benchsupport::normalize(input),
            benchsupport::perChannel(input),
            benchsupport::greyWorld(input)};
}

// A worker's libraries: ours and the other builds named, in their order.
struct SWorkerLibraries {
    std::unique_ptr<CLibrary> ours;
    std::vector<std::unique_ptr<CLibrary>> builds;
};

// The PSNR of each other build's result for the picture.
std::vector<double> buildScores(SWorkerLibraries& libraries, const SPhoto& photo, const Pixels& input)
{
    std::vector<double> scores;
    for (const auto& build : libraries.builds)
        scores.push_back(benchsupport::psnr(photo.pixels, build->optimized(input, photo.width, photo.height)));
    return scores;
}

// Ours on the picture against the picture itself.
double keptPsnr(CLibrary& library, const benchsupport::SPicture& picture)
{
    if (picture.pixels.empty())
        return 0;
    return benchsupport::psnr(picture.pixels, library.optimized(picture.pixels, picture.width, picture.height));
}

void judgeTinted(CLibrary& library, const SPhoto& photo, SPhotoResult& photoResult)
{
    const auto& tints = benchsupport::photoTints();
    const std::vector<double> strengths =
        benchsupport::drawnTintStrengths(std::filesystem::path(photo.name).filename().string());
    for (size_t tint = 0; tint < tints.size(); ++tint) {
        const benchsupport::SPicture input{photo.width, photo.height,
                                           benchsupport::tintedPixels(photo.pixels, tints[tint], strengths[tint])};
        photoResult.tinted.push_back({strengths[tint], keptPsnr(library, input),
                                      benchsupport::psnr(input.pixels, optimizedByRoundTwo(input.pixels)),
                                      keptPsnr(library, benchsupport::resizedTo90Percent(input)),
                                      keptPsnr(library, benchsupport::resavedAsJpeg(input, resavedQuality))});
    }
}

// What a set is judged on.
enum class EJudged {
    photosAndCopies,
    // The good photos and good tinted photos alone.
    photosOnly,
};

void judgePhoto(SWorkerLibraries& libraries, const SPhoto& photo, size_t index, EJudged judged,
                SPhotoResult& photoResult, std::vector<SCopyResult>& copies)
{
    const std::array<Pixels, methodCount> good = corrected(*libraries.ours, photo, photo.pixels);
    for (size_t method = 0; method < methodCount; ++method) {
        photoResult.good[method] = score(photo, good[method]);
        photoResult.changed[method] = good[method] != photo.pixels;
    }
    photoResult.builds = buildScores(libraries, photo, photo.pixels);
    judgeTinted(*libraries.ours, photo, photoResult);
    if (judged == EJudged::photosOnly)
        return;
    const auto& kinds = benchsupport::degradationKinds();
    // Drawn from the file name: a photo of a list gets the copies it gets in its folder.
    const auto strengths = benchsupport::drawnStrengths(std::filesystem::path(photo.name).filename().string());
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        for (const double strength : strengths[kind]) {
            const Pixels input = benchsupport::degraded(photo.pixels, kinds[kind], strength);
            SCopyResult copy{index, kind, strength, score(photo, input), {}, buildScores(libraries, photo, input)};
            const std::array<Pixels, methodCount> results = corrected(*libraries.ours, photo, input);
            for (size_t method = 0; method < methodCount; ++method)
                copy.methods[method] = score(photo, results[method]);
            copies.push_back(copy);
        }
    }
}

bool isWorse(const SCopyResult& copy, size_t method, double margin)
{
    return copy.methods[method].psnr < copy.input.psnr - margin;
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

const char* metOrNot(bool met)
{
    return met ? "met" : "NOT MET";
}

struct SKindMeans {
    double input = 0;
    std::array<double, methodCount> methods{};
    size_t bestReference = autoLevel;
};

std::vector<SKindMeans> meansByKind(const std::vector<SCopyResult>& copies)
{
    const auto& kinds = benchsupport::degradationKinds();
    std::vector<SKindMeans> means(kinds.size());
    std::vector<size_t> counts(kinds.size());
    for (const SCopyResult& copy : copies) {
        ++counts[copy.kind];
        means[copy.kind].input += copy.input.psnr;
        for (size_t method = 0; method < methodCount; ++method)
            means[copy.kind].methods[method] += copy.methods[method].psnr;
    }
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        const auto count = static_cast<double>(std::max<size_t>(1, counts[kind]));
        means[kind].input /= count;
        for (double& method : means[kind].methods)
            method /= count;
        for (size_t method = autoLevel; method < methodCount; ++method) {
            if (means[kind].methods[method] > means[kind].methods[means[kind].bestReference])
                means[kind].bestReference = method;
        }
    }
    return means;
}

void printGoodPhotos(const std::vector<SPhoto>& photos, const std::vector<SPhotoResult>& results)
{
    std::printf("\n%-40s", "good photos (as they are)");
    for (const char* name : methodNames)
        std::printf(" %11s", name);
    std::printf("\n%-40s", "  changed at all");
    for (size_t method = 0; method < methodCount; ++method)
        std::printf(
            " %11zu",
            static_cast<size_t>(std::count_if(results.begin(), results.end(),
                                              [method](const SPhotoResult& r) { return r.changed[method]; })));
    std::printf("\n%-40s", "  below 40 dB");
    for (size_t method = 0; method < methodCount; ++method)
        std::printf(
            " %11zu",
            static_cast<size_t>(std::count_if(results.begin(), results.end(), [method](const SPhotoResult& r) {
                return r.good[method].psnr < 40;
            })));
    std::printf("\n%-40s", "  worst PSNR (dB)");
    for (size_t method = 0; method < methodCount; ++method) {
        double worst = 99;
        for (const SPhotoResult& result : results)
            worst = std::min(worst, result.good[method].psnr);
        std::printf(" %11.2f", worst);
    }
    std::printf("\n  ours below 40 dB:");
    for (size_t photo = 0; photo < photos.size(); ++photo) {
        if (results[photo].good[ours].psnr < 40)
            std::printf(" %s %.1f dB;", photos[photo].name.c_str(), results[photo].good[ours].psnr);
    }
    std::printf("\n");
}

// The good photos tinted on purpose, by tint: how many ours and round two
// change below keptLevel, ours' worst, how many flip between kept and
// changed on a copy resized or saved again and how many get a result on
// such a copy apart from their own; then each one changed, flipping or
// apart, named.
void printTintedPhotos(const std::vector<SPhoto>& photos, const std::vector<SPhotoResult>& results)
{
    const auto& tints = benchsupport::photoTints();
    std::printf("\n%-22s %8s %12s %12s %11s %11s %9s %9s\n", "good tinted photos", "photos", "ours < 40 dB",
                "round two <", "ours worst", "ours mean", "flipping", "apart");
    for (size_t tint = 0; tint < tints.size(); ++tint) {
        STintCounts counts;
        for (const SPhotoResult& result : results)
            counts.add(result.tinted[tint]);
        std::printf("  %-20s %8zu %12zu %12zu %11.2f %11.2f %9zu %9zu\n", tints[tint].name.c_str(), counts.photos,
                    counts.changed, counts.roundTwoChanged, counts.worst, counts.mean(), counts.flipping,
                    counts.apart);
    }
    std::printf(
        "  ours changed (below %g dB), flipping or apart by more than %g dB (resized 90 %% / saved again):\n",
        keptLevel, sameResultMargin);
    for (size_t photo = 0; photo < photos.size(); ++photo) {
        for (size_t tint = 0; tint < tints.size(); ++tint) {
            const STintResult& tinted = results[photo].tinted[tint];
            if (tinted.ours < keptLevel || tinted.flips() || tinted.apart())
                std::printf("    %-32s %-16s strength %.2f: %5.1f dB, resized %5.1f, saved again %5.1f%s\n",
                            photos[photo].name.c_str(), tints[tint].name.c_str(), tinted.strength, tinted.ours,
                            tinted.resized, tinted.resaved,
                            tinted.flips()       ? "  flips"
                                : tinted.apart() ? "  apart"
                                                 : "");
        }
    }
}

void printDegradedCopies(const std::vector<SCopyResult>& copies)
{
    std::printf("\n%-40s", "degraded copies");
    for (const char* name : methodNames)
        std::printf(" %11s", name);
    for (const double margin : {worseMargin, 3.0}) {
        char label[48];
        std::snprintf(label, sizeof label, "  worse than input by more than %g dB", margin);
        std::printf("\n%-40s", label);
        for (size_t method = 0; method < methodCount; ++method)
            std::printf(" %11zu",
                        static_cast<size_t>(
                            std::count_if(copies.begin(), copies.end(), [method, margin](const SCopyResult& c) {
                                return isWorse(c, method, margin);
                            })));
    }
    for (const bool ssim : {false, true}) {
        std::printf("\n%-40s", ssim ? "  mean SSIM" : "  mean PSNR (dB)");
        for (size_t method = 0; method < methodCount; ++method) {
            std::vector<double> values;
            for (const SCopyResult& copy : copies)
                values.push_back(ssim ? copy.methods[method].ssim : copy.methods[method].psnr);
            std::printf(ssim ? " %11.4f" : " %11.2f", mean(values));
        }
    }
    std::printf("\n");
}

void printKinds(const std::vector<SCopyResult>& copies, const std::vector<SKindMeans>& means)
{
    const auto& kinds = benchsupport::degradationKinds();
    std::printf("\n%-20s %7s", "mean PSNR by kind", "input");
    for (const char* name : methodNames)
        std::printf(" %11s", name);
    std::printf("  %-11s %9s %8s\n", "best ref.", "ours-best", "improved");
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        const SKindMeans& m = means[kind];
        size_t improved = 0;
        size_t count = 0;
        for (const SCopyResult& copy : copies) {
            if (copy.kind == kind) {
                ++count;
                improved += copy.methods[ours].psnr > copy.input.psnr + worseMargin ? 1 : 0;
            }
        }
        std::printf("%-20s %7.2f", kinds[kind].name, m.input);
        for (const double method : m.methods)
            std::printf(" %11.2f", method);
        std::printf("  %-11s %+9.2f %4zu/%zu\n", methodNames[m.bestReference],
                    m.methods[ours] - m.methods[m.bestReference], improved, count);
    }
}

void printWorstCases(const std::vector<SPhoto>& photos, const std::vector<SPhotoResult>& results,
                     std::vector<SCopyResult> copies)
{
    std::vector<size_t> order(photos.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&results](size_t a, size_t b) { return results[a].good[ours].psnr < results[b].good[ours].psnr; });
    std::printf("\nfive worst good photos of ours:");
    for (size_t i = 0; i < std::min<size_t>(5, order.size()); ++i)
        std::printf(" %s %.1f dB;", photos[order[i]].name.c_str(), results[order[i]].good[ours].psnr);
    std::sort(copies.begin(), copies.end(), [](const SCopyResult& a, const SCopyResult& b) {
        return a.methods[ours].psnr - a.input.psnr < b.methods[ours].psnr - b.input.psnr;
    });
    std::printf("\nfive worst degraded copies of ours (against their input):\n");
    for (size_t i = 0; i < std::min<size_t>(5, copies.size()); ++i) {
        const SCopyResult& copy = copies[i];
        std::printf("  %-22s %-20s strength %.2f: input %.2f dB, ours %.2f dB (%+.2f), best reference %.2f dB\n",
                    photos[copy.photo].name.c_str(), benchsupport::degradationKinds()[copy.kind].name, copy.strength,
                    copy.input.psnr, copy.methods[ours].psnr, copy.methods[ours].psnr - copy.input.psnr,
                    std::max_element(copy.methods.begin() + autoLevel, copy.methods.end(),
                                     [](const SScore& a, const SScore& b) { return a.psnr < b.psnr; })
                        ->psnr);
    }
}

// Ours and each rule's build against the build held against (the first of
// the builds): the good photos and copies made worse or better than it by
// more than changeMargin, the worst five of each, and the means by kind.
void printAgainst(const std::vector<SPhoto>& photos, const std::vector<SPhotoResult>& results,
                  const std::vector<SCopyResult>& copies, const std::vector<SBuild>& builds)
{
    if (builds.empty())
        return;
    // Column 0 is ours, then the rules' builds; PSNR of each against the
    // first build's.
    std::vector<std::string> names{"ours"};
    for (size_t build = 1; build < builds.size(); ++build)
        names.push_back(builds[build].name);
    auto goodChange = [&results](size_t photo, size_t column) {
        const SPhotoResult& result = results[photo];
        return (column == 0 ? result.good[ours].psnr : result.builds[column]) - result.builds[0];
    };
    auto copyChange = [&copies](size_t copy, size_t column) {
        const SCopyResult& result = copies[copy];
        return (column == 0 ? result.methods[ours].psnr : result.builds[column]) - result.builds[0];
    };
    std::printf("\nagainst %s (%s), by more than %g dB PSNR against the original:\n", builds[0].name.c_str(),
                builds[0].file.string().c_str(), changeMargin);
    std::printf("  %-24s %12s %12s %13s %13s\n", "build", "good worse", "good better", "copies worse",
                "copies better");
    for (size_t column = 0; column < names.size(); ++column) {
        std::array<size_t, 4> counts{};
        for (size_t photo = 0; photo < results.size(); ++photo) {
            counts[0] += goodChange(photo, column) < -changeMargin ? 1 : 0;
            counts[1] += goodChange(photo, column) > changeMargin ? 1 : 0;
        }
        for (size_t copy = 0; copy < copies.size(); ++copy) {
            counts[2] += copyChange(copy, column) < -changeMargin ? 1 : 0;
            counts[3] += copyChange(copy, column) > changeMargin ? 1 : 0;
        }
        std::printf("  %-24s %12zu %12zu %13zu %13zu\n", names[column].c_str(), counts[0], counts[1], counts[2],
                    counts[3]);
    }
    const auto& kinds = benchsupport::degradationKinds();
    std::printf("\n  %-22s", "mean change by kind");
    for (const std::string& name : names)
        std::printf(" %9.9s", name.c_str());
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        std::printf("\n  %-22s", kinds[kind].name);
        for (size_t column = 0; column < names.size(); ++column) {
            std::vector<double> changes;
            for (size_t copy = 0; copy < copies.size(); ++copy) {
                if (copies[copy].kind == kind)
                    changes.push_back(copyChange(copy, column));
            }
            std::printf(" %+9.2f", mean(changes));
        }
    }
    std::printf("\n");
    for (size_t column = 0; column < names.size(); ++column) {
        std::vector<size_t> photoOrder(results.size());
        std::vector<size_t> copyOrder(copies.size());
        for (size_t i = 0; i < photoOrder.size(); ++i)
            photoOrder[i] = i;
        for (size_t i = 0; i < copyOrder.size(); ++i)
            copyOrder[i] = i;
        std::sort(photoOrder.begin(), photoOrder.end(),
                  [&](size_t a, size_t b) { return goodChange(a, column) < goodChange(b, column); });
        std::sort(copyOrder.begin(), copyOrder.end(),
                  [&](size_t a, size_t b) { return copyChange(a, column) < copyChange(b, column); });
        std::printf("\n  %s, five worst good photos:", names[column].c_str());
        for (size_t i = 0; i < std::min<size_t>(5, photoOrder.size()) && goodChange(photoOrder[i], column) < 0;
             ++i) {
            const size_t photo = photoOrder[i];
            std::printf(" %s %.1f -> %.1f dB;", photos[photo].name.c_str(), results[photo].builds[0],
                        results[photo].builds[0] + goodChange(photo, column));
        }
        std::printf("\n  %s, five worst copies:\n", names[column].c_str());
        for (size_t i = 0; i < std::min<size_t>(5, copyOrder.size()) && copyChange(copyOrder[i], column) < 0; ++i) {
            const SCopyResult& copy = copies[copyOrder[i]];
            std::printf("    %-32s %-20s strength %.2f: %.2f -> %.2f dB\n", photos[copy.photo].name.c_str(),
                        kinds[copy.kind].name, copy.strength, copy.builds[0],
                        copy.builds[0] + copyChange(copyOrder[i], column));
        }
    }
}

// Returns whether every target is met.
bool printTargets(const std::vector<SPhotoResult>& results, const std::vector<SCopyResult>& copies,
                  const std::vector<SKindMeans>& means)
{
    bool all = true;
    auto target = [&all](bool met, const char* format, auto... values) {
        std::printf("  %-8s", metOrNot(met));
        std::printf(format, values...);
        std::printf("\n");
        all = all && met;
    };
    std::printf("\ntargets\n");
    const size_t photoCount = results.size();
    const auto wanted = static_cast<size_t>(std::ceil(static_cast<double>(photoCount) * 90 / 100));
    const auto kept = static_cast<size_t>(std::count_if(
        results.begin(), results.end(), [](const SPhotoResult& r) { return r.good[ours].psnr >= keptLevel; }));
    target(kept >= wanted, "good photos at 40 dB or more: %zu of %zu (at least %zu, 90 %%)", kept, photoCount,
           wanted);
    double worstGood = 99;
    for (const SPhotoResult& result : results)
        worstGood = std::min(worstGood, result.good[ours].psnr);
    target(worstGood >= 15, "no good photo below 15 dB: worst %.2f dB", worstGood);
    STintCounts tinted;
    for (const SPhotoResult& result : results) {
        for (const STintResult& tintResult : result.tinted)
            tinted.add(tintResult);
    }
    // A coloured light over the whole picture is what the cast kinds are:
    // a tinted photo is judged against round two's library, which mends
    // casts and keeps the scenes that round four's rules turned.
    std::printf("  (good tinted photos kept at %g dB or more: %zu of %zu)\n", keptLevel,
                tinted.photos - tinted.changed, tinted.photos);
    target(tinted.changedOnlyByOurs == 0, "no good tinted photo that round two keeps is changed: %zu are",
           tinted.changedOnlyByOurs);
    target(tinted.worst >= 15, "no good tinted photo below 15 dB: worst %.2f dB", tinted.worst);
    target(tinted.flipping == 0, "no good tinted photo flips when resized or saved again: %zu flip",
           tinted.flipping);
    target(tinted.apart == 0,
           "no good tinted photo's copy resized or saved again gets a result more than %g dB apart: %zu do",
           sameResultMargin, tinted.apart);
    if (copies.empty())
        return all;
    const auto worse = static_cast<size_t>(std::count_if(
        copies.begin(), copies.end(), [](const SCopyResult& c) { return isWorse(c, ours, worseMargin); }));
    const double worseShare =
        100.0 * static_cast<double>(worse) / static_cast<double>(std::max<size_t>(1, copies.size()));
    target(worseShare <= 4, "degraded copies worse than input: %zu of %zu, %.2f %% (at most 4 %%)", worse,
           copies.size(), worseShare);
    double largestLoss = 0;
    for (const SCopyResult& copy : copies)
        largestLoss = std::max(largestLoss, copy.input.psnr - copy.methods[ours].psnr);
    target(largestLoss <= 12.6, "none worse than input by more than 12.6 dB: largest loss %.2f dB", largestLoss);
    std::vector<double> oursPsnr;
    std::vector<double> autoLevelPsnr;
    for (const SCopyResult& copy : copies) {
        oursPsnr.push_back(copy.methods[ours].psnr);
        autoLevelPsnr.push_back(copy.methods[autoLevel].psnr);
    }
    target(mean(oursPsnr) >= mean(autoLevelPsnr) + 3,
           "mean PSNR over degraded copies %.2f dB, auto-level %.2f dB (%+.2f, at least +3)", mean(oursPsnr),
           mean(autoLevelPsnr), mean(oursPsnr) - mean(autoLevelPsnr));
    const auto& kinds = benchsupport::degradationKinds();
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        const SKindMeans& m = means[kind];
        if (kinds[kind].group == benchsupport::EKindGroup::tone) {
            target(m.methods[ours] >= m.methods[autoLevel] - 0.75,
                   "%-20s within 0.75 dB of auto-level: %.2f dB, auto-level %.2f dB", kinds[kind].name,
                   m.methods[ours], m.methods[autoLevel]);
        } else if (kinds[kind].group == benchsupport::EKindGroup::cast) {
            target(m.methods[ours] >= m.methods[perChannel] && m.methods[ours] >= m.methods[roundTwo] - 0.3,
                   "%-20s at or above per-channel, at most 0.3 dB below round two: %.2f dB, per-channel %.2f dB, "
                   "round two %.2f dB",
                   kinds[kind].name, m.methods[ours], m.methods[perChannel], m.methods[roundTwo]);
        }
    }
    return all;
}

// The library's step on a 24 MP camera picture against round two's, each
// in the CPU time of this thread, alternated; their medians and ratio.
void printCost(CLibrary& library)
{
    constexpr int32_t cameraWidth = 6000;
    constexpr int32_t cameraHeight = 4000;
    constexpr int rounds = 9;
    constexpr double largestRatio = 1.15;
    Pixels picture(static_cast<size_t>(cameraWidth) * cameraHeight * 4);
    uint32_t grain = 12345;
    for (int32_t y = 0; y < cameraHeight; ++y) {
        for (int32_t x = 0; x < cameraWidth; ++x) {
            const benchsupport::SCameraPixel pixel =
                benchsupport::cameraPixel(x, y, cameraWidth, cameraHeight, grain);
            uint8_t* p = &picture[(static_cast<size_t>(y) * cameraWidth + static_cast<size_t>(x)) * 4];
            p[0] = pixel.blue;
            p[1] = pixel.green;
            p[2] = pixel.red;
            p[3] = 255;
        }
    }
    std::vector<double> oursSeconds;
    std::vector<double> roundTwoSeconds;
    for (int round = 0; round < rounds; ++round) {
        double seconds = 0;
        library.optimized(picture, cameraWidth, cameraHeight, &seconds);
        oursSeconds.push_back(seconds);
        Pixels copy = picture;
        const auto count = static_cast<int64_t>(copy.size() / 4);
        const double start = CLibrary::threadSeconds();
        hdx4roundtwo::applyEnhancement(
            hdx4roundtwo::planEnhancement(hdx4roundtwo::gatherPixelStatistics(copy.data(), count),
                                          hdx4roundtwo::EProcessing::fullOptimization),
            copy.data(), count);
        roundTwoSeconds.push_back(CLibrary::threadSeconds() - start);
    }
    for (std::vector<double>* times : {&oursSeconds, &roundTwoSeconds})
        std::sort(times->begin(), times->end());
    const double oursMedian = oursSeconds[rounds / 2];
    const double roundTwoMedian = roundTwoSeconds[rounds / 2];
    const double ratio = oursMedian / roundTwoMedian;
    std::printf("\nthe library's step on a %d x %d camera picture, CPU ms of one thread, median of %d alternated: "
                "ours %.1f (%.1f-%.1f), round two %.1f (%.1f-%.1f)\n",
                cameraWidth, cameraHeight, rounds, oursMedian * 1000, oursSeconds.front() * 1000,
                oursSeconds.back() * 1000, roundTwoMedian * 1000, roundTwoSeconds.front() * 1000,
                roundTwoSeconds.back() * 1000);
    std::printf("  %-8sours / round two %.2f (at most %.2f)\n", metOrNot(ratio <= largestRatio), ratio,
                largestRatio);
}

// The photos of a folder, in name order, each named by its file name.
std::vector<std::pair<std::filesystem::path, std::string>> folderPhotos(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::filesystem::path, std::string>> photos;
    for (const std::filesystem::path& path : paths)
        photos.emplace_back(path, path.filename().string());
    return photos;
}

// The photos of a list, in its order, each named by its line: a path in the
// data folder. Blank lines and those starting with # name none.
std::vector<std::pair<std::filesystem::path, std::string>> listedPhotos(const std::filesystem::path& list,
                                                                        const std::filesystem::path& data)
{
    std::vector<std::pair<std::filesystem::path, std::string>> photos;
    std::ifstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line.front() != '#')
            photos.emplace_back(data / line, line);
    }
    return photos;
}

// The photos of the set (or every other one of them), read and scaled.
std::vector<SPhoto> loadPhotos(const std::vector<std::pair<std::filesystem::path, std::string>>& paths, int half)
{
    std::vector<SPhoto> photos;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (half >= 0 && static_cast<int>(i % 2) != half)
            continue;
        SPhoto photo = loadPhoto(paths[i].first);
        photo.name = paths[i].second;
        if (photo.pixels.empty())
            std::fprintf(stderr, "%s could not be read\n", paths[i].first.string().c_str());
        else
            photos.push_back(std::move(photo));
    }
    return photos;
}

// Judges the photos of one set (a folder, or a list of photos of the data
// folder) and prints its summary with the targets met or not; false when
// the set holds no photo.
bool judgeSet(const std::filesystem::path& set, const std::filesystem::path& data, int half, EJudged judged,
              std::vector<SWorkerLibraries>& libraries, const std::vector<SBuild>& builds)
{
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(set, error);
    if (!isFolder && !std::filesystem::is_regular_file(set, error)) {
        std::fprintf(stderr,
                     "there is no photo folder or list %s (%s): name the sets of photos to judge as arguments\n",
                     set.string().c_str(), std::filesystem::absolute(set, error).string().c_str());
        return false;
    }
    const std::vector<SPhoto> photos = loadPhotos(isFolder ? folderPhotos(set) : listedPhotos(set, data), half);
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", set.string().c_str());
        return false;
    }
    const size_t kindCount = benchsupport::degradationKinds().size();
    std::printf(
        "\n%zu photos of %s%s, scaled to at most %d pixels a side; %zu kinds of degradation at %zu strengths "
        "each: %zu degraded copies\n",
        photos.size(), set.string().c_str(),
        half < 0        ? ""
            : half == 0 ? " (half a)"
                        : " (half b)",
        largestSide, kindCount, benchsupport::copiesPerKind,
        photos.size() * kindCount * benchsupport::copiesPerKind);
    std::vector<SPhotoResult> results(photos.size());
    std::vector<std::vector<SCopyResult>> copiesByPhoto(photos.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < workerCount; ++i) {
        workers.emplace_back([&, i] {
            for (size_t photo = next++; photo < photos.size(); photo = next++)
                judgePhoto(libraries[static_cast<size_t>(i)], photos[photo], photo, judged, results[photo],
                           copiesByPhoto[photo]);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    std::vector<SCopyResult> copies;
    for (const auto& photoCopies : copiesByPhoto)
        copies.insert(copies.end(), photoCopies.begin(), photoCopies.end());
    const std::vector<SKindMeans> means = meansByKind(copies);
    printGoodPhotos(photos, results);
    printTintedPhotos(photos, results);
    if (judged == EJudged::photosAndCopies) {
        printDegradedCopies(copies);
        printKinds(copies, means);
        printWorstCases(photos, results, copies);
        printAgainst(photos, results, copies, builds);
    }
    const bool met = printTargets(results, copies, means);
    std::printf("\n%s: %s\n", set.string().c_str(), met ? "every target met" : "some targets not met");
    return true;
}

// A build named NAME=FILE, or by its file alone.
SBuild buildOf(const std::string& argument)
{
    const size_t equals = argument.find('=');
    if (equals == std::string::npos)
        return {argument, argument};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> sets;
    std::filesystem::path data = "../shared/data";
    std::vector<SBuild> builds;
    std::vector<SBuild> rules;
    int half = -1;
    bool costOnly = false;
    EJudged judged = EJudged::photosAndCopies;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cost-only") == 0)
            costOnly = true;
        else if (std::strcmp(argv[i], "--photos-only") == 0)
            judged = EJudged::photosOnly;
        else if (std::strcmp(argv[i], "--half") == 0 && i + 1 < argc
                 && (argv[i + 1] == std::string("a") || argv[i + 1] == std::string("b")))
            half = argv[++i][0] - 'a';
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc)
            builds.insert(builds.begin(), buildOf(argv[++i]));
        else if (std::strcmp(argv[i], "--rule") == 0 && i + 1 < argc)
            rules.push_back(buildOf(argv[++i]));
        else
            sets.emplace_back(argv[i]);
    }
    if (builds.empty() && !rules.empty()) {
        std::fprintf(stderr, "--rule needs --against: the build its rule is held against\n");
        return 1;
    }
    builds.insert(builds.end(), rules.begin(), rules.end());
    if (sets.empty() && !costOnly)
        sets = {data / "photos", data / "photos-check", "bench/one-hue-photos.txt"};
    std::vector<SWorkerLibraries> libraries(workerCount);
    for (SWorkerLibraries& worker : libraries) {
        worker.ours = std::make_unique<CLibrary>();
        if (!worker.ours->isLoaded()) {
            std::fprintf(stderr, "the enhancement library HDX4ImageProcessor.dll could not be loaded\n");
            return 1;
        }
        for (const SBuild& build : builds) {
            worker.builds.push_back(std::make_unique<CLibrary>(build.file));
            if (!worker.builds.back()->isLoaded()) {
                std::fprintf(stderr, "the build %s of the enhancement library could not be loaded\n",
                             build.file.string().c_str());
                return 1;
            }
        }
    }
    FreeImage_Initialise(FALSE);
    printCost(*libraries.front().ours);
    bool allJudged = true;
    for (const std::filesystem::path& set : sets)
        allJudged = judgeSet(set, data, half, judged, libraries, builds) && allJudged;
    FreeImage_DeInitialise();
    return allJudged ? 0 : 1;
}
