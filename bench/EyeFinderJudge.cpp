// Judges the red-eye library's eye finder (src/redeye/CascadeSearch.h with
// Debian's trained eye cascade) on the faces marked in
// data/redeye-portraits.txt: each marked photo is searched whole, at its
// own size and scaled to 1280 pixels on its long side, as the red-eye judge
// shows it. Printed for each photo and in total: the marked eyes that a found
// eye holds (found of marked) and the eyes found that hold no marked eye
// (false hits); in total also those of the searches turned by a quarter
// either way, as the red-eye rescue searches too, whose eyes found in these
// upright faces tell how often a turned search sees an eye where none lies.
//
//   EyeFinderJudge [--faces file] [folder ...]
//
// The folders are by default ../shared/data/photos and
// ../shared/data/photos-check, beside the repository when the judge is
// started from its root.
#include "redeye/CascadeSearch.h"
#include "support/ColourBitmap.h"
#include "support/RedEyePortraits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t judgedLongSide = 1280;

struct SMarkedEye {
    double x = 0.0;
    double y = 0.0;
};

// By folder and photo, the marked faces' pupils in the photo's own pixels.
std::map<std::pair<std::string, std::string>, std::vector<SMarkedEye>> readMarkedEyes(const char* path)
{
    std::map<std::pair<std::string, std::string>, std::vector<SMarkedEye>> eyes;
    for (const benchsupport::SMarkedFace& face : benchsupport::readRedEyePortraits(path).faces) {
        for (const auto& eye : face.eyes)
            eyes[{face.folder, face.photo}].push_back({eye[0], eye[1]});
    }
    return eyes;
}

struct STally {
    int32_t found = 0;
    int32_t marked = 0;
    int32_t falseHits = 0;
};

bool holds(const korvo::CRect& box, double x, double y)
{
    return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
}

// The search over the whole bitmap, scaled by the factor, tallied against
// the marked eyes.
STally judged(const imgu::SHaarCascade& cascade, FIBITMAP* colour, double factor,
              const std::vector<SMarkedEye>& eyes, imgu::ESearchTurn turn)
{
    const auto width = static_cast<int32_t>(std::lround(FreeImage_GetWidth(colour) * factor));
    const auto height = static_cast<int32_t>(std::lround(FreeImage_GetHeight(colour) * factor));
    FIBITMAP* scaled = FreeImage_Rescale(colour, width, height, FILTER_BILINEAR);
    STally tally;
    if (!scaled)
        return tally;
    // FreeImage keeps its rows bottom up, its pixels as blue, green, red,
    // alpha bytes: the working format's.
    const auto pitch = static_cast<ptrdiff_t>(FreeImage_GetPitch(scaled));
    const imgu::SConstPixelPlane pixels{FreeImage_GetScanLine(scaled, height - 1), -pitch, width, height};
    imgu::SCascadeSearch search;
    search.turn = turn;
    const std::vector<imgu::SCascadeObject> found =
        imgu::findWithCascade(cascade, pixels, {0, 0, width, height}, search);
    FreeImage_Unload(scaled);
    tally.marked = static_cast<int32_t>(eyes.size());
    for (const SMarkedEye& eye : eyes) {
        tally.found += std::any_of(found.begin(), found.end(), [&](const imgu::SCascadeObject& object) {
            return holds(object.box, eye.x * factor, eye.y * factor);
        });
    }
    for (const imgu::SCascadeObject& object : found) {
        tally.falseHits += std::none_of(eyes.begin(), eyes.end(), [&](const SMarkedEye& eye) {
            return holds(object.box, eye.x * factor, eye.y * factor);
        });
    }
    return tally;
}

}

int main(int argc, char** argv)
{
    const char* facesFile = REDEYE_PORTRAITS_FILE;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--faces") == 0 && i + 1 < argc)
            facesFile = argv[++i];
        else
            folders.emplace_back(argv[i]);
    }
    if (folders.empty())
        folders = {"../shared/data/photos", "../shared/data/photos-check"};
    imgu::SHaarCascade cascade;
    try {
        cascade = imgu::readHaarCascade(imgu::eyeCascadePath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    STally totals[2];
    // The searches turned clockwise and anticlockwise, at both sizes.
    STally turnedTotals[2][2];
    for (const auto& [photo, eyes] : readMarkedEyes(facesFile)) {
        const auto folder = std::find_if(folders.begin(), folders.end(), [&](const std::string& path) {
            return std::filesystem::path(path).filename() == photo.first;
        });
        if (folder == folders.end())
            continue;
        FIBITMAP* colour = benchsupport::loadColourBitmap(std::filesystem::path(*folder) / photo.second);
        if (!colour) {
            std::printf("%s/%s: cannot be read\n", photo.first.c_str(), photo.second.c_str());
            continue;
        }
        const double toJudged =
            double(judgedLongSide) / std::max(FreeImage_GetWidth(colour), FreeImage_GetHeight(colour));
        const STally tallies[2] = {judged(cascade, colour, 1.0, eyes, imgu::ESearchTurn::upright),
                                   judged(cascade, colour, toJudged, eyes, imgu::ESearchTurn::upright)};
        const imgu::ESearchTurn turns[2] = {imgu::ESearchTurn::clockwise, imgu::ESearchTurn::anticlockwise};
        for (int turn = 0; turn < 2; ++turn) {
            for (int size = 0; size < 2; ++size) {
                const STally tally = judged(cascade, colour, size == 0 ? 1.0 : toJudged, eyes, turns[turn]);
                turnedTotals[turn][size].found += tally.found;
                turnedTotals[turn][size].marked += tally.marked;
                turnedTotals[turn][size].falseHits += tally.falseHits;
            }
        }
        FreeImage_Unload(colour);
        std::printf("%s/%s: own size %d of %d eyes, %d false; 1280 px %d of %d eyes, %d false\n",
                    photo.first.c_str(), photo.second.c_str(), tallies[0].found, tallies[0].marked,
                    tallies[0].falseHits, tallies[1].found, tallies[1].marked, tallies[1].falseHits);
        for (int size = 0; size < 2; ++size) {
            totals[size].found += tallies[size].found;
            totals[size].marked += tallies[size].marked;
            totals[size].falseHits += tallies[size].falseHits;
        }
    }
    std::printf("all: own size %d of %d eyes, %d false hits; 1280 px %d of %d eyes, %d false hits\n",
                totals[0].found, totals[0].marked, totals[0].falseHits, totals[1].found, totals[1].marked,
                totals[1].falseHits);
    const char* turnNames[2] = {"clockwise", "anticlockwise"};
    for (int turn = 0; turn < 2; ++turn) {
        const STally(&tally)[2] = turnedTotals[turn];
        std::printf(
            "all, searched turned %s: own size %d of %d eyes, %d false hits; 1280 px %d of %d eyes, %d false "
            "hits\n",
            turnNames[turn], tally[0].found, tally[0].marked, tally[0].falseHits, tally[1].found, tally[1].marked,
            tally[1].falseHits);
    }
    return 0;
}
