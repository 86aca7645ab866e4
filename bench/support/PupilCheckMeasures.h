// Why a scan of the red-eye remover misses a pupil: the scan's first steps
// are run again on the frame (pixel classes, red areas, the band test beside
// each), and the red area that covers most of the pupil is measured by each
// check of the pupil check (redeye/PupilCheck.h) on its own, so that a tuner
// sees every check that refuses it and by how much; which one refuses it is
// the pupil check's own answer (refusingPupilCheck). An area it refuses is
// weighed as the rescue inside an eye weighs it (also one the band test
// refuses), and the eye finder is asked whether an eye lies round it at
// all. The pupil's own pixels are counted by class, so that a pupil with no
// red area shows what its pixels were taken for.
//
// Only scans of pictures the remover does not scale down are measured.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "redeye/CAdvancedRedPixelCollector.h"
#include "redeye/CPixelClassifier.h"
#include "redeye/CRedEyeRemover.h"
#include "redeye/CascadeSearch.h"
#include "redeye/ColourMeasures.h"
#include "redeye/EyeRescue.h"
#include "redeye/PixelPlane.h"
#include "redeye/PupilCheck.h"
#include "redeye/PupilFill.h"
#include "redeye/PupilOutline.h"
#include "redeye/PupilRegrowth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace benchsupport {

// The sizes of any eye looked for round a refused area, in the area's
// larger side: from as tight as a large pupil's iris to as wide as a face
// round a pupil of a pixel or two.
inline constexpr double anyEyeLeastWidths = 3.0;
inline constexpr double anyEyeMostWidths = 40.0;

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

// The pupil check's checks (imgu::EPupilCheck) in the order it runs them,
// each measured on its own: what it measures and whether it refuses.
inline constexpr size_t pupilCheckCount = static_cast<size_t>(imgu::EPupilCheck::glowAgainstItsRing) + 1;

inline constexpr size_t checkIndex(imgu::EPupilCheck check)
{
    return static_cast<size_t>(check);
}

struct SPupilCheckName {
    const char* check;
    const char* measure;
};

inline constexpr SPupilCheckName pupilCheckNames[pupilCheckCount] = {
    {"depth of red", "red excess / red (at least 0.6)"},
    {"rim in the buffer", "rim at rows' and columns' ends found (1)"},
    {"isEyeSizedIn", "box side / frame's long side (2/3; cut off: picture's 1/20)"},
    {"rim darker at rows' ends", "rim red / glow red, worst side weighed (below 1)"},
    {"rim's share of red excess", "rim excess / area's excess (at most 0.5)"},
    {"filled outline", "points / filled rows or columns (0.7; not small)"},
    {"showsARoundOutline", "outline roundness, best axis (0.88; small 0.7)"},
    {"showsItsRimAllAround", "directions darker / inside, best axis (5/8)"},
    {"glow against its ring", "red excess / ring's red (at least 1/3)"}};

struct SPupilMeasures {
    EMissStage stage = EMissStage::notMeasured;
    int32_t points = 0;
    // The check that refuses the pupil, as the pupil check says.
    std::optional<imgu::EPupilCheck> refusedBy;
    std::array<bool, pupilCheckCount> refused{};
    std::array<double, pupilCheckCount> values{};
    // Whether the first check measured to refuse is the one that refuses
    // in the pupil check (none when it accepts).
    bool agreesWithPupilCheck = true;
    // Of an area the pupil check refuses, as the rescue weighs it (the pupil
    // regrown round it when that is larger, redeye/PupilRegrowth.h): the
    // check that refuses it with the limits inside an eye
    // (redeye/EyeRescue.h), none when they let it pass; whether the
    // rescue's eye search finds an eye round it; whether that search, in
    // every turn, would find one whatever the limits say (as an area the
    // looser limits refuse is never searched round); whether the eye cascade
    // finds an eye holding its centre at any size from anyEyeLeastWidths to
    // anyEyeMostWidths of its widths; and the area's larger side.
    std::optional<imgu::EPupilCheck> refusedInAnEyeBy;
    bool rescueFindsAnEye = false;
    bool eyeSearchFindsAnEye = false;
    bool anyEyeRound = false;
    double areaSide = 0.0;
    // Of the eyes the cascade finds at those sizes that hold the area's
    // centre in their middle (as the rescue asks), upright and with the
    // search turned by a quarter either way: the width of the one nearest
    // to the rescue's sizes, in the area's widths; none when none does.
    std::optional<double> uprightEyeWidths;
    std::optional<double> turnedEyeWidths;

    // The pixels within the pupil's radius by their class (red, white,
    // skin, none of them), and the most saturated of them (percent) with
    // its red share's lead over the larger other share.
    std::array<int32_t, 4> pupilClasses{};
    double mostSaturation = 0.0;
    int32_t leadOfMostSaturated = 0;

    int32_t refusals() const { return static_cast<int32_t>(std::count(refused.begin(), refused.end(), true)); }
};

namespace pupilmeasures {

struct SAxis {
    bool round = false;
    bool ringed = false;
    double roundness = 0.0;
    double darkerShare = 0.0;
};

// The outline and the rim all around with the eyes' axis along the area's
// rows; nothing when a frame cuts that axis across.
inline SAxis measureAxis(imgu::CPixelArea& area, const imgu::SConstPixelPlane& pixels, double red, bool allowed,
                         bool cutAboveOrBelow)
{
    SAxis axis;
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
    using imgu::EPupilCheck;
    constexpr double notMeasured = std::numeric_limits<double>::quiet_NaN();
    area.computeGeometry();
    auto value = [&](EPupilCheck check) -> double& { return measures.values[checkIndex(check)]; };
    auto refused = [&](EPupilCheck check) -> bool& { return measures.refused[checkIndex(check)]; };
    value(EPupilCheck::eyeSized) = double(std::max(area.width, area.height)) / std::max(pixels.width, pixels.height);
    refused(EPupilCheck::eyeSized) = !imgu::isEyeSizedIn(area, pixels, picture);
    const double red = imgu::meanRedOf(area, pixels);
    const double excess = imgu::meanRedExcessOf(area, pixels);
    value(EPupilCheck::deepRed) = red > 0.0 ? excess / red : 0.0;
    refused(EPupilCheck::deepRed) = excess < imgu::minimumPupilDepthOfRed * red;
    const korvo::P<imgu::CPixelArea> turnedArea = area.transposed();
    const imgu::SConstPixelPlane turnedPixels = imgu::transposed(pixels);
    imgu::SRowsEnds rows;
    imgu::SRowsEnds columns;
    const bool rimFound = imgu::rimAtItsRowsEnds(area, pixels, *turnedArea, rows)
        && imgu::rimAtItsRowsEnds(*turnedArea, turnedPixels, area, columns);
    value(EPupilCheck::rimInTheBuffer) = rimFound ? 1.0 : 0.0;
    refused(EPupilCheck::rimInTheBuffer) = !rimFound;
    // Without a rim the two checks of it are not measured.
    const bool small = area.getPointCount() < imgu::smallPupilPoints;
    value(EPupilCheck::darkerAtItsRowsEnds) = rimFound && red > 0.0
        ? std::max(imgu::rimRedShareOf(rows, red, small), imgu::rimRedShareOf(columns, red, small))
        : notMeasured;
    refused(EPupilCheck::darkerAtItsRowsEnds) = rimFound && !(value(EPupilCheck::darkerAtItsRowsEnds) < 1.0);
    const double rimExcess =
        (rows.excessBefore + rows.excessAfter + columns.excessBefore + columns.excessAfter) / 4.0;
    value(EPupilCheck::glowAboveItsRim) = rimFound && excess > 0.0 ? rimExcess / excess : notMeasured;
    refused(EPupilCheck::glowAboveItsRim) = rimFound && rimExcess > imgu::maximumRimShareOfRedExcess * excess;
    value(EPupilCheck::filledOutline) = imgu::filledShareOf(area);
    refused(EPupilCheck::filledOutline) = !small && value(EPupilCheck::filledOutline) < imgu::minimumFilledShare;
    const bool cutAcrossRows = imgu::isCutAboveOrBelow(area, pixels);
    const bool cutAcrossColumns = imgu::isCutAboveOrBelow(*turnedArea, turnedPixels);
    const SAxis alongRows = measureAxis(area, pixels, red, !cutAcrossColumns, cutAcrossRows);
    const SAxis alongColumns = measureAxis(*turnedArea, turnedPixels, red, !cutAcrossRows, cutAcrossColumns);
    value(EPupilCheck::roundOutline) = std::max(alongRows.roundness, alongColumns.roundness);
    refused(EPupilCheck::roundOutline) = !alongRows.round && !alongColumns.round;
    // The rim all around counts along an axis where the area is round; when
    // it is round along none, along any the frame leaves.
    value(EPupilCheck::ringedAllAround) = std::max(alongRows.darkerShare, alongColumns.darkerShare);
    refused(EPupilCheck::ringedAllAround) = refused(EPupilCheck::roundOutline)
        ? !alongRows.ringed && !alongColumns.ringed
        : !(alongRows.round && alongRows.ringed) && !(alongColumns.round && alongColumns.ringed);
    double around = 0.0;
    const bool ringFound = imgu::meanRedAround(area, pixels, around);
    value(EPupilCheck::glowAgainstItsRing) =
        ringFound && around > 0.0 ? excess / around : std::numeric_limits<double>::infinity();
    refused(EPupilCheck::glowAgainstItsRing) = ringFound && excess < imgu::minimumPupilGlow * around;
    // The verdict is the pupil check's own.
    measures.refusedBy = imgu::refusingPupilCheck(area, pixels, picture);
    const auto firstRefused = std::find(measures.refused.begin(), measures.refused.end(), true);
    const std::optional<EPupilCheck> measuredFirst = firstRefused == measures.refused.end()
        ? std::nullopt
        : std::optional<EPupilCheck>(static_cast<EPupilCheck>(firstRefused - measures.refused.begin()));
    measures.agreesWithPupilCheck = measuredFirst == measures.refusedBy;
    measures.stage = measures.refusedBy ? EMissStage::pupilCheck : EMissStage::passedPupilCheck;
}

}

// The red areas of the scan of the rectangle of the picture (its pixels),
// as the remover's first steps find them: those the band test takes for eyes
// are in stateEye, before the pupil check. Only a scan the remover does not
// scale down is run (scanned).
struct SScanAreas {
    bool scanned = false;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> classes;
    korvo::P<imgu::CAdvancedRedPixelCollector> collector;

    imgu::SConstPixelPlane plane(const korvo::CRect& rect) const
    {
        return imgu::planeOf(pixels.data(), rect.width, rect.height);
    }
};

inline SScanAreas scanAreasOf(const imgu::SConstPixelPlane& picture, const korvo::CRect& rect)
{
    SScanAreas scan;
    if (std::max(picture.width, picture.height) > imgu::largestScannedSide || rect.width <= 0 || rect.height <= 0)
        return scan;
    const size_t pixelCount = static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height);
    scan.pixels.resize(pixelCount * 4);
    std::vector<uint8_t> skin(pixelCount * 4, 0);
    std::vector<uint8_t> white(pixelCount * 4, 0);
    std::vector<uint8_t>& classes = scan.classes;
    classes.assign(pixelCount * 4, 0);
    const auto rowBytes = static_cast<size_t>(rect.width) * 4;
    for (int32_t row = 0; row < rect.height; ++row)
        std::memcpy(&scan.pixels[row * rowBytes], picture.pixel(rect.x, rect.y + row), rowBytes);
    const korvo::P<imgu::CPixelClassifier> classifier =
        korvo::adopt(new imgu::CPixelClassifier(scan.pixels.data(), skin.data(), white.data(), classes.data(),
                                                rect.width, rect.height, imgu::exposureOf(picture)));
    const imgu::SSkinBox skinBox = classifier->classify(nullptr);
    scan.collector = korvo::adopt(new imgu::CAdvancedRedPixelCollector);
    scan.collector->findAllPixelAreas(classes.data(), rect.width, rect.height, 4, 1, 1, nullptr);
    scan.collector->selectEyes(classes.data(), rect.width, rect.height, skinBox);
    scan.scanned = true;
    return scan;
}

// Measures the pupil of the radius at (x, y) of the picture (its pixels, of
// the size) in the scan of the rectangle, as the remover scans it.
inline SPupilMeasures measurePupilInScan(const imgu::SConstPixelPlane& picture, const korvo::CRect& rect, double x,
                                         double y, double radius)
{
    SPupilMeasures measures;
    const SScanAreas scan = scanAreasOf(picture, rect);
    if (!scan.scanned)
        return measures;
    // The area that covers most of the pupil.
    imgu::CPixelArea* pupil = nullptr;
    int32_t most = 0;
    const double reach = std::max(radius, 1.0) + 0.5;
    for (int32_t row = 0; row < rect.height; ++row) {
        for (int32_t column = 0; column < rect.width; ++column) {
            if (std::hypot(column + rect.x - x, row + rect.y - y) > reach)
                continue;
            const size_t at = (static_cast<size_t>(row) * rect.width + column) * 4;
            const uint8_t* classOf = &scan.classes[at];
            const size_t kind = classOf[imgu::redByte] ? 0
                : classOf[imgu::blueByte]              ? 1
                : classOf[imgu::greenByte]             ? 2
                                                       : 3;
            ++measures.pupilClasses[kind];
            const imgu::SPixelMeasures pixel =
                imgu::measurePixel(scan.pixels[at + imgu::redByte], scan.pixels[at + imgu::greenByte],
                                   scan.pixels[at + imgu::blueByte]);
            if (pixel.saturation > measures.mostSaturation) {
                measures.mostSaturation = pixel.saturation;
                measures.leadOfMostSaturated = int32_t{pixel.redShare} - std::max(pixel.greenShare, pixel.blueShare);
            }
        }
    }
    for (int32_t i = 0; i < scan.collector->getAreaCount(); ++i) {
        imgu::CPixelArea& area = scan.collector->getArea(i);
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
    const bool passedTheBandTest = pupil->state == imgu::CPixelArea::stateEye;
    const imgu::SConstPixelPlane plane = scan.plane(rect);
    const korvo::CSize pictureSize{picture.width, picture.height};
    pupilmeasures::measureChecks(*pupil, plane, pictureSize, measures);
    // An area the band test refuses is weighed as the rescue weighs it
    // whatever the pupil check says of it.
    if (!passedTheBandTest)
        measures.stage = EMissStage::bandTest;
    else if (measures.stage != EMissStage::pupilCheck)
        return measures;
    // As the remover weighs it inside an eye: the area, else the pupil
    // regrown round it, else the one filled within its outline; the first
    // that the looser limits let pass, or the last tried.
    const int32_t areaPoints = pupil->getPointCount();
    // Passing with the lids of an upright eye or of one turned a quarter.
    const auto refusedInAnEye = [&](imgu::CPixelArea& area) -> std::optional<imgu::EPupilCheck> {
        if (imgu::passesInAnEye(area, plane, pictureSize, imgu::EEyeLids::aboveAndBelow)
            || imgu::passesInAnEye(area, plane, pictureSize, imgu::EEyeLids::leftAndRight))
            return std::nullopt;
        return imgu::refusingPupilCheck(area, plane, pictureSize, imgu::pupilInAnEyeLimits);
    };
    measures.refusedInAnEyeBy = refusedInAnEye(*pupil);
    const korvo::P<imgu::CPixelArea> wholes[] = {imgu::regrownPupil(*pupil, plane),
                                                 imgu::filledPupil(*pupil, plane)};
    for (const korvo::P<imgu::CPixelArea>& whole : wholes) {
        if (!measures.refusedInAnEyeBy || whole->getPointCount() <= areaPoints)
            continue;
        pupil = whole.get();
        measures.refusedInAnEyeBy = refusedInAnEye(*pupil);
    }
    measures.rescueFindsAnEye =
        imgu::foundEyeRound(imgu::eyeCascade(), *pupil, plane, pictureSize, {picture, {rect.x, rect.y}}).has_value();
    measures.eyeSearchFindsAnEye =
        imgu::eyeSearchedRound(imgu::eyeCascade(), *pupil, {picture, {rect.x, rect.y}}, {true, true}).has_value();
    pupil->computeGeometry();
    measures.areaSide = std::max(pupil->width, pupil->height);
    if (const imgu::SHaarCascade* cascade = imgu::eyeCascade()) {
        pupil->computeGeometry();
        const double side = std::max(pupil->width, pupil->height);
        const double centreX = pupil->centreX + rect.x;
        const double centreY = pupil->centreY + rect.y;
        const auto searchReach = static_cast<int32_t>(std::ceil(anyEyeMostWidths * side));
        const korvo::CRect region{static_cast<int32_t>(centreX) - searchReach,
                                  static_cast<int32_t>(centreY) - searchReach, 2 * searchReach + 1,
                                  2 * searchReach + 1};
        // How far a width lies outside the rescue's sizes, as a factor.
        const auto outsideRescue = [](double widths) {
            return std::max({imgu::smallestEyeWidths / widths, widths / imgu::largestEyeWidths, 1.0});
        };
        const auto keepNearest = [&](std::optional<double>& nearest, const imgu::SCascadeObject& eye) {
            const double margin = imgu::leastEdgeShareOfEye;
            const bool inMiddle = centreX >= eye.box.x + margin * eye.box.width
                && centreX <= eye.box.x + (1.0 - margin) * eye.box.width
                && centreY >= eye.box.y + margin * eye.box.height
                && centreY <= eye.box.y + (1.0 - margin) * eye.box.height;
            const double widths = std::max(eye.box.width, eye.box.height) / side;
            if (inMiddle && (!nearest || outsideRescue(widths) < outsideRescue(*nearest)))
                nearest = widths;
        };
        for (const imgu::ESearchTurn turn :
             {imgu::ESearchTurn::upright, imgu::ESearchTurn::clockwise, imgu::ESearchTurn::anticlockwise}) {
            imgu::SCascadeSearch search{anyEyeLeastWidths * side, anyEyeMostWidths * side};
            search.turn = turn;
            for (const imgu::SCascadeObject& eye : imgu::findWithCascade(*cascade, picture, region, search)) {
                if (turn == imgu::ESearchTurn::upright)
                    measures.anyEyeRound = measures.anyEyeRound
                        || (centreX >= eye.box.x && centreY >= eye.box.y && centreX < eye.box.x + eye.box.width
                            && centreY < eye.box.y + eye.box.height);
                keepNearest(
                    turn == imgu::ESearchTurn::upright ? measures.uprightEyeWidths : measures.turnedEyeWidths, eye);
            }
        }
    }
    return measures;
}

}
