#include "redeye/EyeRefinement.h"

#include <vector>

namespace imgu {

namespace {

struct SPass {
    double hueTolerance;
    bool strict;
};

// A strict first pass keeps to the eye's hue; a looser second pass takes in
// the softer, yellower edge of a glow that the first left short.
constexpr SPass passes[] = {{15.0, true}, {20.0, false}};
// An eye whose area outgrew its detected area by more than this share (and
// has the points to tell) has found its pupil: a looser pass would spill
// into the iris.
constexpr double grownEyeLeastRatio = 1.2;
constexpr int32_t grownEyeLeastPoints = 20;

}

korvo::P<CImageModifier> refineEyes(const CAdvancedRedPixelCollector& collector, const SConstPixelPlane& picture,
                                    SEyeMask& eyeMask, const korvo::CRect& rect, korvo::CPoint scaledOrigin,
                                    double scale)
{
    korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    const int32_t eyeCount = collector.getRedEyeCount();
    std::vector<korvo::CRect> eyeBoxes;
    for (int32_t eye = 0; eye < eyeCount; ++eye) {
        modifier->addEyeInfo(collector.getRedEyeInfo(eye, scaledOrigin.x, scaledOrigin.y, scale));
        eyeBoxes.push_back(modifier->eyeBox(eye, rect));
    }
    eyeMask = eyeMaskOver(eyeBoxes);
    const std::vector<SBufferPart> parts = bufferPartsOf(eyeMask.patches, rect);
    std::vector<bool> active(static_cast<size_t>(eyeCount), true);

    for (const SPass& pass : passes) {
        for (int32_t eye = 0; eye < eyeCount; ++eye) {
            if (!active[static_cast<size_t>(eye)])
                continue;
            // The patch holds the eye's box, so the eye's box in the patch
            // is the one in the rectangle: the same pixels are marked.
            SEyeMaskPatch& patch = eyeMask.patches[eyeMask.patchOfBox[static_cast<size_t>(eye)]];
            modifier->markEyePixels(picture, patch.pixels.data(), pass.hueTolerance, pass.strict, patch.box, eye);
        }
        modifier->findPixelAreasInParts(parts, {rect.width, rect.height}, 4, 1, 1);
        for (int32_t eye = 0; eye < eyeCount; ++eye) {
            const int32_t detectedPoints = collector.getRedEyePointCount(eye);
            const int32_t points = modifier->assignEyeArea(eye, rect.x, rect.y);
            if (points >= detectedPoints && double(points) / detectedPoints > grownEyeLeastRatio
                && points >= grownEyeLeastPoints)
                active[static_cast<size_t>(eye)] = false;
        }
    }
    return modifier;
}

}
