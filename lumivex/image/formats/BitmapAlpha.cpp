#include "lumivex/image/formats/BitmapAlpha.h"

namespace lvx {

namespace {

constexpr BYTE opaqueAlpha = 0xFF;

bool hasNonZeroAlpha(FIBITMAP* bitmap)
{
    const unsigned width = FreeImage_GetWidth(bitmap);
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            if (line[x * 4 + FI_RGBA_ALPHA] != 0)
                return true;
    }
    return false;
}

}

void makeOpaqueWhenAlphaIsAllZero(FIBITMAP* bitmap)
{
    if (hasNonZeroAlpha(bitmap))
        return;
    const unsigned width = FreeImage_GetWidth(bitmap);
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            line[x * 4 + FI_RGBA_ALPHA] = opaqueAlpha;
    }
}

}
