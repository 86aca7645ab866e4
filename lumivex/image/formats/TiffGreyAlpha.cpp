#include "lumivex/image/formats/TiffGreyAlpha.h"

namespace lvx {

namespace {

constexpr unsigned greyHighByte = 1;
constexpr unsigned alphaHighByte = 3;

}

bool makeGreyWithAlphaPlain(FIBITMAP* bitmap)
{
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32 || !holdsPixels(bitmap))
        return false;
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* pixel = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += 4) {
            const BYTE grey = pixel[greyHighByte];
            const BYTE alpha = pixel[alphaHighByte];
            pixel[FI_RGBA_BLUE] = grey;
            pixel[FI_RGBA_GREEN] = grey;
            pixel[FI_RGBA_RED] = grey;
            pixel[FI_RGBA_ALPHA] = alpha;
        }
    }
    return true;
}

}
