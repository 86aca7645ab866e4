/*
 * Makes a turned copy of a 32-bit picture by working out, for each target pixel, which source
 * pixel belongs there. quarterTurnedCopy creates the target, with its sides swapped for odd turns,
 * and picks the mapping; copyTiled or copyHalfTurned then fills it through copyPixel, which adds
 * the caller's bits to each pixel. The source is only read.
 */
#include "lumivex/image/QuarterTurn.h"

#include "lumivex/image/PictureImage.h"

#include <algorithm>
#include <cstring>

namespace lvx {

using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// 64 x 64 pixels: 16 KiB read and 16 KiB written per tile.
constexpr int32_t tileSide = 64;

struct SPixels {
    const uint8_t* first;
    int64_t stride;

    // Widened to 64 bits before multiplying, so that offsets in a large picture don't overflow 32
    // bits.
    const uint8_t* at(int32_t x, int32_t y) const { return first + y * stride + int64_t{x} * 4; }
};

// memcpy lets the pixel be handled as a native 32-bit value whatever the alignment of its bytes.
void copyPixel(const uint8_t* from, uint8_t* to, uint32_t setBits)
{
    uint32_t pixel;
    std::memcpy(&pixel, from, 4);
    pixel |= setBits;
    std::memcpy(to, &pixel, 4);
}

// Target pixel (x, y) comes from the source pixel that `sourceOf` names.
template <typename SourceOf>
void copyTiled(IRGBAImage& target, uint32_t setBits, SourceOf sourceOf)
{
    const korvo::CSize size = target.getSize();
    for (int32_t top = 0; top < size.height; top += tileSide) {
        const int32_t bottom = std::min(size.height, top + tileSide);
        for (int32_t left = 0; left < size.width; left += tileSide) {
            const int32_t right = std::min(size.width, left + tileSide);
            for (int32_t y = top; y < bottom; ++y) {
                uint8_t* row = target.getFirstRow() + int64_t{y} * target.getStride();
                for (int32_t x = left; x < right; ++x)
                    copyPixel(sourceOf(x, y), row + int64_t{x} * 4, setBits);
            }
        }
    }
}

// Needs no tiles: source and target are both walked along their rows, the source backwards from
// its last pixel, so neighbouring pixels stay close in memory.
void copyHalfTurned(const SPixels& source, IRGBAImage& target, uint32_t setBits)
{
    const korvo::CSize size = target.getSize();
    for (int32_t y = 0; y < size.height; ++y) {
        const uint8_t* from = source.at(size.width - 1, size.height - 1 - y);
        uint8_t* row = target.getFirstRow() + int64_t{y} * target.getStride();
        for (int32_t x = 0; x < size.width; ++x, from -= 4)
            copyPixel(from, row + int64_t{x} * 4, setBits);
    }
}

}

P<IRGBAImage> quarterTurnedCopy(const IRGBAImage& picture, int32_t quarters, uint32_t setBits)
{
    const P<korvo::gui::IRGBAPixelFormat> format = picture.getRGBAPixelFormat();
    if (format->getBitsPerPixel() != 32)
        return nullptr;
    const korvo::CSize size = picture.getSize();
    const bool sideways = quarters % 2 != 0;
    const P<IRGBAImage> target = newPictureImage(sideways ? korvo::CSize{size.height, size.width} : size, *format);
    const SPixels source{picture.getFirstRow(), picture.getStride()};
    switch (quarters) {
    // In a source 3 wide and 2 high, target pixel (0, 0) comes from source (0, 1), the bottom left
    // corner. `size` is the source's here.
    case 1:
        // Clockwise: the target's rows are the source's columns read upwards.
        copyTiled(*target, setBits, [&](int32_t x, int32_t y) { return source.at(y, size.height - 1 - x); });
        break;
    case 2:
        copyHalfTurned(source, *target, setBits);
        break;
    // One quarter counter-clockwise: the same source gives its top right corner, (2, 0), to target
    // (0, 0).
    case 3:
        copyTiled(*target, setBits, [&](int32_t x, int32_t y) { return source.at(size.width - 1 - y, x); });
        break;
    default:
        copyTiled(*target, setBits, [&](int32_t x, int32_t y) { return source.at(x, y); });
        break;
    }
    return target;
}

}
