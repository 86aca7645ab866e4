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
#include "redeye/RedSmear.h"

#include <algorithm>
#include <optional>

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

// Whether the area has the face round an eye beside it on both ends of its
// rows: white or skin within the skin box, in bands bandWidths of its widths
// wide, or a band that a frame tight round it cuts off.
bool hasFaceAtItsRowsEnds(CPixelArea& area, const SConstPixelPlane& classes, const SSkinBox& skinBox)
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
    const int32_t reach = bandWidths * area.width;
    const int32_t leftFromX = std::max({area.minX - reach, 0, skinBox.x});
    const int32_t leftToX = std::min(area.minX, skinEndX);
    const int32_t rightFromX = std::max(area.maxX + 1, skinBox.x);
    const int32_t rightToX = std::min({area.maxX + 1 + reach, skinEndX, width});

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
    const bool tight = width <= maximumCutBandFrameWidths * area.width;
    const bool leftCut = tight && area.minX - reach < 0;
    const bool rightCut = tight && area.maxX + reach > width - 1;
    return (leftCut || left > threshold) && (rightCut || right > threshold);
}

SSkinBox transposedBox(const SSkinBox& box)
{
    return {box.y, box.x, box.height, box.width, box.isEmpty};
}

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
    for (int32_t i = getAreaCount() - 1; i >= 0; --i) {
        CPixelArea& area = getArea(i);
        if (area.state != CPixelArea::stateListed)
            continue;
        if (isEye(area, classImage, width, height, skinBox)) {
            area.state = CPixelArea::stateEye;
            eyeAreaIndexes.push_back(i);
        }
    }
}

bool CAdvancedRedPixelCollector::isEye(CPixelArea& area, const uint8_t* classImage, int32_t width, int32_t height,
                                       const SSkinBox& skinBox) const
{
    // The picture may be turned: the face may lie beside the eye along its
    // columns as well as along its rows.
    const SConstPixelPlane classes = planeOf(classImage, width, height);
    return hasFaceAtItsRowsEnds(area, classes, skinBox)
        || hasFaceAtItsRowsEnds(*area.transposed(), transposed(classes), transposedBox(skinBox));
}

void CAdvancedRedPixelCollector::rejectNonPupils(const uint8_t* pixels, korvo::CSize picture,
                                                 const SConstPixelPlane* scannedPicture, korvo::CPoint frameOrigin)
{
    std::vector<korvo::CRect> rescuedEyes;
    const auto keepRescued = [&](int32_t index, const korvo::CRect& eye) {
        rescuedAreaIndexes.push_back(index);
        rescuedEyes.push_back(eye);
    };
    std::erase_if(eyeAreaIndexes, [&](int32_t index) {
        CPixelArea& area = getArea(index);
        const SConstPixelPlane plane = planeOf(pixels, area.imageWidth, area.imageHeight);
        const SEyeSearchPicture searched =
            scannedPicture ? SEyeSearchPicture{*scannedPicture, frameOrigin} : SEyeSearchPicture{plane, {}};
        // An area refused only for a rim too red against its glow may have
        // the pupil's red smeared into that rim: it is weighed again with the
        // smear joined. An area that looks like a pupil but is lit from
        // inside, dark round it (LightBeside.h), or one refused otherwise, is
        // a pupil only inside an eye that the eye finder finds round it. So is
        // a deep-red core: its outline is drawn where its own red falls off,
        // so its rim is less red than its glow by how it was cut.
        const std::optional<EPupilCheck> refusal = refusingPupilCheck(area, plane, picture);
        const bool looksLikeAPupil = !refusal
            || (*refusal == EPupilCheck::glowAboveItsRim
                && looksLikePupil(*withRedSmear(area, plane), plane, picture));
        const bool isDeepRedCore = std::ranges::find(deepRedCores, &area) != deepRedCores.end();
        if (looksLikeAPupil && !isDeepRedCore && isLitLikeAnEye(area, plane, searched.pixels, searched.frameOrigin))
            return false;
        if (const std::optional<korvo::CRect> eye = foundEyeRound(eyeCascade(), area, plane, picture, searched)) {
            keepRescued(index, *eye);
            return false;
        }
        // The area may be a ring or a piece of a pupil whose pale glow the
        // classes took for skin: the pupil regrown round it, else the one
        // filled within its outline (which stops where the regrown one runs
        // on into lit skin), is weighed inside an eye instead, and stands for
        // it when one is found.
        for (const korvo::P<CPixelArea>& whole : {regrownPupil(area, plane), filledPupil(area, plane)}) {
            if (whole->getPointCount() <= area.getPointCount())
                continue;
            if (const std::optional<korvo::CRect> eye =
                    foundEyeRound(eyeCascade(), *whole, plane, picture, searched)) {
                whole->state = CPixelArea::stateEye;
                areas[static_cast<size_t>(index)] = whole;
                keepRescued(index, *eye);
                return false;
            }
        }
        area.state = CPixelArea::stateListed;
        return true;
    });
    rejectRescuedBesideALargerPupil(rescuedEyes);
}

void CAdvancedRedPixelCollector::rejectRescuedBesideALargerPupil(const std::vector<korvo::CRect>& rescuedEyes)
{
    // An eye holds one pupil: a rescued area whose eye also holds a larger
    // eye area is a red thing beside that pupil (a lid, the red a JPEG
    // smeared round it).
    std::vector<int32_t> besides;
    for (size_t rescued = 0; rescued < rescuedAreaIndexes.size(); ++rescued) {
        const int32_t index = rescuedAreaIndexes[rescued];
        const CPixelArea& area = getArea(index);
        const korvo::CRect& eye = rescuedEyes[rescued];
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
