#include "redeye/EyeRescue.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "redeye/CascadeSearch.h"

#include <algorithm>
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

std::optional<korvo::CRect> foundEyeRound(const SHaarCascade* cascade, CPixelArea& area,
                                          const SConstPixelPlane& pixels, korvo::CSize picture,
                                          const SEyeSearchPicture& searched)
{
    if (!cascade)
        return std::nullopt;
    const bool passesUpright = !refusingPupilCheck(area, pixels, picture, pupilInAnEyeLimits);
    const bool passesTurned = !refusingPupilCheck(area, pixels, picture, pupilInATurnedEyeLimits);
    if (!passesUpright && !passesTurned)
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
    // A face lying on its side shows its eyes turned by a quarter, which the
    // cascade, trained on upright eyes, finds in the region turned back.
    for (const ESearchTurn turn : {ESearchTurn::upright, ESearchTurn::clockwise, ESearchTurn::anticlockwise}) {
        if (!(turn == ESearchTurn::upright ? passesUpright : passesTurned))
            continue;
        SCascadeSearch search{smallestEyeWidths * side, largestEyeWidths * side};
        search.turn = turn;
        for (const SCascadeObject& eye : findWithCascade(*cascade, searched.pixels, region, search)) {
            if (holdsInItsMiddle(eye.box, centreX, centreY))
                return korvo::CRect{eye.box.x - searched.frameOrigin.x, eye.box.y - searched.frameOrigin.y,
                                    eye.box.width, eye.box.height};
        }
    }
    return std::nullopt;
}

}
