#include "lumivex/image/formats/TiffGreyAlpha.h"

#include "lumivex/image/formats/AssociatedAlpha.h"

namespace lvx {

namespace {

struct SGreyAlphaBytes {
    unsigned greyLow;
    unsigned greyHigh;
    unsigned alphaLow;
    unsigned alphaHigh;
};

// FreeImage swaps the first and third byte of 32-bit bitmaps only.
constexpr SGreyAlphaBytes bitmapBytes{2, 1, 0, 3};
constexpr SGreyAlphaBytes integerBytes{0, 1, 2, 3};

uint16_t wordAt(const BYTE* pixel, unsigned low, unsigned high)
{
    return static_cast<uint16_t>(pixel[low] | pixel[high] << 8);
}

}

UBitmap makeGreyWithAlphaPlain(UBitmap bitmap, ETiffAlpha alpha)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    if ((type != FIT_BITMAP && type != FIT_UINT32) || FreeImage_GetBPP(bitmap.get()) != 32
        || !holdsPixels(bitmap.get()))
        return nullptr;
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    // Integers are copied into a bitmap of the same size; a bitmap is made
    // plain where it is.
    UBitmap plain;
    if (type == FIT_UINT32) {
        plain.reset(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                       FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
        if (!holdsPixels(plain.get()))
            return nullptr;
    }
    FIBITMAP* target = plain ? plain.get() : bitmap.get();
    const SGreyAlphaBytes& at = type == FIT_UINT32 ? integerBytes : bitmapBytes;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* from = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
        BYTE* to = FreeImage_GetScanLine(target, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, from += 4, to += 4) {
            uint16_t grey = wordAt(from, at.greyLow, at.greyHigh);
            const uint16_t extra = wordAt(from, at.alphaLow, at.alphaHigh);
            if (alpha == ETiffAlpha::associated)
                grey = divideByAlpha(grey, extra);
            const auto level = static_cast<BYTE>(grey >> 8);
            to[FI_RGBA_BLUE] = level;
            to[FI_RGBA_GREEN] = level;
            to[FI_RGBA_RED] = level;
            to[FI_RGBA_ALPHA] = alpha == ETiffAlpha::undeclared ? BYTE{0xFF} : static_cast<BYTE>(extra >> 8);
        }
    }
    return plain ? std::move(plain) : std::move(bitmap);
}

}
