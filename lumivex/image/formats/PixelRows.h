// The rows of 32-bit pixels (blue, green, red and alpha in memory) that our
// own decoders fill, counted from the top: those of a FreeImage bitmap,
// whose scan lines start at the bottom, or of a picture image.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include "korvo/gui/image/Image.h"

#include <cstddef>
#include <cstdint>

namespace lvx {

struct SPixelRows {
    uint8_t* top = nullptr;
    // From a row to the one below it, in bytes.
    ptrdiff_t step = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    uint8_t* row(uint32_t fromTop) const { return top + static_cast<ptrdiff_t>(fromTop) * step; }
};

// The rows of a 32-bit bitmap.
inline SPixelRows pixelRowsOf(FIBITMAP* bitmap)
{
    const unsigned height = FreeImage_GetHeight(bitmap);
    return {FreeImage_GetScanLine(bitmap, static_cast<int>(height) - 1),
            -static_cast<ptrdiff_t>(FreeImage_GetPitch(bitmap)), FreeImage_GetWidth(bitmap), height};
}

// The rows of a 32-bit image.
inline SPixelRows pixelRowsOf(korvo::gui::IRGBAImage& image)
{
    const korvo::CSize size = image.getSize();
    return {image.getFirstRow(), image.getStride(), static_cast<uint32_t>(size.width),
            static_cast<uint32_t>(size.height)};
}

}
