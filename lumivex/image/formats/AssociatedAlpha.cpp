#include "lumivex/image/formats/AssociatedAlpha.h"

#include <algorithm>

namespace lvx {

void divideColoursByAlpha(FIBITMAP* bitmap32)
{
    const unsigned width = FreeImage_GetWidth(bitmap32);
    const unsigned height = FreeImage_GetHeight(bitmap32);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* pixel = FreeImage_GetScanLine(bitmap32, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += 4) {
            const unsigned alpha = pixel[FI_RGBA_ALPHA];
            if (alpha == 0)
                continue;
            for (const int channel : {FI_RGBA_BLUE, FI_RGBA_GREEN, FI_RGBA_RED})
                pixel[channel] = static_cast<BYTE>(std::min(255u, (pixel[channel] * 255u + alpha / 2) / alpha));
        }
    }
}

}
