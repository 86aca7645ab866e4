// The everyday copies of a photo a user may work on instead of the photo
// itself: resized to 90 % and saved again as a JPEG. Pixels
// are four bytes each (blue, green, red, alpha), top row first; alpha comes
// back 255.
#pragma once

#include "ColourBitmap.h"
#include "PictureQuality.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace benchsupport {

struct SPicture {
    int32_t width = 0;
    int32_t height = 0;
    Pixels pixels;
};

namespace photoresaves {

inline FIBITMAP* bitmapOf(const SPicture& picture)
{
    return FreeImage_ConvertFromRawBits(const_cast<BYTE*>(picture.pixels.data()), picture.width, picture.height,
                                        picture.width * 4, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                        FI_RGBA_BLUE_MASK, TRUE);
}

// The bitmap's pixels in four bytes each, top row first; empty when it is
// missing. Unloads the bitmap.
inline SPicture pictureOf(FIBITMAP* bitmap)
{
    SPicture picture;
    if (!bitmap)
        return picture;
    FIBITMAP* colour = FreeImage_ConvertTo32Bits(bitmap);
    FreeImage_Unload(bitmap);
    if (!colour)
        return picture;
    picture.width = static_cast<int32_t>(FreeImage_GetWidth(colour));
    picture.height = static_cast<int32_t>(FreeImage_GetHeight(colour));
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    copyOpaqueRows(colour, picture.pixels.data());
    FreeImage_Unload(colour);
    return picture;
}

}

inline SPicture resizedTo90Percent(const SPicture& picture)
{
    FIBITMAP* bitmap = photoresaves::bitmapOf(picture);
    if (!bitmap)
        return {};
    const int32_t width = std::max(1, static_cast<int32_t>(std::lround(picture.width * 0.9)));
    const int32_t height = std::max(1, static_cast<int32_t>(std::lround(picture.height * 0.9)));
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, width, height, FILTER_BILINEAR);
    FreeImage_Unload(bitmap);
    return photoresaves::pictureOf(scaled);
}

// Saved with FreeImage's default chroma subsampling and read again.
inline SPicture resavedAsJpeg(const SPicture& picture, int quality)
{
    FIBITMAP* bitmap = photoresaves::bitmapOf(picture);
    if (!bitmap)
        return {};
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(bitmap);
    FreeImage_Unload(bitmap);
    FIMEMORY* memory = FreeImage_OpenMemory();
    const bool saved = opaque && memory && FreeImage_SaveToMemory(FIF_JPEG, opaque, memory, quality);
    if (opaque)
        FreeImage_Unload(opaque);
    FIBITMAP* loaded = nullptr;
    if (saved) {
        FreeImage_SeekMemory(memory, 0, SEEK_SET);
        loaded = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0);
    }
    if (memory)
        FreeImage_CloseMemory(memory);
    return photoresaves::pictureOf(loaded);
}

}
