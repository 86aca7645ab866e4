#include "lumivex/image/formats/TiffGreyAlpha.h"

#include "lumivex/image/formats/AssociatedAlpha.h"
#include "lumivex/image/formats/DecodedPicture.h"
#include "lumivex/image/formats/PixelRows.h"
#include "lumivex/image/formats/ReadRowsRelease.h"

#include "korvo/gui/image/RGBAImage.h"

namespace lvx {

using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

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

// The bitmap's form: the bytes of its pixels; none when it is neither form
// or has no pixels.
const SGreyAlphaBytes* greyAlphaBytesOf(FIBITMAP* bitmap)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if ((type != FIT_BITMAP && type != FIT_UINT32) || FreeImage_GetBPP(bitmap) != 32 || !holdsPixels(bitmap))
        return nullptr;
    return type == FIT_UINT32 ? &integerBytes : &bitmapBytes;
}

// One row of mixed-up pixels as plain 32-bit pixels; `to` may be `from`.
void makeGreyAlphaRowPlain(const BYTE* from, BYTE* to, unsigned width, const SGreyAlphaBytes& at, ETiffAlpha alpha)
{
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

}

UBitmap makeGreyWithAlphaPlain(UBitmap bitmap, ETiffAlpha alpha)
{
    const SGreyAlphaBytes* at = greyAlphaBytesOf(bitmap.get());
    if (!at)
        return nullptr;
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    // Integers are copied into a bitmap of the same size; a bitmap is made
    // plain where it is.
    UBitmap plain;
    if (at == &integerBytes) {
        plain = newRgbaBitmap(width, height);
        if (!plain)
            return nullptr;
    }
    FIBITMAP* target = plain ? plain.get() : bitmap.get();
    for (unsigned y = 0; y < height; ++y)
        makeGreyAlphaRowPlain(FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y)),
                              FreeImage_GetScanLine(target, static_cast<int>(y)), width, *at, alpha);
    return plain ? std::move(plain) : std::move(bitmap);
}

P<IImage> greyWithAlphaPicture(UBitmap bitmap, ETiffAlpha alpha)
{
    const SGreyAlphaBytes* at = greyAlphaBytesOf(bitmap.get());
    if (!at)
        return nullptr;
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    const P<IRGBAImage> picture = newDecodedPicture({static_cast<int32_t>(width), static_cast<int32_t>(height)});
    const SPixelRows rows = pixelRowsOf(*picture);
    CReadRowsRelease release(bitmap.get());
    for (unsigned y = 0; y < height; ++y) {
        // FreeImage's scan lines start at the bottom.
        const BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        makeGreyAlphaRowPlain(line, rows.row(y), width, *at, alpha);
        release.readFrom(line);
    }
    bitmap.reset();
    return alpha == ETiffAlpha::undeclared ? picture : withAlphaAsDecoded(picture);
}

}
