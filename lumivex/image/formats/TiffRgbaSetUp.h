// libtiff's RGBA reader set up on a screened TIFF's first directory to give
// its pixels as the picture tools take them, and its pixels made as
// FreeImage keeps them (TiffRgbaDecoding.h decodes a whole picture so, the
// thumbnails of TiffThumbnail.h a band of rows at a time).
//
// The reader takes the first extra sample as the alpha when it is declared
// one, and in RGB any fourth sample, as FreeImage does. A plain alpha is
// kept as it is stored, an associated one made plain (AssociatedAlpha.h);
// palette indices with an alpha are read as grey levels and coloured from
// the palette (an 8-bit palette as it is when none of its entries is over
// 255, as libtiff and FreeImage take it). The raster is read as it is
// stored: rows from the top of the stored raster, whatever orientation the
// file declares.
#pragma once

#include "lumivex/image/formats/TiffScreening.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tiffio.h>

namespace lvx {

struct STiffPaletteColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
using TiffPalette = std::array<STiffPaletteColour, 256>;

// How the reader's pixels become FreeImage's.
struct STiffRgbaPixels {
    bool alpha = false;
    bool associatedAlpha = false;
    // Palette indices read as grey, to be coloured.
    std::optional<TiffPalette> palette;
};

// Whether libtiff reads the first directory as the screen did.
bool readsAsScreened(TIFF* tiff, const STiffFileScreen& file);

// Whether libtiff decodes the directory's first row (tiffDecodesFirstRow),
// asked of a reader opened for that alone: old-style JPEG goes on from
// where a first decoding stopped, and would give the picture's reader its
// rows from the second one on.
bool firstRowDecodes(TIFF* tiffOfItsOwn, const STiffSampleLayout& layout);

// The directory set for the reader: the alpha declared as stored, palette
// indices with an alpha read as grey, the orientation declared from the top
// left; none when libtiff refuses a setting or the palette cannot be read.
std::optional<STiffRgbaPixels> setUpTiffRgbaReader(TIFF* tiff, const STiffSampleLayout& layout);

// The reader's pixels (red in the low byte, alpha in the high one) made as
// FreeImage keeps them: blue, green, red and alpha bytes, coloured from
// the palette or divided by an associated alpha.
void makeFreeImagePixels(uint32_t* pixels, size_t count, const STiffRgbaPixels& form);

}
