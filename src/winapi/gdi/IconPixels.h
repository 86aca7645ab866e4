// The pixels of an icon's image: a PNG stream (decoded with FreeImage) or a
// DIB of 32, 24 or 1 bits per pixel with its AND mask, at the icon's size.
#pragma once

#include "winapi/linux.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace winapi {

struct IconPixels {
    int width = 0;
    int height = 0;
    // A 1-bit image: drawn through its AND and XOR masks.
    bool monochrome = false;
    // Rows top-down, 4 bytes a pixel: B, G, R premultiplied by A (cairo's
    // ARGB32 on a little-endian machine).
    std::vector<uint8_t> colour;
    // One byte a pixel, 1 where the XOR colour is not black (a 1-bit
    // image's XOR mask; where the AND mask is set too, drawing inverts the
    // screen); empty for colour images.
    std::vector<uint8_t> xorMask;
    // One byte a pixel, 1 where the AND mask is set (the screen shows
    // through).
    std::vector<uint8_t> andMask;
};

// The image at the size its stream holds; nothing for an image that cannot
// be decoded.
std::optional<IconPixels> decodeIconStream(const IconImage& image);
// The image at the icon's size (scaled when the stream has another);
// nothing for an image that cannot be decoded or an icon larger than any
// icon image.
std::optional<IconPixels> decodeIconImage(const IconImage& image);

}
