// Judges the red-eye tool on real photos, as the program runs it: the
// remover is initialised on the picture, scans the frame the user drew (kept
// inside the picture; a frame the tool finds too small is not scanned) and
// every eye it finds is corrected.
//
// For each folder of photos, each photo in nine variants: scaled to 1280
// pixels on its long side; at its own size, as the program shows it; scaled
// and turned by 90, 180 and 270 degrees; scaled and mirrored; scaled and
// brightened (each channel times 1.3, clipped), darkened (times 0.6) or saved
// again as a JPEG of quality 75, as photos come from other programs. For each
// variant:
// - the frames users draw over a photo without red eyes: the whole picture,
//   and grids of overlapping frames of half the picture's sides (steps of a
//   quarter, 3 x 3) and of a third (steps of a sixth, 5 x 5); printed: how
//   many pixels each photo's frames changed (target: none anywhere), and the
//   CPU time of scanning all of them, with the three costliest photos; the
//   changes at the red eyes a photo holds of its own (marked in the same
//   file) are printed apart, with how many of those eyes the scan of the
//   whole picture found and, for each one missed, where the scan lost it
//   and which checks of the pupil check refuse it;
// - the faces marked in data/redeye-portraits.txt with red pupils painted at
//   their real eye positions (painted before the variant's tone changes the
//   photo, as a flash's red eye is), 1, 2, 3 and 4 % of the face's width
//   across: flat ones (tests/redeye/FlatRedPupilPainter.h: bright and dim,
//   round, with a dark rim and a pale glint) framed loosely round the face
//   and tightly over each eye (a square of four pupils a side, at least 19
//   pixels); real-like ones
//   (tests/redeye/RealRedEyePainter.h: a glow falling off to a soft edge, a
//   reddish iris, catch lights, lids; three looks drawn for each size, each
//   eye its own, saved as the camera saves a JPEG) framed also as the whole
//   picture; and close-ups of each eye (a part of the photo round it scaled
//   up, with a real-like pupil a tenth of the picture across) framed whole
//   and tightly. Printed: the eyes found (target: at least 95 %, 85 % in
//   darkened and re-saved photos), also by the pupils' size across in the
//   judged picture's pixels (at a photo's own size a pupil of 1 % of a small
//   face is a pixel or two across), and the pixels changed outside the
//   painted eyes (the flat pupils' rims, the real-like ones' irises; target:
//   none) and, beside them, those changed inside the painted eyes round the
//   pupils (past each pupil's own disk and a pixel more). A pupil counts as
//   found when the scan finds an eye within its radius and a pixel of its
//   centre and its correction changes no more round it than the ring that a
//   correction covering the pupil reaches (mostSpillRound): one placed off
//   the pupil darkens its iris. For each real-like pupil missed: where the
//   scan lost it, and which checks of the pupil check refuse it with what
//   each measured (support/PupilCheckMeasures.h), and of those it refuses,
//   which check refuses them with the limits inside an eye or whether the
//   eye finder finds no eye round them: whether the rescue's eye search
//   would find one whatever the limits say, else whether the eye finder
//   finds one at any size, else whether the area is over twice the pupil
//   across (an area that runs on into the skin round it, which no eye
//   holds); a summary of these is printed last, the table of the misses
//   with --miss-table.
// Printed first: the time of the whole scan (init and scan, as the tool
// starts and the user frames the whole picture) of a 24 MP picture, the
// photo hazy-pagoda.jpg scaled to 6000 x 4000 (target: at most 2 s), and
// what the correction of the eyes found changes.
//
//   RedEyeQualityBench [--no-scan-time | --scan-time-only] [--faces file]
//                      [--miss-table] [--evidence-dump file] [--variant name ...]
//                      [folder ...]
//
// With --evidence-dump, every red area that meets the pupil check in a scan
// is written to the file with every measure the check takes of it, as
// numbers (support/PupilEvidenceDump.h), and with how its light is laid out
// (support/PupilGlowMeasures.h: its fall-off from the centre, the step at its
// edge) and the light beside it (redeye/LightBeside.h); the distributions of
// the glow's measures, the real-like pupils beside the other
// red areas by the check that refused them, are printed last
// (support/GlowMeasureSummary.h).
//
// The faces are by default those of data/redeye-portraits.txt; the variants
// all of them, or those named (as printed, e.g. "1280 px darkened"). Printed last:
// the figures of each folder and variant side by side.
//
// The folders are by default ../shared/data/photos, the photos the detection
// is tuned on, and ../shared/data/photos-check, photos kept apart to check
// it on: beside the repository when the bench is started from its root, as
// `make bench` does.
#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "lumivex/mainwindow/toolpanels/RedEyeSelection.h"
#include "redeye/FlatRedPupilPainter.h"
#include "redeye/PixelPlane.h"
#include "redeye/RealRedEyePainter.h"
#include "redeye/RedEyeRemover.h"
#include "support/ColourBitmap.h"
#include "support/PhotoResaves.h"
#include "support/PupilCheckMeasures.h"
#include "support/PupilEvidenceDump.h"
#include "support/RedEyePortraits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

constexpr int32_t judgedLongSide = 1280;
// With --evidence-dump: every area that meets the pupil check in the scans.
benchsupport::CPupilEvidenceDump evidenceDump;
constexpr int workerCount = 3;
constexpr double largestScanSeconds = 2.0;
// The least share of painted pupils found; in darkened and re-saved photos.
constexpr double leastFoundShare = 0.95;
constexpr double leastFoundShareOfDegraded = 0.85;

// What another program did to a photo before the tool sees it: its
// channels scaled (clipped), or the photo saved again as a JPEG.
struct STone {
    double channelFactor = 1.0;
    int jpegQuality = 0; // none: not saved again
};

// How a photo is judged: scaled to the judged long side or at its own size,
// its tone changed, then mirrored left to right and turned clockwise by
// quarter turns.
struct SVariant {
    const char* name;
    bool ownSize;
    int32_t quarterTurns;
    bool mirrored;
    STone tone = {};
    double targetShare = leastFoundShare;
};

constexpr SVariant variants[] = {{"1280 px", false, 0, false},
                                 {"own size", true, 0, false},
                                 {"1280 px turned 90", false, 1, false},
                                 {"1280 px turned 180", false, 2, false},
                                 {"1280 px turned 270", false, 3, false},
                                 {"1280 px mirrored", false, 0, true},
                                 {"1280 px brightened", false, 0, false, {1.3, 0}},
                                 {"1280 px darkened", false, 0, false, {0.6, 0}, leastFoundShareOfDegraded},
                                 {"1280 px JPEG 75", false, 0, false, {1.0, 75}, leastFoundShareOfDegraded}};

const P<korvo::gui::CRGBAPixelFormat>& workingFormat()
{
    static const P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

struct SRemoverDestroyer {
    void operator()(imgu::IRedEyeRemover* remover) const { remover->destroy(); }
};
using RemoverPointer = std::unique_ptr<imgu::IRedEyeRemover, SRemoverDestroyer>;

// The photo in the working format, or the part of it (none: all of it),
// scaled to the size (none: as it is); null when FreeImage cannot read it.
P<IRGBAImage> loadPicture(const std::filesystem::path& path, CSize size = {}, const CRect& part = {})
{
    FIBITMAP* colour = benchsupport::loadColourBitmap(path);
    if (colour && part.width > 0) {
        FIBITMAP* copied = FreeImage_Copy(colour, part.x, part.y, part.x + part.width, part.y + part.height);
        FreeImage_Unload(colour);
        colour = copied;
    }
    if (!colour)
        return nullptr;
    if (size.width <= 0)
        size = {static_cast<int32_t>(FreeImage_GetWidth(colour)), static_cast<int32_t>(FreeImage_GetHeight(colour))};
    FIBITMAP* scaled = FreeImage_Rescale(colour, size.width, size.height, FILTER_BILINEAR);
    FreeImage_Unload(colour);
    if (!scaled)
        return nullptr;
    P<IRGBAImage> picture = korvo::gui::newRGBAImage(size, *workingFormat());
    const imgu::SPixelPlane plane = imgu::planeOf(*picture);
    for (int32_t y = 0; y < size.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(scaled, size.height - 1 - y);
        for (int32_t x = 0; x < size.width; ++x)
            plane.setWord(
                x, y, 0xFF000000u | uint32_t{line[x * 4 + 2]} << 16 | uint32_t{line[x * 4 + 1]} << 8 | line[x * 4]);
    }
    FreeImage_Unload(scaled);
    return picture;
}

// The photo's own size; none when FreeImage cannot read its header.
CSize ownSize(const std::filesystem::path& path)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* header = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS);
    if (!header)
        return {};
    const CSize size{static_cast<int32_t>(FreeImage_GetWidth(header)),
                     static_cast<int32_t>(FreeImage_GetHeight(header))};
    FreeImage_Unload(header);
    return size;
}

// The size the variant judges the photo at before it turns it: its own, or
// scaled to the judged long side.
CSize judgedSize(const std::filesystem::path& path, const SVariant& variant)
{
    const CSize size = ownSize(path);
    if (variant.ownSize || size.width <= 0)
        return size;
    const double scale = double(judgedLongSide) / std::max(size.width, size.height);
    return {static_cast<int32_t>(std::lround(size.width * scale)),
            static_cast<int32_t>(std::lround(size.height * scale))};
}

// Where the variant's mirror and turns take the point (x, y) of a picture of
// the size (pixel centres at whole numbers).
std::pair<double, double> turnedPoint(const SVariant& variant, CSize size, double x, double y)
{
    if (variant.mirrored)
        x = size.width - 1 - x;
    for (int32_t turn = 0; turn < variant.quarterTurns; ++turn) {
        const double turnedX = size.height - 1 - y;
        y = x;
        x = turnedX;
        std::swap(size.width, size.height);
    }
    return {x, y};
}

CRect turnedRect(const SVariant& variant, CSize size, const CRect& rect)
{
    const auto [x0, y0] = turnedPoint(variant, size, rect.x, rect.y);
    const auto [x1, y1] = turnedPoint(variant, size, rect.x + rect.width - 1, rect.y + rect.height - 1);
    const auto left = static_cast<int32_t>(std::lround(std::min(x0, x1)));
    const auto top = static_cast<int32_t>(std::lround(std::min(y0, y1)));
    return {left, top, static_cast<int32_t>(std::lround(std::max(x0, x1))) - left + 1,
            static_cast<int32_t>(std::lround(std::max(y0, y1))) - top + 1};
}

// The picture mirrored and turned as the variant says.
P<IRGBAImage> turnedPicture(const SVariant& variant, IRGBAImage& picture)
{
    const CSize size = picture.getSize();
    const CSize turnedSize = variant.quarterTurns % 2 == 0 ? size : CSize{size.height, size.width};
    P<IRGBAImage> turned = korvo::gui::newRGBAImage(turnedSize, *workingFormat());
    const imgu::SConstPixelPlane from = imgu::constPlaneOf(picture);
    const imgu::SPixelPlane to = imgu::planeOf(*turned);
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) {
            const auto [turnedX, turnedY] = turnedPoint(variant, size, x, y);
            to.setWord(static_cast<int32_t>(turnedX), static_cast<int32_t>(turnedY), from.word(x, y));
        }
    }
    return turned;
}

// The picture's channels times the factor, clipped.
void scaleChannels(IRGBAImage& picture, double factor)
{
    const imgu::SPixelPlane plane = imgu::planeOf(picture);
    for (int32_t y = 0; y < plane.height; ++y) {
        for (int32_t x = 0; x < plane.width; ++x) {
            uint8_t* pixel = plane.pixel(x, y);
            for (const int32_t channel : {imgu::redByte, imgu::greenByte, imgu::blueByte})
                pixel[channel] = static_cast<uint8_t>(std::min(std::lround(pixel[channel] * factor), 255L));
        }
    }
}

// The picture saved as a JPEG of the quality and read again; unchanged
// when FreeImage cannot.
void saveAsJpegAndRead(IRGBAImage& picture, int quality)
{
    const imgu::SPixelPlane plane = imgu::planeOf(picture);
    const size_t rowBytes = static_cast<size_t>(plane.width) * 4;
    benchsupport::SPicture rows{plane.width, plane.height, benchsupport::Pixels(rowBytes * plane.height)};
    for (int32_t y = 0; y < plane.height; ++y)
        std::memcpy(&rows.pixels[y * rowBytes], plane.pixel(0, y), rowBytes);
    const benchsupport::SPicture read = benchsupport::resavedAsJpeg(rows, quality);
    if (read.width != plane.width || read.height != plane.height)
        return;
    for (int32_t y = 0; y < plane.height; ++y)
        std::memcpy(plane.pixel(0, y), &read.pixels[y * rowBytes], rowBytes);
}

// The picture with the variant's tone: scaled channels, or saved again.
void changeTone(const SVariant& variant, IRGBAImage& picture)
{
    if (variant.tone.channelFactor != 1.0)
        scaleChannels(picture, variant.tone.channelFactor);
    if (variant.tone.jpegQuality > 0)
        saveAsJpegAndRead(picture, variant.tone.jpegQuality);
}

// The photo as the variant judges it; null when it cannot be read.
P<IRGBAImage> loadVariant(const std::filesystem::path& path, const SVariant& variant)
{
    const CSize size = judgedSize(path, variant);
    const P<IRGBAImage> picture = size.width > 0 ? loadPicture(path, size) : nullptr;
    if (!picture)
        return nullptr;
    changeTone(variant, *picture);
    return turnedPicture(variant, *picture);
}

// What the tool does with a frame: the eyes found in it and the picture with
// each of them corrected; no eyes for a frame the tool does not scan.
struct SScan {
    bool scanned = false;
    // The rectangle scanned, in the picture's pixels.
    CRect rect;
    std::vector<std::pair<double, double>> eyes;
    P<IRGBAImage> corrected;
};

SScan scanAsTheToolDoes(imgu::IRedEyeRemover& remover, IRGBAImage& picture, const CRect& frame)
{
    SScan scan;
    const CSize size = picture.getSize();
    const lvx::SRedEyeSelection selection = lvx::selectionBetween(
        {double(frame.x), double(frame.y)}, {double(frame.x + frame.width), double(frame.y + frame.height)}, size);
    if (lvx::isTooSmallToScan(selection))
        return scan;
    scan.scanned = true;
    const auto left = static_cast<int32_t>(std::floor(selection.left + 0.5));
    const auto top = static_cast<int32_t>(std::floor(selection.top + 0.5));
    const auto right = static_cast<int32_t>(std::floor(selection.right + 0.5));
    const auto bottom = static_cast<int32_t>(std::floor(selection.bottom + 0.5));
    scan.rect = {left, top, right - left, bottom - top};
    const int32_t count = remover.doRedEyeScan(left, top, right - left, bottom - top, nullptr);
    scan.corrected = korvo::gui::newRGBAImageFrom(picture, *workingFormat());
    for (int32_t eye = 0; eye < count; ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        remover.getRedEyeInfo(eye, x, y, radius);
        scan.eyes.emplace_back(x, y);
        remover.removeRedEye(scan.corrected.get(), eye);
    }
    return scan;
}

// The frames users draw over a whole photo.
std::vector<CRect> userFrames(CSize size)
{
    std::vector<CRect> frames{{0, 0, size.width, size.height}};
    for (const int32_t parts : {2, 3}) {
        const int32_t width = size.width / parts;
        const int32_t height = size.height / parts;
        for (int32_t row = 0; row <= 2 * (parts - 1); ++row) {
            for (int32_t column = 0; column <= 2 * (parts - 1); ++column)
                frames.push_back({column * width / 2, row * height / 2, width, height});
        }
    }
    return frames;
}

std::string frameText(const CRect& frame)
{
    std::ostringstream text;
    text << frame.width << "x" << frame.height << " at (" << frame.x << "," << frame.y << ")";
    return text.str();
}

// Runs the job for each index 0 .. count - 1 on the workers, each with its
// own remover.
template <class Job>
void onWorkers(size_t count, const Job& job)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < workerCount; ++i) {
        workers.emplace_back([&] {
            RemoverPointer remover(imgu::createRedEyeRemover());
            for (size_t index = next++; index < count; index = next++)
                job(*remover, index);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

using SFace = benchsupport::SMarkedFace;
using SMarkedEye = benchsupport::SMarkedRedEye;
using SMarks = benchsupport::SRedEyePortraits;

// A red pupil the scan missed (painted real-like, or a photo's own marked
// red eye), measured where it lost it.
struct SMissedPupil {
    std::string label;
    double across = 0.0;
    benchsupport::SPupilMeasures measures;
    std::string variant;
};

void printMissedPupil(const SMissedPupil& miss)
{
    const benchsupport::SPupilMeasures& measures = miss.measures;
    std::printf("    measured miss: %s: %s", miss.label.c_str(), benchsupport::missStageText(measures.stage));
    if (measures.stage == benchsupport::EMissStage::pupilCheck
        || measures.stage == benchsupport::EMissStage::passedPupilCheck) {
        std::printf(" (%d points)", measures.points);
        for (size_t check = 0; check < benchsupport::pupilCheckCount; ++check)
            std::printf("%s %s %.3f", check == 0 ? ":" : ";", measures.refused[check] ? "REFUSED" : "ok",
                        measures.values[check]);
        if (!measures.agreesWithPupilCheck)
            std::printf("; DISAGREES with looksLikePupil");
    }
    if (measures.stage == benchsupport::EMissStage::bandTest) {
        for (size_t check = 0; check < benchsupport::pupilCheckCount; ++check)
            std::printf("%s %s %.3f", check == 0 ? ":" : ";", measures.refused[check] ? "REFUSED" : "ok",
                        measures.values[check]);
    }
    if (measures.stage == benchsupport::EMissStage::pupilCheck
        || measures.stage == benchsupport::EMissStage::bandTest)
        std::printf("; in an eye: %s, %s (area %.0f pixels across)",
                    measures.refusedInAnEyeBy
                        ? benchsupport::pupilCheckNames[benchsupport::checkIndex(*measures.refusedInAnEyeBy)].check
                        : "looser pass",
                    measures.rescueFindsAnEye          ? "eye found"
                        : measures.eyeSearchFindsAnEye ? "eye the search finds"
                        : measures.anyEyeRound         ? "eye at other sizes"
                                                       : "no eye",
                    measures.areaSide);
    if (measures.stage == benchsupport::EMissStage::noRedArea
        || measures.stage == benchsupport::EMissStage::bandTest)
        std::printf(" (%d points; pupil's pixels red %d white %d skin %d other %d; most saturated %.0f %% lead %d)",
                    measures.points, measures.pupilClasses[0], measures.pupilClasses[1], measures.pupilClasses[2],
                    measures.pupilClasses[3], measures.mostSaturation, measures.leadOfMostSaturated);
    std::printf("\n");
}

// --- Photos without red eyes, under the frames users draw.

struct SPhotoResult {
    std::string name;
    int32_t framesWithChanges = 0;
    int64_t pixelsChanged = 0;
    int64_t mostInOneFrame = 0;
    CRect worstFrame;
    // The eyes found in the worst frame: "(x,y) r 2.5".
    std::string worstEyes;
    // Marked as holding red eyes but not where: all its changes are apart.
    bool holdsRedEyes = false;
    // The changes at its marked red eyes, apart from the others.
    int64_t pixelsChangedAtItsRedEyes = 0;
    // Its marked red eyes that the scan of the whole picture found, and
    // those it missed, measured where it lost them.
    size_t markedEyesFound = 0;
    std::vector<SMissedPupil> markedEyesMissed;
    // The CPU time of scanning its frames.
    double scanCpuSeconds = 0.0;
};

int64_t changedPixels(IRGBAImage& before, IRGBAImage& after)
{
    const imgu::SConstPixelPlane a = imgu::constPlaneOf(before);
    const imgu::SConstPixelPlane b = imgu::constPlaneOf(after);
    int64_t changed = 0;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x)
            changed += a.word(x, y) != b.word(x, y) ? 1 : 0;
    }
    return changed;
}

// The changed pixels within the eyes (in the judged picture's pixels) and a
// pixel more, and the others.
std::pair<int64_t, int64_t> changedPixelsAtAndAwayFrom(IRGBAImage& before, IRGBAImage& after,
                                                       const std::vector<SMarkedEye>& eyes)
{
    const imgu::SConstPixelPlane a = imgu::constPlaneOf(before);
    const imgu::SConstPixelPlane b = imgu::constPlaneOf(after);
    std::pair<int64_t, int64_t> changed{0, 0};
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            if (a.word(x, y) == b.word(x, y))
                continue;
            const bool atAnEye = std::any_of(eyes.begin(), eyes.end(), [&](const SMarkedEye& eye) {
                return std::hypot(x - eye.x, y - eye.y) <= eye.radius + 1.0;
            });
            ++(atAnEye ? changed.first : changed.second);
        }
    }
    return changed;
}

// The photo's marked red eyes in the pixels of the photo as the variant
// judges it.
std::vector<SMarkedEye> judgedEyes(const std::vector<SMarkedEye>& eyes, const std::filesystem::path& path,
                                   const SVariant& variant)
{
    const CSize size = judgedSize(path, variant);
    if (eyes.empty() || size.width <= 0)
        return {};
    const double scale = double(size.width) / ownSize(path).width;
    std::vector<SMarkedEye> judged;
    for (const SMarkedEye& eye : eyes) {
        const auto [x, y] = turnedPoint(variant, size, eye.x * scale, eye.y * scale);
        judged.push_back({x, y, eye.radius * scale});
    }
    return judged;
}

std::string eyesText(const SScan& scan)
{
    std::string text;
    for (const auto& [x, y] : scan.eyes) {
        char eye[48];
        std::snprintf(eye, sizeof eye, "%s(%.0f,%.0f)", text.empty() ? "" : " ", x, y);
        text += eye;
    }
    return text;
}

// Which of the photo's marked red eyes the scan of the whole picture found
// (an eye found within the marked radius and a pixel of the centre); each
// missed one measured where the scan lost it.
void judgeMarkedEyes(IRGBAImage& picture, const SScan& scan, const std::vector<SMarkedEye>& eyes,
                     SPhotoResult& result)
{
    for (const SMarkedEye& eye : eyes) {
        const bool found = std::any_of(scan.eyes.begin(), scan.eyes.end(), [&](const std::pair<double, double>& at) {
            return std::hypot(at.first - eye.x, at.second - eye.y) <= std::max(eye.radius, 1.0) + 1.0;
        });
        if (found) {
            ++result.markedEyesFound;
            continue;
        }
        char label[160];
        std::snprintf(label, sizeof label, "%s red eye at (%.0f,%.0f) (%.1f pixels across)%s", result.name.c_str(),
                      eye.x, eye.y, 2.0 * eye.radius, scan.scanned ? "" : ", picture not scanned");
        result.markedEyesMissed.push_back({label,
                                           2.0 * eye.radius,
                                           scan.scanned ? benchsupport::measurePupilInScan(
                                               imgu::constPlaneOf(picture), scan.rect, eye.x, eye.y, eye.radius)
                                                        : benchsupport::SPupilMeasures{},
                                           {}});
    }
}

// The CPU time the calling thread has taken so far.
double threadCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

SPhotoResult judgePhoto(imgu::IRedEyeRemover& remover, const std::filesystem::path& path,
                        const std::vector<SMarkedEye>& markedEyes, const SVariant& variant)
{
    SPhotoResult result;
    result.name = path.filename().string();
    const P<IRGBAImage> picture = loadVariant(path, variant);
    const std::vector<SMarkedEye> eyes = judgedEyes(markedEyes, path, variant);
    if (!picture) {
        std::fprintf(stderr, "%s could not be read\n", path.string().c_str());
        return result;
    }
    remover.init(picture.get());
    const CRect wholePicture{0, 0, picture->getSize().width, picture->getSize().height};
    for (const CRect& frame : userFrames(picture->getSize())) {
        const double cpuBefore = threadCpuSeconds();
        const SScan scan = scanAsTheToolDoes(remover, *picture, frame);
        result.scanCpuSeconds += threadCpuSeconds() - cpuBefore;
        if (scan.scanned && evidenceDump.isOpen()) {
            std::vector<benchsupport::SDumpedPupil> pupils;
            for (const SMarkedEye& eye : eyes)
                pupils.push_back({eye.x, eye.y, eye.radius, "marked"});
            evidenceDump.dumpScan(result.name + (eyes.empty() ? "" : " (marked)") + " " + frameText(frame),
                                  imgu::constPlaneOf(*picture), scan.rect, pupils);
        }
        if (frame == wholePicture)
            judgeMarkedEyes(*picture, scan, eyes, result);
        if (!scan.scanned || scan.eyes.empty())
            continue;
        const auto [atItsEyes, changed] = changedPixelsAtAndAwayFrom(*picture, *scan.corrected, eyes);
        result.pixelsChangedAtItsRedEyes += atItsEyes;
        if (changed == 0)
            continue;
        ++result.framesWithChanges;
        result.pixelsChanged += changed;
        if (changed > result.mostInOneFrame) {
            result.mostInOneFrame = changed;
            result.worstFrame = frame;
            result.worstEyes = eyesText(scan);
        }
    }
    return result;
}

// The photos' own marked red eyes: how many the scan of the whole picture
// found, the pixels changed away from them, and each one missed, measured.
void printMarkedEyes(const std::vector<SPhotoResult>& results)
{
    size_t marked = 0;
    size_t found = 0;
    int64_t changedAway = 0;
    for (const SPhotoResult& result : results) {
        const size_t eyes = result.markedEyesFound + result.markedEyesMissed.size();
        if (eyes == 0)
            continue;
        marked += eyes;
        found += result.markedEyesFound;
        changedAway += result.pixelsChanged;
        std::printf("  %-28s %zu of %zu marked red eyes found in the whole picture, %lld pixels changed away "
                    "from them in all frames\n",
                    result.name.c_str(), result.markedEyesFound, eyes, static_cast<long long>(result.pixelsChanged));
        for (const SMissedPupil& miss : result.markedEyesMissed)
            printMissedPupil(miss);
    }
    if (marked > 0)
        std::printf("  marked red eyes found: %zu of %zu (%.1f %%), %lld pixels changed away from them\n", found,
                    marked, 100.0 * double(found) / double(marked), static_cast<long long>(changedAway));
}

// What a folder's photos without red eyes gave under a variant.
struct SPhotoCounts {
    size_t photos = 0;
    size_t photosWithChanges = 0;
    int64_t pixels = 0;
    // The CPU time of scanning all their frames (the costly eye searches
    // of red things that are no pupils show here, not in the 24 MP scan).
    double scanCpuSeconds = 0.0;
};

SPhotoCounts judgePhotosWithoutRedEyes(const std::vector<std::filesystem::path>& paths,
                                       const std::string& folderName, const SMarks& marks, const SVariant& variant)
{
    std::vector<SPhotoResult> results(paths.size());
    onWorkers(paths.size(), [&](imgu::IRedEyeRemover& remover, size_t index) {
        const auto marked = marks.redEyePhotos.find(folderName + "/" + paths[index].filename().string());
        const bool isMarked = marked != marks.redEyePhotos.end();
        results[index] =
            judgePhoto(remover, paths[index], isMarked ? marked->second : std::vector<SMarkedEye>{}, variant);
        results[index].holdsRedEyes = isMarked && marked->second.empty();
    });
    const size_t frameCount = userFrames({judgedLongSide, judgedLongSide}).size();
    size_t photosWithChanges = 0;
    int64_t framesWithChanges = 0;
    int64_t pixels = 0;
    double scanCpuSeconds = 0.0;
    std::string costliestScans;
    std::sort(results.begin(), results.end(),
              [](const SPhotoResult& a, const SPhotoResult& b) { return a.scanCpuSeconds > b.scanCpuSeconds; });
    for (const SPhotoResult& result : results) {
        scanCpuSeconds += result.scanCpuSeconds;
        if (&result - results.data() < 3) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %s %.1f s", costliestScans.empty() ? "" : ",", result.name.c_str(),
                          result.scanCpuSeconds);
            costliestScans += text;
        }
    }
    std::sort(results.begin(), results.end(),
              [](const SPhotoResult& a, const SPhotoResult& b) { return a.pixelsChanged > b.pixelsChanged; });
    std::printf("\n%s, %s: %zu photos, %zu frames each (the whole picture, 3 x 3 of half its sides, 5 x 5 of a "
                "third)\n",
                folderName.c_str(), variant.name, paths.size(), frameCount);
    for (const SPhotoResult& result : results) {
        if (result.pixelsChangedAtItsRedEyes > 0)
            std::printf("  %-28s %7lld pixels changed at its marked red eyes (apart)\n", result.name.c_str(),
                        static_cast<long long>(result.pixelsChangedAtItsRedEyes));
        if (result.pixelsChanged == 0)
            continue;
        std::printf("  %-28s %7lld pixels changed in %2d frames, most %6lld in %s, eyes at %s%s\n",
                    result.name.c_str(), static_cast<long long>(result.pixelsChanged), result.framesWithChanges,
                    static_cast<long long>(result.mostInOneFrame), frameText(result.worstFrame).c_str(),
                    result.worstEyes.c_str(), result.holdsRedEyes ? " (holds red eyes)" : "");
        if (result.holdsRedEyes)
            continue;
        ++photosWithChanges;
        framesWithChanges += result.framesWithChanges;
        pixels += result.pixelsChanged;
    }
    printMarkedEyes(results);
    std::printf("  %s photos without red eyes changed: %zu of %zu, in %lld of %zu frames, %lld pixels (target: "
                "none)\n",
                photosWithChanges == 0 ? "met   " : "missed", photosWithChanges, paths.size(),
                static_cast<long long>(framesWithChanges), paths.size() * frameCount,
                static_cast<long long>(pixels));
    std::printf("  scan CPU of all frames: %.1f s; costliest:%s\n", scanCpuSeconds, costliestScans.c_str());
    return {paths.size(), photosWithChanges, pixels, scanCpuSeconds};
}

// --- Red pupils painted into the marked faces.

struct SNamedGlow {
    const char* name;
    flatredeye::SGlow glow;
};

constexpr SNamedGlow glows[] = {{"bright", flatredeye::brightGlow}, {"dim", flatredeye::dimGlow}};
constexpr double pupilShares[] = {0.01, 0.02, 0.03, 0.04};
struct SPaintedEye {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    // Changes farther from the centre than this and a pixel are outside the
    // painted eye.
    double reach = 0.0;
    bool realLike = false;
};

// Real-like pupils: looks drawn for each size; saved by the camera as a
// JPEG of this quality; close-ups of each eye, each as wide as this share of
// the face, at own size this many pixels wide.
constexpr size_t realLooksPerSize = 3;
constexpr int cameraJpegQuality = 92;
constexpr size_t closeUpLooks = 3;
constexpr double closeUpFaceShare = 0.6;
constexpr int32_t closeUpOwnWidth = 640;

// The painted pupils by their size across in the judged picture's pixels:
// below 2, 2 to 4, 4 to 8, and so on to 64 and more.
constexpr double pupilSizeLimits[] = {2.0, 4.0, 8.0, 16.0, 32.0, 64.0};
constexpr size_t pupilSizeClasses = std::size(pupilSizeLimits) + 1;

size_t sizeClassOf(double across)
{
    return static_cast<size_t>(std::upper_bound(std::begin(pupilSizeLimits), std::end(pupilSizeLimits), across)
                               - std::begin(pupilSizeLimits));
}

std::string sizeClassText(size_t sizeClass)
{
    if (sizeClass == 0)
        return "< " + std::to_string(int(pupilSizeLimits[0]));
    if (sizeClass == pupilSizeClasses - 1)
        return ">= " + std::to_string(int(pupilSizeLimits[sizeClass - 1]));
    return std::to_string(int(pupilSizeLimits[sizeClass - 1])) + "-"
        + std::to_string(int(pupilSizeLimits[sizeClass]));
}

// How many pixels round a painted pupil, outside its own disk and a pixel
// more, its correction may change and the pupil still count as found: the
// ring out to where a correction that covers the pupil reaches, the glow's
// soft edge (a real-like glow's reaches a quarter of its radius past it),
// the correction's own soft edge (two pixels past the area's points,
// CircleCorrection.h) and a pixel of rounding. A correction placed off the
// pupil darkens its iris and the skin beside it beyond that.
constexpr double glowEdgeShareOfRadius = 0.25;
constexpr double correctionReachPastGlow = 3.0;

double mostSpillRound(double pupilRadius)
{
    const double inner = pupilRadius + 1.0;
    const double outer = (1.0 + glowEdgeShareOfRadius) * pupilRadius + correctionReachPastGlow;
    return std::numbers::pi * (outer * outer - inner * inner);
}

struct SPaintedCounts {
    int32_t eyes = 0;
    int32_t found = 0;
    int64_t changedOutside = 0;
    // Pixels changed round the painted pupils, within their painted eyes
    // (iris, flat rim) but outside their own disks and a pixel more.
    int64_t changedRoundPupils = 0;
    // Pupils the scan found whose correction changed more than
    // mostSpillRound of them: not counted as found.
    int32_t foundSpilling = 0;
    // By size class (sizeClassOf).
    std::array<int32_t, pupilSizeClasses> eyesBySize{};
    std::array<int32_t, pupilSizeClasses> foundBySize{};

    SPaintedCounts& operator+=(const SPaintedCounts& more)
    {
        eyes += more.eyes;
        found += more.found;
        changedOutside += more.changedOutside;
        changedRoundPupils += more.changedRoundPupils;
        foundSpilling += more.foundSpilling;
        for (size_t size = 0; size < pupilSizeClasses; ++size) {
            eyesBySize[size] += more.eyesBySize[size];
            foundBySize[size] += more.foundBySize[size];
        }
        return *this;
    }
};

// The rows of painted eyes the judge prints: the flat pupils, loosely round
// the face and tightly over each eye; the pupils with real red eyes' looks
// (RealRedEyePainter.h), also under a frame over the whole picture; and
// close-ups of an eye whose pupil is a tenth of the picture across.
enum EPaintedRow : size_t {
    flatLoose,
    flatTight,
    realWhole,
    realLoose,
    realTight,
    closeUpWhole,
    closeUpTight,
    paintedRowCount
};

constexpr const char* paintedRowNames[paintedRowCount] = {
    "flat, loosely round the face:",  "flat, tightly over each eye:", "real-like, the whole picture:",
    "real-like, loosely round face:", "real-like, tightly over eye:", "close-up, the whole picture:",
    "close-up, tightly over eye:"};

using SPaintedRows = std::array<SPaintedCounts, paintedRowCount>;

SPaintedRows& operator+=(SPaintedRows& rows, const SPaintedRows& more)
{
    for (size_t row = 0; row < paintedRowCount; ++row)
        rows[row] += more[row];
    return rows;
}

struct SPaintedResult {
    SPaintedRows rows;
    std::vector<std::string> misses;
    std::vector<std::string> changes;
    std::vector<SMissedPupil> measuredMisses;
};

// The painted pupil's size in the judged picture's pixels.
std::string pupilText(const SPaintedEye& eye)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f pixels across", 2.0 * eye.radius);
    return text;
}

bool isInside(const CRect& frame, double x, double y)
{
    return x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height;
}

// The pixels the correction changed round the painted pupil: within its
// painted eye and a pixel more, outside its own disk and a pixel more.
int64_t changedRoundPupil(const imgu::SConstPixelPlane& before, const imgu::SConstPixelPlane& after,
                          const SPaintedEye& eye)
{
    const double outer = eye.reach + 1.0;
    const auto firstX = static_cast<int32_t>(std::max(std::floor(eye.x - outer), 0.0));
    const auto firstY = static_cast<int32_t>(std::max(std::floor(eye.y - outer), 0.0));
    const auto lastX = static_cast<int32_t>(std::min(std::ceil(eye.x + outer), before.width - 1.0));
    const auto lastY = static_cast<int32_t>(std::min(std::ceil(eye.y + outer), before.height - 1.0));
    int64_t changed = 0;
    for (int32_t y = firstY; y <= lastY; ++y) {
        for (int32_t x = firstX; x <= lastX; ++x) {
            const double distance = std::hypot(x - eye.x, y - eye.y);
            if (distance > eye.radius + 1.0 && distance <= outer && before.word(x, y) != after.word(x, y))
                ++changed;
        }
    }
    return changed;
}

void judgeFrameOverPaintedEyes(imgu::IRedEyeRemover& remover, IRGBAImage& picture, const CRect& frame,
                               const std::vector<SPaintedEye>& eyes, SPaintedCounts& counts,
                               const std::string& label, SPaintedResult& result)
{
    const SScan scan = scanAsTheToolDoes(remover, picture, frame);
    if (scan.scanned && evidenceDump.isOpen()) {
        std::vector<benchsupport::SDumpedPupil> pupils;
        for (const SPaintedEye& eye : eyes)
            pupils.push_back({eye.x, eye.y, eye.radius, eye.realLike ? "real-like" : "flat"});
        evidenceDump.dumpScan(label, imgu::constPlaneOf(picture), scan.rect, pupils);
    }
    const imgu::SConstPixelPlane before = imgu::constPlaneOf(picture);
    for (const SPaintedEye& eye : eyes) {
        if (!isInside(frame, eye.x, eye.y))
            continue;
        const size_t sizeClass = sizeClassOf(2.0 * eye.radius);
        ++counts.eyes;
        ++counts.eyesBySize[sizeClass];
        const int64_t spill =
            scan.corrected ? changedRoundPupil(before, imgu::constPlaneOf(*scan.corrected), eye) : 0;
        counts.changedRoundPupils += spill;
        const bool near = std::any_of(scan.eyes.begin(), scan.eyes.end(), [&](const std::pair<double, double>& at) {
            return std::hypot(at.first - eye.x, at.second - eye.y) <= std::max(eye.radius, 1.0) + 1.0;
        });
        const bool spills = near && double(spill) > mostSpillRound(eye.radius);
        if (near && !spills) {
            ++counts.found;
            ++counts.foundBySize[sizeClass];
            continue;
        }
        counts.foundSpilling += spills ? 1 : 0;
        result.misses.push_back(label + " (" + pupilText(eye) + (scan.scanned ? "" : ", frame not scanned")
                                + (spills ? ", found but " + std::to_string(spill) + " pixels changed round it" : "")
                                + ")");
        if (eye.realLike && scan.scanned && !spills)
            result.measuredMisses.push_back(
                {result.misses.back(),
                 2.0 * eye.radius,
                 benchsupport::measurePupilInScan(imgu::constPlaneOf(picture), scan.rect, eye.x, eye.y, eye.radius),
                 {}});
    }
    if (!scan.corrected)
        return;
    const imgu::SConstPixelPlane after = imgu::constPlaneOf(*scan.corrected);
    int64_t outside = 0;
    for (int32_t y = 0; y < before.height; ++y) {
        for (int32_t x = 0; x < before.width; ++x) {
            if (before.word(x, y) == after.word(x, y))
                continue;
            const bool inAnEye = std::any_of(eyes.begin(), eyes.end(), [&](const SPaintedEye& eye) {
                return std::hypot(x - eye.x, y - eye.y) <= eye.reach + 1.0;
            });
            outside += inAnEye ? 0 : 1;
        }
    }
    counts.changedOutside += outside;
    if (outside > 0)
        result.changes.push_back(label + ": " + std::to_string(outside));
}

// The picture as the camera saved it (JPEG, chroma at half resolution both
// ways), then as the variant changes its tone and turns it; the eyes where
// the turns take them.
P<IRGBAImage> judgedPainting(const SVariant& variant, IRGBAImage& painted, bool savedByCamera)
{
    if (savedByCamera)
        saveAsJpegAndRead(painted, cameraJpegQuality | JPEG_SUBSAMPLING_420);
    changeTone(variant, painted);
    return turnedPicture(variant, painted);
}

// Judges the eyes of the picture framed as the whole picture (when the row is
// given), loosely (when the frame is given) and tightly over each eye.
struct SPaintedFrames {
    size_t wholeRow = paintedRowCount;
    size_t looseRow = paintedRowCount;
    size_t tightRow = paintedRowCount;
    CRect looseFrame;
};

// The eye of the picture's eyes in a label: " left eye ", " right eye ", or
// " the eye " of a close-up.
const char* eyeName(size_t eyes, size_t eye)
{
    if (eyes == 1)
        return " the eye ";
    return eye == 0 ? " left eye " : " right eye ";
}

void judgePaintedPicture(imgu::IRedEyeRemover& remover, IRGBAImage& picture, const std::vector<SPaintedEye>& eyes,
                         const SPaintedFrames& frames, const std::string& label, SPaintedResult& result)
{
    remover.init(&picture);
    const CSize size = picture.getSize();
    if (frames.wholeRow < paintedRowCount)
        judgeFrameOverPaintedEyes(remover, picture, {0, 0, size.width, size.height}, eyes,
                                  result.rows[frames.wholeRow], label + " whole picture", result);
    if (frames.looseRow < paintedRowCount)
        judgeFrameOverPaintedEyes(remover, picture, frames.looseFrame, eyes, result.rows[frames.looseRow],
                                  label + " face", result);
    for (size_t i = 0; i < eyes.size(); ++i) {
        const SPaintedEye& eye = eyes[i];
        const auto side = static_cast<int32_t>(std::max(19.0, std::round(8.0 * eye.radius)));
        const CRect tightFrame{static_cast<int32_t>(std::lround(eye.x - side / 2.0)),
                               static_cast<int32_t>(std::lround(eye.y - side / 2.0)), side, side};
        judgeFrameOverPaintedEyes(remover, picture, tightFrame, eyes, result.rows[frames.tightRow],
                                  label + eyeName(eyes.size(), i) + frameText(tightFrame), result);
    }
}

// A seed of its own for each painted eye of a face: the same from run to run.
uint64_t eyeSeed(const SFace& face, size_t size, size_t look, size_t eye)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : face.folder + "/" + face.photo)
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash ^ (size << 40 | look << 20 | eye);
}

void judgeFlatPupils(imgu::IRedEyeRemover& remover, IRGBAImage& photo, const SFace& face, double scale,
                     const SVariant& variant, const CRect& looseFrame, SPaintedResult& result)
{
    const double faceWidth = face.width * scale;
    const CSize size = photo.getSize();
    for (const SNamedGlow& glow : glows) {
        for (const double share : pupilShares) {
            const P<IRGBAImage> painted = korvo::gui::newRGBAImageFrom(photo, *workingFormat());
            std::vector<SPaintedEye> eyes;
            for (const auto& eye : face.eyes) {
                const SPaintedEye upright{eye[0] * scale, eye[1] * scale, share * faceWidth / 2.0};
                flatredeye::paintPupil(imgu::planeOf(*painted), upright.x, upright.y, upright.radius, glow.glow);
                const auto [x, y] = turnedPoint(variant, size, upright.x, upright.y);
                eyes.push_back({x, y, upright.radius, flatredeye::rimReach * upright.radius});
            }
            const P<IRGBAImage> picture = judgedPainting(variant, *painted, false);
            judgePaintedPicture(remover, *picture, eyes, {paintedRowCount, flatLoose, flatTight, looseFrame},
                                face.photo + " " + glow.name + " " + std::to_string(int(share * 100)) + " %",
                                result);
        }
    }
}

void judgeRealLikePupils(imgu::IRedEyeRemover& remover, IRGBAImage& photo, const SFace& face, double scale,
                         const SVariant& variant, const CRect& looseFrame, SPaintedResult& result)
{
    const double faceWidth = face.width * scale;
    const CSize size = photo.getSize();
    for (size_t shareIndex = 0; shareIndex < std::size(pupilShares); ++shareIndex) {
        for (size_t lookIndex = 0; lookIndex < realLooksPerSize; ++lookIndex) {
            const P<IRGBAImage> painted = korvo::gui::newRGBAImageFrom(photo, *workingFormat());
            std::vector<SPaintedEye> eyes;
            for (size_t eyeIndex = 0; eyeIndex < std::size(face.eyes); ++eyeIndex) {
                const realredeye::SRealEyeLook look =
                    realredeye::drawRealEyeLook(eyeSeed(face, shareIndex, lookIndex, eyeIndex));
                const double radius = pupilShares[shareIndex] * faceWidth / 2.0;
                const double uprightX = face.eyes[eyeIndex][0] * scale;
                const double uprightY = face.eyes[eyeIndex][1] * scale;
                realredeye::paintRealRedEye(imgu::planeOf(*painted), uprightX, uprightY, radius, look);
                const auto [x, y] = turnedPoint(variant, size, uprightX, uprightY);
                eyes.push_back({x, y, radius, realredeye::paintedEyeRadius(radius, look), true});
            }
            const P<IRGBAImage> picture = judgedPainting(variant, *painted, true);
            judgePaintedPicture(remover, *picture, eyes, {realWhole, realLoose, realTight, looseFrame},
                                face.photo + " real-like " + std::to_string(int(pupilShares[shareIndex] * 100))
                                    + " % look " + std::to_string(lookIndex),
                                result);
        }
    }
}

// Close-ups of each eye of the face: a part of the photo round the eye, as
// wide as closeUpFaceShare of the face (less where the photo ends), scaled to
// the variant's long side (at own size to closeUpOwnWidth) with a red pupil a
// tenth of its width across.
void judgeCloseUps(imgu::IRedEyeRemover& remover, const std::filesystem::path& path, const SFace& face,
                   const SVariant& variant, SPaintedResult& result)
{
    const CSize photoSize = ownSize(path);
    const int32_t width = variant.ownSize ? closeUpOwnWidth : judgedLongSide;
    const CSize size{width, width * 3 / 4};
    for (size_t eyeIndex = 0; eyeIndex < std::size(face.eyes); ++eyeIndex) {
        const double cropWidth = std::min(closeUpFaceShare * face.width, double(photoSize.width));
        const double cropHeight = std::min(cropWidth * 3.0 / 4.0, double(photoSize.height));
        const double eyeX = face.eyes[eyeIndex][0];
        const double eyeY = face.eyes[eyeIndex][1];
        const auto left = static_cast<int32_t>(std::clamp(eyeX - cropWidth / 2.0, 0.0, photoSize.width - cropWidth));
        const auto top =
            static_cast<int32_t>(std::clamp(eyeY - cropHeight / 2.0, 0.0, photoSize.height - cropHeight));
        const CRect crop{left, top, static_cast<int32_t>(cropWidth), static_cast<int32_t>(cropHeight)};
        const P<IRGBAImage> part = loadPicture(path, size, crop);
        if (!part)
            return;
        const double scaleX = double(size.width) / crop.width;
        const double scaleY = double(size.height) / crop.height;
        const double uprightX = (eyeX - crop.x + 0.5) * scaleX - 0.5;
        const double uprightY = (eyeY - crop.y + 0.5) * scaleY - 0.5;
        const double radius = size.width / 20.0;
        for (size_t lookIndex = 0; lookIndex < closeUpLooks; ++lookIndex) {
            const P<IRGBAImage> painted = korvo::gui::newRGBAImageFrom(*part, *workingFormat());
            const realredeye::SRealEyeLook look =
                realredeye::drawRealEyeLook(eyeSeed(face, std::size(pupilShares), lookIndex, eyeIndex));
            realredeye::paintRealRedEye(imgu::planeOf(*painted), uprightX, uprightY, radius, look);
            const auto [x, y] = turnedPoint(variant, size, uprightX, uprightY);
            const std::vector<SPaintedEye> eyes{{x, y, radius, realredeye::paintedEyeRadius(radius, look), true}};
            const P<IRGBAImage> picture = judgedPainting(variant, *painted, true);
            judgePaintedPicture(remover, *picture, eyes, {closeUpWhole, paintedRowCount, closeUpTight, {}},
                                face.photo + " close-up of the " + (eyeIndex == 0 ? "left" : "right") + " eye look "
                                    + std::to_string(lookIndex),
                                result);
        }
    }
}

SPaintedResult judgeFace(imgu::IRedEyeRemover& remover, const std::filesystem::path& folder, const SFace& face,
                         const SVariant& variant)
{
    SPaintedResult result;
    const std::filesystem::path path = folder / face.photo;
    const CSize size = judgedSize(path, variant);
    const P<IRGBAImage> photo = size.width > 0 ? loadPicture(path, size) : nullptr;
    if (!photo) {
        std::fprintf(stderr, "%s could not be read\n", path.string().c_str());
        return result;
    }
    const double scale = double(size.width) / ownSize(path).width;
    const double faceWidth = face.width * scale;
    const double middleX = (face.eyes[0][0] + face.eyes[1][0]) / 2.0 * scale;
    const double eyeY = (face.eyes[0][1] + face.eyes[1][1]) / 2.0 * scale;
    // Loosely round the face: a head's width to each side of its middle, from
    // a face's width above the eyes to one and a half below.
    const CRect looseFrame =
        turnedRect(variant, size,
                   {static_cast<int32_t>(middleX - faceWidth), static_cast<int32_t>(eyeY - faceWidth),
                    static_cast<int32_t>(2.0 * faceWidth), static_cast<int32_t>(2.5 * faceWidth)});
    judgeFlatPupils(remover, *photo, face, scale, variant, looseFrame, result);
    judgeRealLikePupils(remover, *photo, face, scale, variant, looseFrame, result);
    judgeCloseUps(remover, path, face, variant, result);
    return result;
}

void printPaintedCounts(const char* what, const SPaintedCounts& counts, double leastShare)
{
    const double share = counts.eyes > 0 ? double(counts.found) / counts.eyes : 0.0;
    std::printf("  %s %-31s %4d of %4d eyes found (%5.1f %%, target at least %.0f %%), %lld pixels changed "
                "outside the painted eyes (target: none); %lld round the pupils in their eyes, %d found but "
                "changing too many round them (not counted)\n",
                share >= leastShare && counts.changedOutside == 0 ? "met   " : "missed", what, counts.found,
                counts.eyes, 100.0 * share, 100.0 * leastShare, static_cast<long long>(counts.changedOutside),
                static_cast<long long>(counts.changedRoundPupils), counts.foundSpilling);
}

// The eyes found of each size class that holds any: "2-4 px 5/8".
std::string foundBySizeText(const SPaintedCounts& counts)
{
    std::string text;
    for (size_t size = 0; size < pupilSizeClasses; ++size) {
        if (counts.eyesBySize[size] == 0)
            continue;
        text += (text.empty() ? "" : ", ") + sizeClassText(size) + " px " + std::to_string(counts.foundBySize[size])
            + "/" + std::to_string(counts.eyesBySize[size]);
    }
    return text;
}

// The real-like rows (whole, loose, tight and close-ups) together.
SPaintedCounts realLikeCounts(const SPaintedRows& rows)
{
    SPaintedCounts all;
    for (const size_t row : {realWhole, realLoose, realTight, closeUpWhole, closeUpTight})
        all += rows[row];
    return all;
}

SPaintedRows judgePaintedFaces(const std::filesystem::path& folder, const std::string& folderName,
                               const SMarks& marks, const SVariant& variant, bool printMeasuredMisses,
                               std::vector<SMissedPupil>& measuredMisses)
{
    std::vector<SFace> faces;
    for (const SFace& face : marks.faces) {
        if (face.folder == folderName)
            faces.push_back(face);
    }
    std::vector<SPaintedResult> results(faces.size());
    onWorkers(faces.size(), [&](imgu::IRedEyeRemover& remover, size_t index) {
        results[index] = judgeFace(remover, folder, faces[index], variant);
    });
    SPaintedRows rows;
    std::printf("\n%s, %s: red pupils painted into %zu faces: flat, %zu sizes, bright and dim; real-like, %zu "
                "sizes, %zu looks each (saved as JPEG %d at 4:2:0); close-ups of each eye, %zu looks\n",
                folderName.c_str(), variant.name, faces.size(), std::size(pupilShares), std::size(pupilShares),
                realLooksPerSize, cameraJpegQuality, closeUpLooks);
    for (SPaintedResult& result : results) {
        rows += result.rows;
        for (const std::string& miss : result.misses)
            std::printf("    missed: %s\n", miss.c_str());
        for (const std::string& change : result.changes)
            std::printf("    changed outside: %s\n", change.c_str());
        for (SMissedPupil& miss : result.measuredMisses) {
            miss.variant = variant.name;
            if (printMeasuredMisses)
                printMissedPupil(miss);
            measuredMisses.push_back(std::move(miss));
        }
    }
    for (size_t row = 0; row < paintedRowCount; ++row)
        printPaintedCounts(paintedRowNames[row], rows[row], variant.targetShare);
    SPaintedCounts flat = rows[flatLoose];
    flat += rows[flatTight];
    std::printf("  flat pupils found by size across (loose and tight frames): %s\n", foundBySizeText(flat).c_str());
    std::printf("  real-like pupils found by size across (all frames, close-ups too): %s\n",
                foundBySizeText(realLikeCounts(rows)).c_str());
    return rows;
}

// Of the misses the looser limits let pass but round which the rescue finds
// no eye, by variant: the nearest eye found holding each in its middle,
// upright or with the search turned, by its width in the area's widths.
void printEyeSizesOfLooserPasses(const std::vector<SMissedPupil>& misses)
{
    constexpr double bounds[] = {4.0, imgu::smallestEyeWidths, imgu::largestEyeWidths, 24.0};
    constexpr const char* bucketNames[] = {"<4", "4-6", "6-16", "16-24", ">=24", "none"};
    const auto bucketOf = [&](const std::optional<double>& widths) {
        if (!widths)
            return std::size(bucketNames) - 1;
        return static_cast<size_t>(std::upper_bound(std::begin(bounds), std::end(bounds), *widths)
                                   - std::begin(bounds));
    };
    using SBuckets = std::array<int32_t, std::size(bucketNames)>;
    std::map<std::string, std::pair<SBuckets, SBuckets>> byVariant;
    for (const SMissedPupil& miss : misses) {
        const benchsupport::SPupilMeasures& measures = miss.measures;
        if (measures.stage != benchsupport::EMissStage::pupilCheck || measures.refusedInAnEyeBy
            || measures.rescueFindsAnEye)
            continue;
        auto& [upright, turned] = byVariant[miss.variant];
        ++upright[bucketOf(measures.uprightEyeWidths)];
        ++turned[bucketOf(measures.turnedEyeWidths)];
    }
    std::printf("  looser pass, no eye found: the nearest eye holding it in its middle, its width in the area's "
                "widths (upright | turned a quarter):");
    for (const char* name : bucketNames)
        std::printf(" %s", name);
    std::printf("\n");
    for (const auto& [variant, buckets] : byVariant) {
        std::printf("    %-24s", variant.c_str());
        for (const int32_t count : buckets.first)
            std::printf(" %4d", count);
        std::printf(" |");
        for (const int32_t count : buckets.second)
            std::printf(" %4d", count);
        std::printf("\n");
    }
}

// --- Why real-like pupils are missed: which check of the pupil check
// refuses each, alone or with others, and the range of what it measured.

void printMissSummary(const std::vector<SMissedPupil>& misses)
{
    std::map<benchsupport::EMissStage, int32_t> byStage;
    std::array<int32_t, benchsupport::pupilCheckCount> refusing{};
    std::array<int32_t, benchsupport::pupilCheckCount> refusingAlone{};
    std::array<std::pair<double, double>, benchsupport::pupilCheckCount> ranges;
    ranges.fill({std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    int32_t disagreements = 0;
    std::map<std::string, int32_t> inAnEye;
    for (const SMissedPupil& miss : misses) {
        const benchsupport::SPupilMeasures& measures = miss.measures;
        ++byStage[measures.stage];
        if (measures.stage == benchsupport::EMissStage::pupilCheck) {
            std::string key = measures.refusedInAnEyeBy
                ? std::string("looser limits refuse: ")
                    + benchsupport::pupilCheckNames[benchsupport::checkIndex(*measures.refusedInAnEyeBy)].check
                : std::string(measures.rescueFindsAnEye ? "looser pass, eye found" : "looser pass, no eye found");
            key += measures.eyeSearchFindsAnEye         ? " (the rescue's search finds an eye)"
                : measures.anyEyeRound                  ? " (an eye at some size holds it)"
                : measures.areaSide > 2.0 * miss.across ? " (no eye holds it; area over twice the pupil)"
                                                        : " (no eye holds it)";
            ++inAnEye[key];
        }
        disagreements += measures.agreesWithPupilCheck ? 0 : 1;
        if (measures.stage != benchsupport::EMissStage::pupilCheck)
            continue;
        for (size_t check = 0; check < benchsupport::pupilCheckCount; ++check) {
            if (!measures.refused[check])
                continue;
            ++refusing[check];
            refusingAlone[check] += measures.refusals() == 1 ? 1 : 0;
            if (std::isfinite(measures.values[check])) {
                ranges[check].first = std::min(ranges[check].first, measures.values[check]);
                ranges[check].second = std::max(ranges[check].second, measures.values[check]);
            }
        }
    }
    std::printf("\nwhy real-like pupils were missed (all folders and variants judged): %zu misses\n", misses.size());
    for (const auto& [stage, count] : byStage)
        std::printf("  %-28s %5d\n", benchsupport::missStageText(stage), count);
    std::printf("  refused by the pupil check, per check: how many it refuses, how many it alone, and the range "
                "of its measure on those it refuses\n");
    for (size_t check = 0; check < benchsupport::pupilCheckCount; ++check) {
        const auto& [least, most] = ranges[check];
        std::printf("  %-26s %5d refused, %5d alone; %-50s", benchsupport::pupilCheckNames[check].check,
                    refusing[check], refusingAlone[check], benchsupport::pupilCheckNames[check].measure);
        if (least <= most)
            std::printf(" %.3f .. %.3f\n", least, most);
        else
            std::printf(" -\n");
    }
    std::printf("  measured checks disagreeing with looksLikePupil: %d\n", disagreements);
    std::printf("  refused by the pupil check, as the rescue inside an eye weighs them (an eye its search finds "
                "whatever the limits, else one of %.0f to %.0f of their widths round them or not):\n",
                benchsupport::anyEyeLeastWidths, benchsupport::anyEyeMostWidths);
    for (const auto& [key, count] : inAnEye)
        std::printf("    %-88s %5d\n", key.c_str(), count);
    printEyeSizesOfLooserPasses(misses);
}

// The figures of one folder under one variant.
struct SVariantFigures {
    std::string folder;
    const SVariant* variant = nullptr;
    SPhotoCounts photos;
    SPaintedRows faces;
};

void printSummary(const std::vector<SVariantFigures>& figures)
{
    std::printf("\nsummary: photos without red eyes changed (pixels); painted eyes found: flat loose, tight; "
                "real-like whole, loose, tight; close-ups whole, tight (pixels changed outside the painted eyes, "
                "and round the pupils inside them); target\n");
    for (const SVariantFigures& figure : figures) {
        const auto percent = [](const SPaintedCounts& counts) {
            return counts.eyes > 0 ? 100.0 * counts.found / counts.eyes : 0.0;
        };
        int64_t outside = 0;
        int64_t roundPupils = 0;
        std::string found;
        for (const SPaintedCounts& counts : figure.faces) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%5.1f", found.empty() ? "" : " ", percent(counts));
            found += text;
            outside += counts.changedOutside;
            roundPupils += counts.changedRoundPupils;
        }
        std::printf("  %-14s %-20s %3zu of %3zu photos (%7lld px); eyes %%: %s (%lld px, round pupils %lld px); "
                    "%.0f %%\n",
                    figure.folder.c_str(), figure.variant->name, figure.photos.photosWithChanges,
                    figure.photos.photos, static_cast<long long>(figure.photos.pixels), found.c_str(),
                    static_cast<long long>(outside), static_cast<long long>(roundPupils),
                    100.0 * figure.variant->targetShare);
    }
    std::printf("\nsummary: painted eyes found by pupil size across in the judged picture (flat: loose and tight "
                "frames | real-like: all frames and close-ups)\n");
    for (const SVariantFigures& figure : figures) {
        SPaintedCounts flat = figure.faces[flatLoose];
        flat += figure.faces[flatTight];
        std::printf("  %-14s %-20s %s | %s\n", figure.folder.c_str(), figure.variant->name,
                    foundBySizeText(flat).c_str(), foundBySizeText(realLikeCounts(figure.faces)).c_str());
    }
    std::printf("\nsummary: CPU time of scanning the frames over the photos\n");
    for (const SVariantFigures& figure : figures)
        std::printf("  %-14s %-20s %7.1f s\n", figure.folder.c_str(), figure.variant->name,
                    figure.photos.scanCpuSeconds);
}

// --- The scan of a whole 24 MP picture.

void printScanTime(const std::filesystem::path& photosFolder)
{
    const std::filesystem::path path = photosFolder / "hazy-pagoda.jpg";
    const P<IRGBAImage> picture = loadPicture(path, {6000, 4000});
    if (!picture) {
        std::fprintf(stderr, "%s could not be read: no scan time\n", path.string().c_str());
        return;
    }
    RemoverPointer remover(imgu::createRedEyeRemover());
    std::vector<double> seconds;
    int32_t eyes = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        remover->init(picture.get());
        eyes = remover->doRedEyeScan(0, 0, 6000, 4000, nullptr);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const SScan scan = scanAsTheToolDoes(*remover, *picture, {0, 0, 6000, 4000});
    std::printf("the whole of hazy-pagoda.jpg scaled to 6000 x 4000 (24 MP), init and scan: median %.2f s of 3 "
                "(fastest %.2f, slowest %.2f), %d eyes found, %lld pixels changed by their correction\n"
                "  %s at most %.0f s\n",
                seconds[1], seconds.front(), seconds.back(), eyes,
                static_cast<long long>(changedPixels(*picture, *scan.corrected)),
                seconds[1] <= largestScanSeconds ? "met   " : "missed", largestScanSeconds);
}

std::vector<std::filesystem::path> photosOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    korvo::gui::imageScanConverterManager =
        korvo::adopt<korvo::gui::IImageScanConverterManager>(new korvo::gui::CImageScanConverterManager);
    korvo::gui::imageScanConverterManager->addFactory(
        korvo::adopt<korvo::gui::IImageScanConverterFactory>(new korvo::gui::CRGBAImageScanConverterFactory));
    std::vector<std::filesystem::path> folders;
    bool scanTime = true;
    bool judgeFolders = true;
    const char* facesFile = REDEYE_PORTRAITS_FILE;
    std::vector<std::string> variantNames;
    bool printMeasuredMisses = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-scan-time") == 0)
            scanTime = false;
        else if (std::strcmp(argv[i], "--scan-time-only") == 0)
            judgeFolders = false;
        else if (std::strcmp(argv[i], "--faces") == 0 && i + 1 < argc)
            facesFile = argv[++i];
        else if (std::strcmp(argv[i], "--evidence-dump") == 0 && i + 1 < argc) {
            if (!evidenceDump.open(argv[++i])) {
                std::fprintf(stderr, "%s cannot be written\n", argv[i]);
                return 1;
            }
        } else if (std::strcmp(argv[i], "--miss-table") == 0)
            printMeasuredMisses = true;
        else if (std::strcmp(argv[i], "--variant") == 0 && i + 1 < argc)
            variantNames.emplace_back(argv[++i]);
        else
            folders.emplace_back(argv[i]);
    }
    if (folders.empty())
        folders = {"../shared/data/photos", "../shared/data/photos-check"};
    FreeImage_Initialise(FALSE);
    const SMarks marks = benchsupport::readRedEyePortraits(facesFile);
    if (scanTime)
        printScanTime(folders.front());
    bool judged = true;
    std::vector<SVariantFigures> figures;
    std::vector<SMissedPupil> measuredMisses;
    for (const std::filesystem::path& folder : judgeFolders ? folders : std::vector<std::filesystem::path>{}) {
        const std::vector<std::filesystem::path> paths = photosOf(folder);
        if (paths.empty()) {
            std::fprintf(stderr,
                         "there are no photos in %s (%s): name the folders of photos to judge as arguments\n",
                         folder.string().c_str(), std::filesystem::absolute(folder).string().c_str());
            judged = false;
            continue;
        }
        const std::string folderName = folder.filename().string();
        for (const SVariant& variant : variants) {
            if (!variantNames.empty()
                && std::find(variantNames.begin(), variantNames.end(), variant.name) == variantNames.end())
                continue;
            const SPhotoCounts photos = judgePhotosWithoutRedEyes(paths, folderName, marks, variant);
            figures.push_back(
                {folderName, &variant, photos,
                 judgePaintedFaces(folder, folderName, marks, variant, printMeasuredMisses, measuredMisses)});
        }
    }
    if (!figures.empty()) {
        printSummary(figures);
        printMissSummary(measuredMisses);
        if (evidenceDump.isOpen())
            evidenceDump.printGlowSummary();
    }
    FreeImage_DeInitialise();
    return judged ? 0 : 1;
}
