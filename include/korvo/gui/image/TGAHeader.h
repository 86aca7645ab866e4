// The 18-byte header of a Truevision TGA file (little-endian) and what the
// TGA loader derives from it:
//
//   offset  size  field
//      0     1    ID length             bytes skipped after the header
//      1     1    colour-map type       non-zero: the colour map is skipped
//      2     1    image type            2 raw or 10 run-length true colour
//      3     2    colour-map first index
//      5     2    colour-map length     entries skipped
//      7     1    colour-map entry size bits per entry, (size + 7) / 8 bytes
//      8     4    x and y origin
//     12     2    width
//     14     2    height
//     16     1    pixel depth           bits per pixel, 1 to 32
//     17     1    image descriptor      bits 0-3 alpha bits, bit 4 right to
//                                       left, bit 5 top down
#pragma once

#include "korvo/P.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <cstdint>

namespace korvo::gui {

struct STGAHeader {
    static constexpr int32_t byteCount = 18;
    static constexpr uint8_t rawTrueColor = 2;
    static constexpr uint8_t runLengthTrueColor = 10;

    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t colorMapFirstIndex = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0;

    static STGAHeader parse(const uint8_t (&bytes)[byteCount]);

    // A true-colour image whose depth (1 to 32) holds its alpha bits.
    bool isSupported() const;
    // Bytes between the header and the pixels: the ID and the colour map.
    int32_t bytesBeforePixels() const;
    int32_t alphaBits() const { return descriptor & 0x0F; }
    bool isRightToLeft() const { return (descriptor & 0x10) != 0; }
    bool isTopDown() const { return (descriptor & 0x20) != 0; }
    bool isRunLength() const { return imageType == runLengthTrueColor; }
    int32_t bytesPerPixel() const { return (depth + 7) / 8; }
    int64_t pixelCount() const { return int64_t{width} * height; }
    // The fewest bytes that can hold the pixels: all of them raw, or one
    // packet of one pixel per 128 pixels run-length coded.
    int64_t minimumPixelBytes() const;
    // The format of the depth and alpha bits; call only when supported.
    P<CRGBAPixelFormat> pixelFormat() const;
};

// The fewest run-length coded bytes that can hold that many pixels: one
// packet of one pixel per 128 pixels (CodingRatios.h).
int64_t leastRunLengthBytes(int64_t pixelCount, int32_t bytesPerPixel);

}
