// Grey of 32-bit samples, unsigned or floating point, in strips or tiles,
// which libtiff's RGBA reader refuses: read a row at a time beside it, each
// sample shown by a level of 8 bits, into pixels packed as the RGBA reader
// packs them (red in the low byte, alpha in the high one). An unsigned
// sample is shown by its high byte (as 16-bit grey is), inverted where
// white is 0; a floating-point one runs from black at 0 to white at 1, its
// level cut to a whole one, clamped, and black where it is not a number.
// Strips are decoded through libtiff's scanline interface, tiles a row of
// them at a time, held until a row below them is read.
#pragma once

#include <cstdint>
#include <tiffio.h>
#include <vector>

namespace lvx {

// Whether the directory is such grey.
bool isWideTiffGrey(TIFF* tiff);

// The rows of such grey; the directory's settings must not change while it
// lives.
class CTiffWideGreyRows {
public:
    explicit CTiffWideGreyRows(TIFF* tiff);

    // The stored row into the picture's width of pixels; false when it
    // cannot be read.
    bool read(uint32_t row, uint32_t* pixels);

private:
    // The samples of the row, as stored: from the scanline, or from the
    // row of tiles that holds it, read first when it is not held.
    const unsigned char* samplesOf(uint32_t row);
    bool readTileRow(uint32_t top);

    TIFF* m_tiff;
    uint32_t m_width = 0;
    uint32_t m_tileWidth = 0;
    uint32_t m_tileLength = 0;
    bool m_floatingPoint = false;
    bool m_inverted = false;
    // The scanline, or each tile of the held row of tiles in turn.
    std::vector<unsigned char> m_samples;
    // Each held tile's row, left to right, for the row being read.
    std::vector<unsigned char> m_row;
    uint32_t m_heldTileRow = UINT32_MAX;
};

}
