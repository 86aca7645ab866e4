#include "redeye/EyeInAFace.h"

#include "redeye/EyeRescue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace imgu {

namespace {

struct SShares {
    double across = 0.0;
    double down = 0.0;
};

// Where the point lies in the face's box, as shares of its sides from the
// left and the top of the face as it stands: a face found in a region
// turned clockwise has its top at the left of the picture, one turned
// anticlockwise at the right, one turned by half at the bottom.
SShares sharesInFace(const korvo::CRect& face, double x, double y, ESearchTurn turn)
{
    const double alongX = (x - face.x) / face.width;
    const double alongY = (y - face.y) / face.height;
    switch (turn) {
    case ESearchTurn::upright:
        break;
    case ESearchTurn::clockwise:
        return {1.0 - alongY, alongX};
    case ESearchTurn::anticlockwise:
        return {alongY, 1.0 - alongX};
    case ESearchTurn::halfTurn:
        return {1.0 - alongX, 1.0 - alongY};
    }
    return {alongX, alongY};
}

}

const SHaarCascade* faceCascade()
{
    static const std::optional<SHaarCascade> cascade = readEyeCascade(frontalFaceCascadePath);
    return cascade ? &*cascade : nullptr;
}

korvo::CRect faceRegionRound(const korvo::CRect& eye)
{
    const auto reach = static_cast<int32_t>(std::ceil(largestFaceEyeWidths * std::max(eye.width, eye.height)));
    const int32_t centreX = eye.x + eye.width / 2;
    const int32_t centreY = eye.y + eye.height / 2;
    return {centreX - reach, centreY - reach, 2 * reach + 1, 2 * reach + 1};
}

bool isEyeOfAFace(const SHaarCascade* faces, const SGreyRegion& region, const korvo::CRect& eye, ESearchTurn turn)
{
    if (!faces)
        return false;
    const double side = std::max(eye.width, eye.height);
    const double centreX = eye.x + eye.width / 2.0;
    const double centreY = eye.y + eye.height / 2.0;
    SCascadeSearch search{smallestFaceEyeWidths * side, largestFaceEyeWidths * side};
    search.turn = turn;
    search.heldPoint = SPicturePoint{centreX, centreY};
    return std::ranges::any_of(findWithCascade(*faces, region, search), [&](const SCascadeObject& face) {
        const SShares shares = sharesInFace(face.box, centreX, centreY, turn);
        return shares.across >= leastEyeShareAcrossFace && shares.across <= mostEyeShareAcrossFace
            && shares.down >= leastEyeShareDownFace && shares.down <= mostEyeShareDownFace;
    });
}

}
