/*
 * Undoes the multiplication of colours by alpha in place, for channels of 8 and of 16 bits. Each
 * colour is scaled by the channel's maximum and divided by alpha, with half of alpha added first
 * to round to nearest; alpha itself stays as it was.
 */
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
            // Colour 64 at alpha 128 gives (16320 + 64) / 128 = 128; colour 200 at alpha 100 gives
            // 510, cut to 255.
            for (const int channel : {FI_RGBA_BLUE, FI_RGBA_GREEN, FI_RGBA_RED})
                pixel[channel] = static_cast<BYTE>(std::min(255u, (pixel[channel] * 255u + alpha / 2) / alpha));
        }
    }
}

uint16_t divideByAlpha(uint16_t colour, uint16_t alpha)
{
    if (alpha == 0)
        return colour;
    // The largest sum, 65535 * 65535 + 32767 = 4294868992, still fits in 32 unsigned bits.
    return static_cast<uint16_t>(std::min<uint32_t>(65535u, (colour * 65535u + alpha / 2u) / alpha));
}

void divideWideColoursByAlpha(FIBITMAP* rgba16)
{
    const unsigned width = FreeImage_GetWidth(rgba16);
    const unsigned height = FreeImage_GetHeight(rgba16);
    for (unsigned y = 0; y < height; ++y) {
        auto* pixel = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(rgba16, static_cast<int>(y)));
        for (unsigned x = 0; x < width; ++x, ++pixel) {
            pixel->red = divideByAlpha(pixel->red, pixel->alpha);
            pixel->green = divideByAlpha(pixel->green, pixel->alpha);
            pixel->blue = divideByAlpha(pixel->blue, pixel->alpha);
        }
    }
}

}
