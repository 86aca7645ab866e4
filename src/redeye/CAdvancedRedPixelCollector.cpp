#include "redeye/CAdvancedRedPixelCollector.h"

#include "korvo/Errors.h"
#include "redeye/ColourMeasures.h"
#include "redeye/DeepRedCores.h"
#include "redeye/EyeRescue.h"
#include "redeye/LightBeside.h"
#include "redeye/PixelPlane.h"
#include "redeye/PupilCheck.h"
#include "redeye/PupilFill.h"
#include "redeye/PupilRegrowth.h"
#include "redeye/PupilTrim.h"
#include "redeye/RedSmear.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace imgu {

namespace {

// Counts the band's pixels of the row from left to right that are white or
// skin, the face round an eye, while the count is at most the threshold.
void countFaceInBandRow(const SConstPixelPlane& classes, int32_t y, int32_t fromX, int32_t toX, int32_t threshold,
                        int32_t& count)
{
    for (int32_t x = fromX; x < toX && count <= threshold; ++x) {
        const uint8_t* pixel = classes.pixel(x, y);
        if (pixel[blueByte] == 255 || pixel[greenByte] == 255)
            ++count;
    }
}

// How far the bands beside an area reach from its first and last column.
struct SBandReach {
    int32_t before = 0;
    int32_t after = 0;
};

// Whether the area has the face round an eye beside it on both ends of its
// rows: white or skin within the skin box, in bands of the reach, or a band
// that a frame tight round it cuts off.
bool hasFaceAtItsRowsEnds(CPixelArea& area, const SConstPixelPlane& classes, const SSkinBox& skinBox,
                          SBandReach reach, bool cutBandsCount = true)
{
    area.computeGeometry();
    const int32_t width = classes.width;
    const int32_t height = classes.height;
    const int32_t threshold = roundToInt(area.getPointCount() * leastFaceShareOfArea);
    // The skin box from its first skin pixel to its last, both ends alike.
    const auto skinEndX = static_cast<int32_t>(std::min<int64_t>(int64_t{skinBox.x} + skinBox.width + 1, width));
    const int32_t fromY = std::max(area.minY, skinBox.y);
    const auto toY =
        static_cast<int32_t>(std::min<int64_t>({area.maxY, int64_t{skinBox.y} + skinBox.height, height - 1}));
    const int32_t leftFromX = std::max({area.minX - reach.before, 0, skinBox.x});
    const int32_t leftToX = std::min(area.minX, skinEndX);
    const int32_t rightFromX = std::max(area.maxX + 1, skinBox.x);
    const int32_t rightToX = std::min({area.maxX + 1 + reach.after, skinEndX, width});

    int32_t left = 0;
    int32_t right = 0;
    // Without skin the bands show no face: only a frame that cuts both off
    // (tight round the eye) leaves the area an eye.
    for (int32_t y = fromY; !skinBox.isEmpty && y <= toY && (left <= threshold || right <= threshold); ++y) {
        countFaceInBandRow(classes, y, leftFromX, leftToX, threshold, left);
        countFaceInBandRow(classes, y, rightFromX, rightToX, threshold, right);
    }
    // A side whose band a frame tight round the eye cuts off shows what the
    // user framed: the eye alone. A wider frame cuts off red things at its
    // sides as well: a fold of a shirt, a lamp, a stripe of a panel.
    const bool tight = cutBandsCount && width <= maximumCutBandFrameWidths * area.width;
    const bool leftCut = tight && area.minX - reach.before < 0;
    const bool rightCut = tight && area.maxX + reach.after > width - 1;
    return (leftCut || left > threshold) && (rightCut || right > threshold);
}

// The bands bandWidths of the area's widths wide.
SBandReach bandsOf(CPixelArea& area)
{
    area.computeGeometry();
    return {bandWidths * area.width, bandWidths * area.width};
}

// The bands from the area to the eye's box on both ends of its rows.
SBandReach bandsInEye(CPixelArea& area, const korvo::CRect& eye)
{
    area.computeGeometry();
    return {area.minX - eye.x, eye.x + eye.width - 1 - area.maxX};
}

SSkinBox transposedBox(const SSkinBox& box)
{
    return {box.y, box.x, box.height, box.width, box.isEmpty};
}

// Whether the area has the face in its bands along its rows or, the picture
// may be turned, along its columns.
bool hasFaceInItsBands(CPixelArea& area, const SConstPixelPlane& classes, const SSkinBox& skinBox)
{
    if (hasFaceAtItsRowsEnds(area, classes, skinBox, bandsOf(area)))
        return true;
    const korvo::P<CPixelArea> turned = area.transposed();
    return hasFaceAtItsRowsEnds(*turned, transposed(classes), transposedBox(skinBox), bandsOf(*turned));
}

}

void CAdvancedRedPixelCollector::setAsideRedSeeds()
{
    redSeeds.clear();
    std::erase_if(areas, [&](const korvo::P<CPixelArea>& area) {
        if (area->getPointCount() >= leastAreaPoints)
            return false;
        redSeeds.push_back(area);
        return true;
    });
}

void CAdvancedRedPixelCollector::addDeepRedCores(const uint8_t* pixels)
{
    std::vector<korvo::P<CPixelArea>> cores;
    for (const korvo::P<CPixelArea>& area : areas) {
        const SConstPixelPlane plane = planeOf(pixels, area->imageWidth, area->imageHeight);
        for (korvo::P<CPixelArea>& core : deepRedCoresOf(*area, plane)) {
            deepRedCores.push_back(core.get());
            cores.push_back(std::move(core));
        }
    }
    if (cores.empty())
        return;
    areas.insert(areas.end(), cores.begin(), cores.end());
    // A core's first point is one of its area's, so its area comes first.
    std::stable_sort(areas.begin(), areas.end(), [](const korvo::P<CPixelArea>& a, const korvo::P<CPixelArea>& b) {
        return a->getPoints().front().index < b->getPoints().front().index;
    });
}

void CAdvancedRedPixelCollector::selectEyes(const uint8_t* classImage, int32_t width, int32_t height,
                                            const SSkinBox& skinBox)
{
    eyeAreaIndexes.clear();
    rescuedAreaIndexes.clear();
    facelessAreaIndexes.clear();
    classPlane = planeOf(classImage, width, height);
    faceSkinBox = skinBox;
    for (int32_t i = getAreaCount() - 1; i >= 0; --i) {
        CPixelArea& area = getArea(i);
        if (area.state != CPixelArea::stateListed)
            continue;
        if (hasFaceInItsBands(area, classPlane, skinBox)) {
            area.state = CPixelArea::stateEye;
            eyeAreaIndexes.push_back(i);
        } else {
            facelessAreaIndexes.push_back(i);
        }
    }
}

bool CAdvancedRedPixelCollector::showsTheFaceInItsEye(CPixelArea& area, const korvo::CRect& eye) const
{
    // Bands that the frame cuts off show no face here: the eye is larger
    // than any frame the cut bands are meant for.
    const korvo::P<CPixelArea> turned = area.transposed();
    const korvo::CRect turnedEye{eye.y, eye.x, eye.height, eye.width};
    return hasFaceAtItsRowsEnds(area, classPlane, faceSkinBox, bandsInEye(area, eye), false)
        || hasFaceAtItsRowsEnds(*turned, transposed(classPlane), transposedBox(faceSkinBox),
                                bandsInEye(*turned, turnedEye), false);
}

void CAdvancedRedPixelCollector::rejectNonPupils(const uint8_t* pixels, korvo::CSize picture,
                                                 const SConstPixelPlane* scannedPicture, korvo::CPoint frameOrigin)
{
    const auto searchedFor = [&](const SConstPixelPlane& plane) {
        return scannedPicture ? SEyeSearchPicture{*scannedPicture, frameOrigin} : SEyeSearchPicture{plane, {}};
    };
    // The eye that the eye finder finds round the pupil. An area without the
    // face in its bands is a pupil only inside an eye that shows the face
    // beside it: no lamp in a dark sky is one.
    const auto eyeRound = [&](CPixelArea& pupil, bool faceInEyeNeeded) {
        const SConstPixelPlane plane = planeOf(pixels, pupil.imageWidth, pupil.imageHeight);
        std::optional<korvo::CRect> found = foundEyeRound(eyeCascade(), pupil, plane, picture, searchedFor(plane));
        if (found && faceInEyeNeeded && !showsTheFaceInItsEye(pupil, *found))
            found.reset();
        return found;
    };
    // Makes the rescued area an eye, trimmed to its deeper red when that is
    // found inside an eye as well: the iris or the smeared red joined to it
    // is no part of its correction. Answers the eye found round it.
    const auto keptTrimmed = [&](int32_t index, korvo::CRect eye, bool faceInEyeNeeded) {
        CPixelArea& area = getArea(index);
        const korvo::P<CPixelArea> trimmed = trimmedPupil(area, planeOf(pixels, area.imageWidth, area.imageHeight));
        if (trimmed->getPointCount() < area.getPointCount()) {
            if (const std::optional<korvo::CRect> trimmedEye = eyeRound(*trimmed, faceInEyeNeeded)) {
                areas[static_cast<size_t>(index)] = trimmed;
                eye = *trimmedEye;
            }
        }
        getArea(index).state = CPixelArea::stateEye;
        return eye;
    };
    // The eye that the eye finder finds round the area, else round the whole
    // pupil it is a piece of, which then takes the area's place.
    const auto rescuedInAnEye = [&](int32_t index, bool faceInEyeNeeded) -> std::optional<korvo::CRect> {
        CPixelArea& area = getArea(index);
        const SConstPixelPlane plane = planeOf(pixels, area.imageWidth, area.imageHeight);
        std::optional<korvo::CRect> eye = eyeRound(area, faceInEyeNeeded);
        // The area may be a ring or a piece of a pupil whose pale glow the
        // classes took for skin: the pupil regrown round it, else the one
        // filled within its outline (which stops where the regrown one runs
        // on into lit skin), is weighed inside an eye instead, and stands for
        // it when one is found.
        for (const auto wholeOf : {&regrownPupil, &filledPupil}) {
            if (eye)
                break;
            const korvo::P<CPixelArea> whole = wholeOf(area, plane);
            if (whole->getPointCount() <= area.getPointCount())
                continue;
            eye = eyeRound(*whole, faceInEyeNeeded);
            if (eye)
                areas[static_cast<size_t>(index)] = whole;
        }
        if (!eye)
            return eye;
        return keptTrimmed(index, *eye, faceInEyeNeeded);
    };
    // A seed is never weighed itself, only the pupil regrown round it: when
    // that shows the face in its bands (tested first, as it is cheap and a
    // large picture holds many red specks) and lies inside an eye that shows
    // the face beside it, it joins the areas as an eye.
    const auto rescuedSeed = [&](CPixelArea& seed) -> std::optional<std::pair<int32_t, korvo::CRect>> {
        const korvo::P<CPixelArea> regrown =
            regrownSeedPupil(seed, planeOf(pixels, seed.imageWidth, seed.imageHeight));
        if (regrown->getPointCount() < leastAreaPoints || !hasFaceInItsBands(*regrown, classPlane, faceSkinBox))
            return std::nullopt;
        const std::optional<korvo::CRect> eye = eyeRound(*regrown, true);
        if (!eye)
            return std::nullopt;
        areas.push_back(regrown);
        const auto index = static_cast<int32_t>(areas.size() - 1);
        return std::pair{index, keptTrimmed(index, *eye, true)};
    };
    std::vector<int32_t> rescued;
    std::vector<korvo::CRect> rescuedEyes;
    std::erase_if(eyeAreaIndexes, [&](int32_t index) {
        CPixelArea& area = getArea(index);
        const SConstPixelPlane plane = planeOf(pixels, area.imageWidth, area.imageHeight);
        // An area refused only for a rim too red against its glow may have
        // the pupil's red smeared into that rim: it is weighed again with the
        // smear joined. An area that looks like a pupil but is lit from
        // inside, dark round it (LightBeside.h), or one refused otherwise, is
        // a pupil only inside an eye that the eye finder finds round it. So is
        // a deep-red core: its outline is drawn where its own red falls off,
        // so its rim is less red than its glow by how it was cut; and an area
        // whose light slopes across it, as light falls on a fold of cloth.
        const std::optional<EPupilCheck> refusal = refusingPupilCheck(area, plane, picture);
        const bool looksLikeAPupil = !refusal
            || (*refusal == EPupilCheck::glowAboveItsRim
                && looksLikePupil(*withRedSmear(area, plane), plane, picture));
        const bool isDeepRedCore = std::ranges::find(deepRedCores, &area) != deepRedCores.end();
        const SEyeSearchPicture searched = searchedFor(plane);
        if (looksLikeAPupil && !isDeepRedCore && !isShadedAcross(area, plane)
            && isLitLikeAnEye(area, plane, searched.pixels, searched.frameOrigin))
            return false;
        if (const std::optional<korvo::CRect> eye = rescuedInAnEye(index, false)) {
            rescued.push_back(index);
            rescuedEyes.push_back(*eye);
            return false;
        }
        area.state = CPixelArea::stateListed;
        return true;
    });
    rejectRescuedBesideALargerPupil(rescued, rescuedEyes);
    // An area the band test refused (a pupil in a large iris, whose bands
    // end in it) is a pupil only inside an eye round it, and only with no
    // eye kept so far within the reach of the eye search round it: the
    // correction of a red thing beside a pupil would take in that pupil's.
    // So is the pupil regrown round a seed, after those.
    const auto keepApartFromOtherEyes = [&](const std::vector<std::pair<int32_t, korvo::CRect>>& found) {
        std::vector<int32_t> kept;
        std::vector<korvo::CRect> keptEyes;
        for (const auto& [index, eye] : found) {
            CPixelArea& pupil = getArea(index);
            pupil.computeGeometry();
            const auto reach =
                static_cast<int32_t>(std::ceil(largestEyeWidths * std::max(pupil.width, pupil.height)));
            const korvo::CRect searched{static_cast<int32_t>(std::floor(pupil.centreX)) - reach,
                                        static_cast<int32_t>(std::floor(pupil.centreY)) - reach, 2 * reach + 1,
                                        2 * reach + 1};
            if (holdsAnEyeAreaCentre(searched)) {
                pupil.state = CPixelArea::stateListed;
                continue;
            }
            kept.push_back(index);
            keptEyes.push_back(eye);
        }
        eyeAreaIndexes.insert(eyeAreaIndexes.end(), kept.begin(), kept.end());
        rejectRescuedBesideALargerPupil(kept, keptEyes);
    };
    std::vector<std::pair<int32_t, korvo::CRect>> facelessRescued;
    for (const int32_t index : facelessAreaIndexes) {
        if (const std::optional<korvo::CRect> eye = rescuedInAnEye(index, true))
            facelessRescued.emplace_back(index, *eye);
    }
    keepApartFromOtherEyes(facelessRescued);
    std::vector<std::pair<int32_t, korvo::CRect>> seedsRescued;
    for (const korvo::P<CPixelArea>& seed : redSeeds) {
        if (const std::optional<std::pair<int32_t, korvo::CRect>> rescuedPupil = rescuedSeed(*seed))
            seedsRescued.push_back(*rescuedPupil);
    }
    keepApartFromOtherEyes(seedsRescued);
}

bool CAdvancedRedPixelCollector::holdsAnEyeAreaCentre(const korvo::CRect& eye) const
{
    return std::ranges::any_of(eyeAreaIndexes, [&](int32_t index) {
        CPixelArea& pupil = getArea(index);
        pupil.computeGeometry();
        return pupil.centreX >= eye.x && pupil.centreX < eye.x + eye.width && pupil.centreY >= eye.y
            && pupil.centreY < eye.y + eye.height;
    });
}

void CAdvancedRedPixelCollector::rejectRescuedBesideALargerPupil(const std::vector<int32_t>& rescued,
                                                                 const std::vector<korvo::CRect>& rescuedEyes)
{
    rescuedAreaIndexes.insert(rescuedAreaIndexes.end(), rescued.begin(), rescued.end());
    // An eye holds one pupil: a rescued area whose eye also holds a larger
    // eye area is a red thing beside that pupil (a lid, the red a JPEG
    // smeared round it).
    std::vector<int32_t> besides;
    for (size_t each = 0; each < rescued.size(); ++each) {
        const int32_t index = rescued[each];
        const CPixelArea& area = getArea(index);
        const korvo::CRect& eye = rescuedEyes[each];
        // Two pieces of one pupil regrow into the same pupil: the later
        // listed stands for both.
        const bool besideALarger = std::ranges::any_of(eyeAreaIndexes, [&](int32_t other) {
            CPixelArea& pupil = getArea(other);
            pupil.computeGeometry();
            const bool larger = pupil.getPointCount() > area.getPointCount()
                || (pupil.getPointCount() == area.getPointCount() && other > index);
            return larger && pupil.centreX >= eye.x && pupil.centreX < eye.x + eye.width && pupil.centreY >= eye.y
                && pupil.centreY < eye.y + eye.height;
        });
        if (besideALarger)
            besides.push_back(index);
    }
    for (const int32_t index : besides) {
        getArea(index).state = CPixelArea::stateListed;
        std::erase(eyeAreaIndexes, index);
        std::erase(rescuedAreaIndexes, index);
    }
}

void CAdvancedRedPixelCollector::computeEyeStatistics(const uint8_t* pixels)
{
    for (int32_t i = 0; i < getAreaCount(); ++i) {
        CPixelArea& area = getArea(i);
        if (area.state == CPixelArea::stateEye)
            area.computeColourStatistics(pixels);
    }
}

int32_t CAdvancedRedPixelCollector::getRedEyePointCount(int32_t eye) const
{
    if (eye < 0 || eye >= getRedEyeCount())
        throw korvo::CError(korvo::String("CAdvancedRedPixelCollector::getRedEyePointCount - invalid Number"));
    return getArea(eyeAreaIndexes[static_cast<size_t>(eye)]).getPointCount();
}

korvo::P<SRedEyeInfo> CAdvancedRedPixelCollector::getRedEyeInfo(int32_t eye, int32_t scaledOriginX,
                                                                int32_t scaledOriginY, double scale) const
{
    if (eye < 0 || eye >= getRedEyeCount())
        throw korvo::CError(korvo::String("CAdvancedRedPixelCollector::getRedEyeInfo - invalid Number"));
    CPixelArea& area = getArea(eyeAreaIndexes[static_cast<size_t>(eye)]);
    area.computeGeometry();
    korvo::P<SRedEyeInfo> info = korvo::adopt(new SRedEyeInfo);
    info->centreX = (area.centreX + scaledOriginX) / scale;
    info->centreY = (area.centreY + scaledOriginY) / scale;
    info->radius = area.radius / scale;
    info->outlineRadius = std::max(area.width, area.height) / 2.0 / scale;
    info->meanRed = area.meanRed;
    info->meanGreen = area.meanGreen;
    info->meanBlue = area.meanBlue;
    info->meanHue = area.meanHue;
    info->meanSaturation = area.meanSaturation;
    info->meanValue = area.meanValue;
    const int32_t index = eyeAreaIndexes[static_cast<size_t>(eye)];
    info->rescuedInAnEye = std::ranges::find(rescuedAreaIndexes, index) != rescuedAreaIndexes.end();
    return info;
}

}
