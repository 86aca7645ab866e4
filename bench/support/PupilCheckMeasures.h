// Why a scan of the red-eye remover misses a pupil: the scan's first steps
// are run again on the frame (pixel classes, red areas, the band test beside
// each), and the red area that covers most of the pupil is measured by each
// check of the pupil check (redeye/PupilCheck.h) with its own functions, so
// that a tuner sees which check refuses it and by how much.
//
// Only scans of pictures the remover does not scale down are measured.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "redeye/CAdvancedRedPixelCollector.h"
#include "redeye/CPixelClassifier.h"
#include "redeye/CRedEyeRemover.h"
#include "redeye/PixelPlane.h"
#include "redeye/PupilCheck.h"
#include "redeye/PupilOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace benchsupport {

// Where the scan loses the pupil.
enum class EMissStage { notMeasured, noRedArea, bandTest, pupilCheck, passedPupilCheck };

inline const char* missStageText(EMissStage stage)
{
    switch (stage) {
    case EMissStage::notMeasured:
        return "not measured (scaled scan)";
    case EMissStage::noRedArea:
        return "no red area";
    case EMissStage::bandTest:
        return "band test";
    case EMissStage::pupilCheck:
        return "pupil check";
    case EMissStage::passedPupilCheck:
        return "passed the pupil check";
    }
    return "";
}

// The pupil check's checks in the order it runs them, and what each
// measures.
enum EPupilCheck : size_t {
    sizeCheck,
    depthCheck,
    rimDarkerCheck,
    rimExcessCheck,
    outlineCheck,
    rimAroundCheck,
    glowCheck,
    pupilCheckCount
};

struct SPupilCheckName {
    const char* check;
    const char* measure;
};

inline constexpr SPupilCheckName pupilCheckNames[pupilCheckCount] = {
    {"isEyeSizedIn", "box side / picture's long side (at most 1/20)"},
    {"depth of red", "red excess / red (at least 0.6)"},
    {"rim darker at rows' ends", "rim red / glow red, worst side weighed (below 1)"},
    {"rim's share of red excess", "rim excess / area's excess (at most 0.5)"},
    {"showsARoundOutline", "outline roundness, best axis (0.88; small 0.7)"},
    {"showsItsRimAllAround", "directions darker / inside, best axis (5/8)"},
    {"glow against its ring", "red excess / ring's red (at least 1/3)"}};

struct SPupilMeasures {
    EMissStage stage = EMissStage::notMeasured;
    int32_t points = 0;
    std::array<bool, pupilCheckCount> refused{};
    std::array<double, pupilCheckCount> values{};
    // Whether the checks taken together say what looksLikePupil says.
    bool agreesWithPupilCheck = true;

    int32_t refusals() const { return static_cast<int32_t>(std::count(refused.begin(), refused.end(), true)); }
};

namespace pupilmeasures {

struct SRowsEnds {
    double redBefore = 0.0;
    double redAfter = 0.0;
    double excessBefore = 0.0;
    double excessAfter = 0.0;
};

// The rim at the ends of the area's rows as the pupil check takes it: a side
// where a lid cuts a larger area straight across takes the darker side's.
inline bool rimAtRowsEnds(imgu::CPixelArea& area, const imgu::SConstPixelPlane& pixels, imgu::CPixelArea& turnedArea,
                          SRowsEnds& ends)
{
    if (!imgu::meanRedAtRim(area, pixels, ends.redBefore, ends.redAfter)
        || !imgu::meanRedExcessAtRim(area, pixels, ends.excessBefore, ends.excessAfter))
        return false;
    const bool small = area.getPointCount() < imgu::smallPupilPoints;
    const bool lidBefore = !small && imgu::endsStraightAcross(turnedArea, true);
    const bool lidAfter = !small && imgu::endsStraightAcross(turnedArea, false);
    if (lidBefore != lidAfter) {
        (lidBefore ? ends.redBefore : ends.redAfter) = std::min(ends.redBefore, ends.redAfter);
        (lidBefore ? ends.excessBefore : ends.excessAfter) = std::min(ends.excessBefore, ends.excessAfter);
    }
    return true;
}

// The rim's red against the glow's: below 1 when darker at both ends on the
// whole and on neither side lighter than the check allows.
inline double rimRedShare(const SRowsEnds& ends, double red, bool small)
{
    const double sideRatio = small ? imgu::maximumRimSideRatio : 1.0;
    return std::max((ends.redBefore + ends.redAfter) / 2.0 / red,
                    std::max(ends.redBefore, ends.redAfter) / (sideRatio * red));
}

struct SAxis {
    bool allowed = false;
    bool round = false;
    bool ringed = false;
    double roundness = 0.0;
    double darkerShare = 0.0;
};

inline SAxis measureAxis(imgu::CPixelArea& area, const imgu::SConstPixelPlane& pixels, double red, bool allowed,
                         bool cutAboveOrBelow)
{
    SAxis axis;
    axis.allowed = allowed;
    if (!allowed)
        return axis;
    axis.round = imgu::showsARoundOutline(area, pixels);
    axis.roundness = imgu::outlineRoundnessOf(area);
    const imgu::SRimAround rim = imgu::rimAroundOf(area, pixels, red);
    axis.ringed = imgu::showsItsRimAllAround(rim, cutAboveOrBelow);
    const int32_t inside = rim.sides.inside + rim.lids.inside;
    axis.darkerShare = inside > 0 ? double(rim.sides.darker + rim.lids.darker) / inside : 0.0;
    return axis;
}

inline void measureChecks(imgu::CPixelArea& area, const imgu::SConstPixelPlane& pixels, korvo::CSize picture,
                          SPupilMeasures& measures)
{
    area.computeGeometry();
    auto& values = measures.values;
    auto& refused = measures.refused;
    values[sizeCheck] = double(std::max(area.width, area.height)) / std::max(picture.width, picture.height);
    refused[sizeCheck] = !imgu::isEyeSizedIn(area, picture);
    const double red = imgu::meanRedOf(area, pixels);
    const double excess = imgu::meanRedExcessOf(area, pixels);
    values[depthCheck] = red > 0.0 ? excess / red : 0.0;
    refused[depthCheck] = excess < imgu::minimumPupilDepthOfRed * red;
    const korvo::P<imgu::CPixelArea> turnedArea = area.transposed();
    const imgu::SConstPixelPlane turnedPixels = imgu::transposed(pixels);
    SRowsEnds rows;
    SRowsEnds columns;
    const bool rimFound =
        rimAtRowsEnds(area, pixels, *turnedArea, rows) && rimAtRowsEnds(*turnedArea, turnedPixels, area, columns);
    const bool small = area.getPointCount() < imgu::smallPupilPoints;
    values[rimDarkerCheck] = rimFound && red > 0.0
        ? std::max(rimRedShare(rows, red, small), rimRedShare(columns, red, small))
        : std::numeric_limits<double>::quiet_NaN();
    refused[rimDarkerCheck] = !(values[rimDarkerCheck] < 1.0);
    const double rimExcess =
        (rows.excessBefore + rows.excessAfter + columns.excessBefore + columns.excessAfter) / 4.0;
    values[rimExcessCheck] =
        rimFound && excess > 0.0 ? rimExcess / excess : std::numeric_limits<double>::quiet_NaN();
    refused[rimExcessCheck] = !rimFound || rimExcess > imgu::maximumRimShareOfRedExcess * excess;
    const bool cutAcrossRows = imgu::isCutAboveOrBelow(area, pixels);
    const bool cutAcrossColumns = imgu::isCutAboveOrBelow(*turnedArea, turnedPixels);
    const SAxis alongRows = measureAxis(area, pixels, red, !cutAcrossColumns, cutAcrossRows);
    const SAxis alongColumns = measureAxis(*turnedArea, turnedPixels, red, !cutAcrossRows, cutAcrossColumns);
    values[outlineCheck] = std::max(alongRows.roundness, alongColumns.roundness);
    refused[outlineCheck] = !alongRows.round && !alongColumns.round;
    values[rimAroundCheck] = std::max(alongRows.darkerShare, alongColumns.darkerShare);
    refused[rimAroundCheck] = !alongRows.ringed && !alongColumns.ringed;
    const bool roundAndRinged = (alongRows.round && alongRows.ringed) || (alongColumns.round && alongColumns.ringed);
    double around = 0.0;
    const bool ringFound = imgu::meanRedAround(area, pixels, around);
    values[glowCheck] = ringFound && around > 0.0 ? excess / around : std::numeric_limits<double>::infinity();
    refused[glowCheck] = ringFound && excess < imgu::minimumPupilGlow * around;
    const bool accepted = !refused[sizeCheck] && !refused[depthCheck] && rimFound && !refused[rimDarkerCheck]
        && !refused[rimExcessCheck] && roundAndRinged && !refused[glowCheck];
    measures.agreesWithPupilCheck = accepted == imgu::looksLikePupil(area, pixels, picture);
    measures.stage = accepted ? EMissStage::passedPupilCheck : EMissStage::pupilCheck;
}

}

// Measures the pupil of the radius at (x, y) of the picture (its pixels, of
// the size) in the scan of the rectangle, as the remover scans it.
inline SPupilMeasures measurePupilInScan(const imgu::SConstPixelPlane& picture, const korvo::CRect& rect, double x,
                                         double y, double radius)
{
    SPupilMeasures measures;
    if (std::max(picture.width, picture.height) > imgu::largestScannedSide || rect.width <= 0 || rect.height <= 0)
        return measures;
    const size_t pixelCount = static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height);
    std::vector<uint8_t> pixels(pixelCount * 4);
    std::vector<uint8_t> skin(pixelCount * 4, 0);
    std::vector<uint8_t> white(pixelCount * 4, 0);
    std::vector<uint8_t> classes(pixelCount * 4, 0);
    const auto rowBytes = static_cast<size_t>(rect.width) * 4;
    for (int32_t row = 0; row < rect.height; ++row)
        std::memcpy(&pixels[row * rowBytes], picture.pixel(rect.x, rect.y + row), rowBytes);
    const korvo::P<imgu::CPixelClassifier> classifier = korvo::adopt(new imgu::CPixelClassifier(
        pixels.data(), skin.data(), white.data(), classes.data(), rect.width, rect.height));
    const imgu::SSkinBox skinBox = classifier->classify(nullptr);
    const korvo::P<imgu::CAdvancedRedPixelCollector> collector = korvo::adopt(new imgu::CAdvancedRedPixelCollector);
    collector->findAllPixelAreas(classes.data(), rect.width, rect.height, 4, 1, 1, nullptr);
    collector->selectEyes(classes.data(), rect.width, rect.height, skinBox);
    // The area that covers most of the pupil.
    imgu::CPixelArea* pupil = nullptr;
    int32_t most = 0;
    const double reach = std::max(radius, 1.0) + 0.5;
    for (int32_t i = 0; i < collector->getAreaCount(); ++i) {
        imgu::CPixelArea& area = collector->getArea(i);
        const auto inPupil = std::count_if(area.getPoints().begin(), area.getPoints().end(), [&](const auto& point) {
            return std::hypot(point.x + rect.x - x, point.y + rect.y - y) <= reach;
        });
        if (inPupil > most) {
            most = static_cast<int32_t>(inPupil);
            pupil = &area;
        }
    }
    if (!pupil || pupil->state == imgu::CPixelArea::stateNew) {
        measures.stage = EMissStage::noRedArea;
        return measures;
    }
    measures.points = pupil->getPointCount();
    if (pupil->state != imgu::CPixelArea::stateEye) {
        measures.stage = EMissStage::bandTest;
        return measures;
    }
    const uint8_t* scanned = pixels.data();
    pupilmeasures::measureChecks(*pupil, imgu::planeOf(scanned, rect.width, rect.height),
                                 {picture.width, picture.height}, measures);
    return measures;
}

}
