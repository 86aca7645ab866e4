// The remover's debug pictures of the last completed scan.
#include "redeye/CRedEyeRemover.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"

namespace imgu {

namespace {

enum EDebugImage : int32_t {
    debugSkinMask = 1,
    debugWhiteMask = 2,
    debugClasses = 3,
    debugEyeMask = 4,
    debugAreasScaled = 5,
    debugEyeCircles = 6,
    debugAreas = 7,
    debugCorrectedEyes = 8,
};

// Black with full alpha.
std::vector<uint8_t> blackPixels(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(int64_t{width} * height) * 4, 0);
    for (size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = 255;
    return pixels;
}

}

korvo::P<korvo::gui::IRGBAImage> CRedEyeRemover::getDebugImage(int32_t kind)
{
    requireInit("getDebugImage");
    if (!modifier)
        throw korvo::CError(korvo::String("CRedEyeRemover::getDebugImage - not initialized"));
    const int32_t scanWidth = scaledRect.width;
    const int32_t scanHeight = scaledRect.height;
    switch (kind) {
    case debugSkinMask:
        return imageOf(skinMask.data(), scanWidth, scanHeight);
    case debugWhiteMask:
        return imageOf(whiteMask.data(), scanWidth, scanHeight);
    case debugClasses:
        return imageOf(classImage.data(), scanWidth, scanHeight);
    case debugEyeMask:
        return imageOf(wholeEyeMask(eyeMask.patches, rect).data(), rect.width, rect.height);
    case debugAreasScaled: {
        std::vector<uint8_t> pixels = blackPixels(scanWidth, scanHeight);
        modifier->drawAreas(pixels.data(), scanWidth, scanHeight);
        return imageOf(pixels.data(), scanWidth, scanHeight);
    }
    case debugEyeCircles: {
        std::vector<uint8_t> pixels = copyRectOfPicture();
        modifier->drawEyeCircles(pixels.data(), rect.width, rect.height, rect.x, rect.y);
        return imageOf(pixels.data(), rect.width, rect.height);
    }
    case debugAreas: {
        std::vector<uint8_t> pixels = blackPixels(rect.width, rect.height);
        modifier->drawAreas(pixels.data(), rect.width, rect.height);
        return imageOf(pixels.data(), rect.width, rect.height);
    }
    case debugCorrectedEyes: {
        std::vector<uint8_t> pixels = copyRectOfPicture();
        const SPixelPlane plane = planeOf(pixels.data(), rect.width, rect.height);
        for (int32_t eye = 0; eye < eyeCount; ++eye)
            modifier->correctEye(eye, plane, {0, 0, plane.width, plane.height});
        return imageOf(pixels.data(), rect.width, rect.height);
    }
    default:
        return imageOf(rectPixels.data(), scanWidth, scanHeight);
    }
}

}
