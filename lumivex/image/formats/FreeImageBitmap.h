// FreeImage bitmaps held by a unique pointer, released with FreeImage_Unload
// on every path.
#pragma once

#include <FreeImage.h>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace lvx {

struct SBitmapUnloader {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using UBitmap = std::unique_ptr<FIBITMAP, SBitmapUnloader>;

struct SMemoryCloser {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using UMemory = std::unique_ptr<FIMEMORY, SMemoryCloser>;

// Whether FreeImage gave a bitmap with pixels to read: a size, a depth, bits,
// and rows long enough for the width at the depth.
inline bool holdsPixels(FIBITMAP* bitmap)
{
    if (!bitmap || !FreeImage_HasPixels(bitmap) || !FreeImage_GetBits(bitmap))
        return false;
    const uint64_t rowBits = uint64_t{FreeImage_GetWidth(bitmap)} * FreeImage_GetBPP(bitmap);
    return FreeImage_GetHeight(bitmap) > 0 && rowBits > 0 && uint64_t{FreeImage_GetPitch(bitmap)} * 8 >= rowBits;
}

// A new 32-bit bitmap (blue, green, red and alpha in memory); null when
// FreeImage cannot make one with pixels.
inline UBitmap newRgbaBitmap(uint32_t width, uint32_t height)
{
    UBitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                      FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    return holdsPixels(bitmap.get()) ? std::move(bitmap) : nullptr;
}

// The bitmap FreeImage reads with the flags from the bytes of a file in the
// format; null when it cannot.
inline UBitmap loadBitmapFromBytes(FREE_IMAGE_FORMAT format, const uint8_t* bytes, size_t count, int flags)
{
    if (count > std::numeric_limits<DWORD>::max())
        return nullptr;
    // FreeImage only reads the bytes of a memory stream opened on them.
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(count));
    if (!memory)
        return nullptr;
    UBitmap bitmap(FreeImage_LoadFromMemory(format, memory, flags));
    FreeImage_CloseMemory(memory);
    return bitmap;
}

}
