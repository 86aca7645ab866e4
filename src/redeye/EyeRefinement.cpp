#include "redeye/EyeRefinement.h"

#include <vector>

namespace imgu {

namespace {

struct SPass {
    double hueTolerance;
    bool strict;
};

constexpr SPass passes[] = {{15.0, true}, {20.0, false}};

}

korvo::P<CImageModifier> refineEyes(const CAdvancedRedPixelCollector& collector, const SConstPixelPlane& picture,
                                    uint8_t* eyeMask, const korvo::CRect& rect, korvo::CPoint scaledOrigin,
                                    double scale)
{
    korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    const int32_t eyeCount = collector.getRedEyeCount();
    for (int32_t eye = 0; eye < eyeCount; ++eye)
        modifier->addEyeInfo(collector.getRedEyeInfo(eye, scaledOrigin.x, scaledOrigin.y, scale));
    std::vector<bool> active(static_cast<size_t>(eyeCount), true);

    for (const SPass& pass : passes) {
        for (int32_t eye = 0; eye < eyeCount; ++eye) {
            if (active[static_cast<size_t>(eye)])
                modifier->markEyePixels(picture, eyeMask, pass.hueTolerance, pass.strict, rect, eye);
        }
        modifier->findAllPixelAreas(eyeMask, rect.width, rect.height, 4, 1, 1, nullptr);
        for (int32_t eye = 0; eye < eyeCount; ++eye) {
            const int32_t detectedPoints = collector.getRedEyePointCount(eye);
            const int32_t points = modifier->assignEyeArea(eye, rect.x, rect.y);
            if (points >= detectedPoints && double(points) / detectedPoints > 1.2 && points >= 20)
                active[static_cast<size_t>(eye)] = false;
        }
    }
    return modifier;
}

}
