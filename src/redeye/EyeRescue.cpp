#include "redeye/EyeRescue.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "redeye/CascadeSearch.h"
#include "redeye/EyeInAFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace imgu {

namespace {

bool holdsInItsMiddle(const korvo::CRect& box, double x, double y)
{
    const double marginX = leastEdgeShareOfEye * box.width;
    const double marginY = leastEdgeShareOfEye * box.height;
    return x >= box.x + marginX && x <= box.x + box.width - marginX && y >= box.y + marginY
        && y <= box.y + box.height - marginY;
}

// The grey values of a region of the searched picture with the red of the
// area's pixels toned down to the dark a pupil shows without a flash: their
// red no stronger than their green or blue.
SGreyRegion tonedDown(SGreyRegion grey, const SEyeSearchPicture& searched, const CPixelArea& area)
{
    const korvo::CRect& rect = grey.rect;
    for (const SAreaPoint& point : area.getPoints()) {
        const int32_t x = point.x + searched.frameOrigin.x;
        const int32_t y = point.y + searched.frameOrigin.y;
        if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height)
            continue;
        std::array<uint8_t, 4> toned;
        std::copy_n(searched.pixels.pixel(x, y), toned.size(), toned.begin());
        toned[redByte] = std::min(toned[redByte], std::max(toned[greenByte], toned[blueByte]));
        grey.at(x, y) = lumaAt(toned.data());
    }
    return grey;
}

}

std::optional<SHaarCascade> readEyeCascade(const char* path)
{
    try {
        return readHaarCascade(path);
    } catch (const korvo::CError& error) {
        if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
            log->warning(korvo::String("redEye"),
                         korvo::String((std::string(error.what()) + " Red pupils are found without it.").c_str()));
        return std::nullopt;
    }
}

const SHaarCascade* eyeCascade()
{
    static const std::optional<SHaarCascade> cascade = readEyeCascade(eyeCascadePath);
    return cascade ? &*cascade : nullptr;
}

bool passesInAnEye(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture, EEyeLids lids)
{
    const bool upright = lids == EEyeLids::aboveAndBelow;
    return !refusingPupilCheck(area, pixels, picture, upright ? pupilInAnEyeLimits : pupilInATurnedEyeLimits)
        || !refusingPupilCheck(area, pixels, picture,
                               upright ? deepPupilInAnEyeLimits : deepPupilInATurnedEyeLimits);
}

std::optional<korvo::CRect> eyeSearchedRound(const SHaarCascade* cascade, CPixelArea& area,
                                             const SEyeSearchPicture& searched, SEyeSearchTurns turns)
{
    if (!cascade || (!turns.upright && !turns.sideways))
        return std::nullopt;
    area.computeGeometry();
    const double side = std::max(area.width, area.height);
    double centreX = 0.0;
    double centreY = 0.0;
    area.getCentroid(centreX, centreY);
    centreX += searched.frameOrigin.x;
    centreY += searched.frameOrigin.y;
    // An eye that holds the centre in its middle lies within its own width
    // of it.
    const auto reach = static_cast<int32_t>(std::ceil(largestEyeWidths * side));
    const korvo::CRect region{static_cast<int32_t>(std::floor(centreX)) - reach,
                              static_cast<int32_t>(std::floor(centreY)) - reach, 2 * reach + 1, 2 * reach + 1};
    // The first eye found in the grey region, from the smallest widths of
    // the area on, that holds the centre in its middle and that counts, in
    // the frame's coordinates. A face lying on its side shows its eyes
    // turned by a quarter, which the cascade, trained on upright eyes, finds
    // in the region turned back; a face upside down (a child lying on its
    // back, seen from above its head) has its lids above and below the
    // pupil as an upright one has. Only the windows that hold the centre are
    // weighed: the region is many times the smallest eye's size.
    const auto firstEyeIn = [&](const SGreyRegion& grey, double smallestWidths,
                                const auto& counts) -> std::optional<korvo::CRect> {
        for (const ESearchTurn turn :
             {ESearchTurn::upright, ESearchTurn::clockwise, ESearchTurn::anticlockwise, ESearchTurn::halfTurn}) {
            if (!(isQuarterTurn(turn) ? turns.sideways : turns.upright))
                continue;
            SCascadeSearch search{smallestWidths * side, largestEyeWidths * side};
            search.turn = turn;
            search.heldPoint = SPicturePoint{centreX, centreY};
            for (const SCascadeObject& eye : findWithCascade(*cascade, grey, search)) {
                if (holdsInItsMiddle(eye.box, centreX, centreY) && counts(eye.box, turn))
                    return korvo::CRect{eye.box.x - searched.frameOrigin.x, eye.box.y - searched.frameOrigin.y,
                                        eye.box.width, eye.box.height};
            }
        }
        return std::nullopt;
    };
    const SGreyRegion grey = greyRegionOf(searched.pixels, region);
    if (std::optional<korvo::CRect> eye =
            firstEyeIn(grey, smallestEyeWidths, [](const korvo::CRect&, ESearchTurn) { return true; }))
        return eye;
    // The pupil's red hides its eye from the cascade, and the area, reaching
    // into the glow's edge and a reddish iris, is wider than the pupil: the
    // eye is searched again with the area's red toned down and down to
    // smaller widths, where the cascade takes other ringed things for eyes
    // too; an eye found so counts only in a face.
    return firstEyeIn(
        tonedDown(grey, searched, area), smallestEyeWidthsInAFace, [&](const korvo::CRect& eye, ESearchTurn turn) {
            return isEyeOfAFace(faceCascade(),
                                tonedDown(greyRegionOf(searched.pixels, faceRegionRound(eye)), searched, area), eye,
                                turn);
        });
}

std::optional<korvo::CRect> foundEyeRound(const SHaarCascade* cascade, CPixelArea& area,
                                          const SConstPixelPlane& pixels, korvo::CSize picture,
                                          const SEyeSearchPicture& searched)
{
    if (!cascade)
        return std::nullopt;
    return eyeSearchedRound(cascade, area, searched,
                            {passesInAnEye(area, pixels, picture, EEyeLids::aboveAndBelow),
                             passesInAnEye(area, pixels, picture, EEyeLids::leftAndRight)});
}

}
