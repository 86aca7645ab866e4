// libtiff's RGBA reader over a directory's picture, as
// TIFFReadRGBAImageOriented reads it, but for the rows of tiles that reach
// past the picture's right edge. There the reader steps from one row of a
// tile to the next by the columns it left out, counted as bytes: right for
// samples of a byte, one to a pixel, but for 16-bit grey and for 8-bit grey
// or palette indices with more than one sample a pixel it takes the next
// rows from the wrong places. Its routines put one row right; this reader
// hands them the rows of a tile of samples in one plane one at a time,
// each from its place in the tile. Tiles of samples in separate planes,
// and strips, the reader steps right. Grey of 32-bit samples, which the
// reader refuses, is read beside it (TiffWideGrey.h).
#pragma once

#include "lumivex/image/formats/TiffWideGrey.h"

#include <cstdint>
#include <optional>
#include <tiffio.h>
#include <vector>

namespace lvx {

// Reads the picture into the raster of its width and height, its first row
// at the corner the orientation names (ORIENTATION_*), stopping at the
// first strip or tile that cannot be read; false when it fails, its reason
// reported through the file's handlers.
bool readTiffRgbaRaster(TIFF* tiff, uint32_t width, uint32_t height, uint32_t* raster, int orientation);

// The reader kept open to read the picture in bands of rows, counted from
// the top as the directory declares it oriented. The directory's settings must not
// change while it lives.
class CTiffRgbaBands {
public:
    explicit CTiffRgbaBands(TIFF* tiff);
    ~CTiffRgbaBands();
    CTiffRgbaBands(const CTiffRgbaBands&) = delete;
    CTiffRgbaBands& operator=(const CTiffRgbaBands&) = delete;

    // False when libtiff's reader does not take the directory; its reason
    // reported through the file's handlers.
    bool isReady() const { return m_ready; }

    // 16-bit samples cut to their high byte, as FreeImage's bitmaps are
    // converted, where the reader rounds them.
    void cutSixteenBitsToHighByte();

    uint32_t width() const { return m_reading.image.width; }
    uint32_t height() const { return m_reading.image.height; }

    // The picture's rows from `firstRow` on, `rows` of them, into the raster
    // of the picture's width, its first row at the corner the orientation
    // names; false when a strip or tile cannot be read.
    bool read(uint32_t firstRow, uint32_t rows, uint32_t* raster, int orientation);

    // Whether the picture's rows can be decoded one at a time through
    // libtiff's scanline interface and put by the reader's own routines:
    // strips of samples in one plane, but for subsampled luminance and
    // chrominance (put rows of blocks at a time) and old-style JPEG (which
    // keeps its own place in a strip).
    bool readsScanlines() const;

    // The next `rows` rows of the picture as stored, from the top, decoded
    // a row at a time, into the raster of the picture's width; false when a
    // row cannot be read. A strip is decoded once, however tall, and never
    // held whole.
    bool readScanlines(uint32_t rows, uint32_t* raster);

private:
    // The reader's state with what the row stepping needs; the reader
    // hands its routines the address of its state, the first member.
    struct SRgbaReading {
        TIFFRGBAImage image;
        tileContigRoutine putRows = nullptr;
        tmsize_t tileRowBytes = 0;
    };

    static void putTileRowByRow(TIFFRGBAImage* image, uint32_t* raster, uint32_t x, uint32_t y, uint32_t width,
                                uint32_t rows, int32_t, int32_t rasterSkew, unsigned char* samples);

    bool readWideGrey(uint32_t firstRow, uint32_t rows, uint32_t* raster, int orientation);

    SRgbaReading m_reading{};
    bool m_ready = false;
    std::optional<CTiffWideGreyRows> m_wideGrey;
    std::vector<unsigned char> m_scanline;
    uint32_t m_nextScanline = 0;
};

}
