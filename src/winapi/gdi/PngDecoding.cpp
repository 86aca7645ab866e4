/*
 * Decodes a PNG held in memory into tightly packed top-down rows of B, G, R, A with straight
 * alpha. FreeImage loads it in its own format, a second bitmap brings it to 32 bits, and the rows
 * are copied out in reverse order. Each failing step returns nothing.
 */
#include "winapi/gdi/PngDecoding.h"

#include <FreeImage.h>

#include <cstring>
#include <memory>

namespace winapi {

namespace {

struct BitmapUnloader {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using UniqueBitmap = std::unique_ptr<FIBITMAP, BitmapUnloader>;

}

std::optional<DecodedPng> decodePng(const std::vector<uint8_t>& bytes, int largestSide)
{
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory)
        return std::nullopt;
    // The loaded bitmap owns its pixels, so the memory stream can be closed before the result is
    // tested.
    const UniqueBitmap loaded(FreeImage_LoadFromMemory(FIF_PNG, memory, PNG_DEFAULT));
    FreeImage_CloseMemory(memory);
    if (!loaded)
        return std::nullopt;
    const UniqueBitmap bitmap(FreeImage_ConvertTo32Bits(loaded.get()));
    if (!bitmap)
        return std::nullopt;
    DecodedPng png;
    png.width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    png.height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    // Sizes are checked before the output is allocated; a side equal to `largestSide` still
    // passes.
    if (png.width <= 0 || png.height <= 0 || png.width > largestSide || png.height > largestSide)
        return std::nullopt;
    const size_t rowBytes = static_cast<size_t>(png.width) * 4;
    png.pixels.resize(rowBytes * static_cast<size_t>(png.height));
    // The byte copy below relies on this channel order.
    static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2 && FI_RGBA_ALPHA == 3);
    for (int y = 0; y < png.height; ++y) {
        // FreeImage keeps the rows bottom-up.
        const BYTE* row = FreeImage_GetScanLine(bitmap.get(), png.height - 1 - y);
        std::memcpy(png.pixels.data() + rowBytes * static_cast<size_t>(y), row, rowBytes);
    }
    return png;
}

}
