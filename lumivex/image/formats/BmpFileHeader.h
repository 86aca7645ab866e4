// The headers of a BMP file, read and screened before its pixels are
// decoded: the 14-byte file header, then one of the info headers
//
//   size  form                      masks
//    12   core (OS/2 1.x)           none; colour table entries of 3 bytes
//    40   info                      after the header for bit fields (3, or 4
//                                   with alpha)
//    52   V2, 56 V3, 108 V4, 124 V5 in the header (red, green, blue at 40,
//                                   alpha at 52 from 56 bytes on)
//
// Pixels are uncompressed (with a colour table at 1, 2, 4 and 8 bits,
// masks at 16 and 32 bits) or run-length coded (RLE8, RLE4). A pixel
// offset of 0 means the pixels follow the headers, masks and colour table.
// Anything else is refused: other header sizes and compressions, masks
// that overlap, have gaps, lie outside the pixel or leave every colour out,
// pixels that start inside the headers, colour tables without an entry
// before the pixels, top-down run-length pixels, negative widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lvx {

struct SBmpMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
};

struct SBmpHeader {
    // The bytes that hold every header form with its masks.
    static constexpr size_t largestByteCount = 14 + 124;

    uint64_t fileSize = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint16_t bitCount = 0;
    bool runLength = false;
    // For 16 and 32 bits: the masks of the pixel value; a zero mask leaves
    // its channel out. Alpha is taken only where a mask names it (the
    // fourth byte of an uncompressed 32-bit pixel counts as named).
    SBmpMasks masks;
    // For up to 8 bits: where the colour table starts and how many of its
    // entries lie before the pixels.
    uint64_t colourTableOffset = 0;
    uint32_t colourCount = 0;
    uint32_t colourEntryBytes = 4;
    uint64_t pixelOffset = 0;

    // Bytes of a row of uncompressed pixels, padded to 4 bytes.
    uint64_t rowStride() const;
    // Whether the file holds the pixels: every row of uncompressed pixels
    // (the last without its padding), or, run-length coded, one code: moves
    // and an early end of the picture let a few codes cover any number of
    // pixels, and BmpDecoding.h checks the codes before it decodes them.
    bool fileHoldsPixels() const;
};

// The headers from the first bytes of a file of `fileSize` bytes; none when
// they are not of a form described above.
std::optional<SBmpHeader> parseBmpHeader(const uint8_t* bytes, size_t count, uint64_t fileSize);

// The headers of the file; none when it cannot be read or they are refused.
std::optional<SBmpHeader> readBmpHeader(const std::string& utf8Path);

}
