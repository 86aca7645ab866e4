/*
 * Draws the icons as coloured rectangles on a 16 by 16 canvas and packs each into the bytes of a
 * 32-bit icon DIB. Each drawing function fills a Sketch and ends with image(). Later rectangles
 * overwrite earlier ones, so the order of the calls is part of the picture, and pixels left at 0
 * are transparent. smallSystemIcons draws everything anew on each call and places the results by
 * SIID number.
 */
#include "winapi/shell/SystemIcons.h"

#include "winapi/shell32.h"

#include <array>
#include <cstring>

namespace winapi {

namespace {

constexpr int side = 16;
// The size of a BITMAPINFOHEADER, which image() writes byte by byte.
constexpr size_t headerSize = 40;

// Colours as 0xAARRGGBB.
constexpr uint32_t outline = 0xFF505050u;
constexpr uint32_t paper = 0xFFFFFFFFu;
constexpr uint32_t fold = 0xFFC8C8C8u;
constexpr uint32_t folderBack = 0xFFD9A826u;
constexpr uint32_t folderFront = 0xFFF5CE52u;
constexpr uint32_t driveBody = 0xFFA0A0A0u;
constexpr uint32_t driveFront = 0xFF787878u;
constexpr uint32_t light = 0xFF30D040u;
constexpr uint32_t slot = 0xFF202020u;
constexpr uint32_t arrow = 0xFF1E60D0u;
constexpr uint32_t screen = 0xFF3C8CE6u;
constexpr uint32_t skin = 0xFFE8B88Au;
constexpr uint32_t shirt = 0xFF4A7FC0u;
constexpr uint32_t shirtBack = 0xFF7A9A60u;

// Coordinates are not checked, so they must stay within 0 to 16. A colour of 0 erases what was
// painted before.
class Sketch {
public:
    // Pixels from (left, top) up to (right, bottom), not included.
    Sketch& fill(int left, int top, int right, int bottom, uint32_t colour)
    {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                m_pixels[static_cast<size_t>(y * side + x)] = colour;
        }
        return *this;
    }

    // A one-pixel outline around the area, filled inside.
    Sketch& box(int left, int top, int right, int bottom, uint32_t inside)
    {
        // The whole area gets the outline colour first and the inside then covers all but the
        // border; an area under three pixels wide or high stays all outline.
        fill(left, top, right, bottom, outline);
        return fill(left + 1, top + 1, right - 1, bottom - 1, inside);
    }

    // A 32-bit DIB of an icon file: header, colour rows bottom-up, then the
    // AND mask (set where the pixel is transparent).
    IconImage image() const
    {
        // A mask row needs 16 bits, but DIB rows are padded to four bytes.
        constexpr size_t maskStride = 4;
        // 40 + 1024 + 64 = 1128 bytes. The zeros also serve as the header fields not set below and
        // as the opaque mask bits.
        std::vector<uint8_t> bytes(headerSize + side * side * 4 + maskStride * side, 0);
        // Little-endian on any host, as the DIB format requires.
        const auto put32 = [&](size_t at, uint32_t value) {
            for (size_t i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        put32(0, headerSize);
        put32(4, side);
        // An icon's DIB height counts the colour rows and the mask rows together, so it is 32
        // here.
        put32(8, 2 * side);
        bytes[12] = 1;
        bytes[14] = 32;
        for (int y = 0; y < side; ++y) {
            const size_t row = static_cast<size_t>(side - 1 - y);
            for (int x = 0; x < side; ++x) {
                const uint32_t pixel = m_pixels[static_cast<size_t>(y * side + x)];
                put32(headerSize + (row * side + static_cast<size_t>(x)) * 4, pixel);
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the second byte of
                // its mask row.
                if ((pixel >> 24) == 0)
                    bytes[headerSize + side * side * 4 + row * maskStride + static_cast<size_t>(x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        IconImage result;
        result.width = side;
        result.height = side;
        result.bitCount = 32;
        result.bytes = std::move(bytes);
        return result;
    }

private:
    std::array<uint32_t, side * side> m_pixels{};
};

// The fill with 0 cuts the top right corner out of the finished page, so the folded edge must be
// drawn after it.
IconImage document()
{
    return Sketch()
        .box(2, 0, 13, 16, paper)
        .fill(9, 0, 13, 4, 0)
        .fill(9, 0, 10, 4, outline)
        .fill(9, 4, 13, 5, outline)
        .fill(10, 1, 11, 2, outline)
        .fill(11, 2, 12, 3, outline)
        .fill(12, 3, 13, 4, outline)
        .fill(10, 2, 11, 4, fold)
        .fill(11, 3, 12, 4, fold)
        .fill(4, 7, 11, 8, fold)
        .fill(4, 9, 11, 10, fold)
        .fill(4, 11, 9, 12, fold)
        .image();
}

IconImage folder(bool opened)
{
    Sketch sketch;
    // The tab goes first, so that the body's top outline closes it off below.
    sketch.box(1, 2, 7, 5, folderBack).box(1, 4, 15, 14, folderBack);
    if (opened)
        sketch.box(3, 7, 16, 14, folderFront);
    else
        sketch.fill(2, 6, 14, 13, folderFront);
    // The closed front stays inside the body's outline and leaves row 5 in the back colour; the
    // opened one has its own outline and reaches one column past the body.
    return sketch.image();
}

IconImage drive(bool removable)
{
    Sketch sketch;
    sketch.box(1, 5, 15, 12, driveBody).fill(2, 10, 14, 11, driveFront);
    if (removable)
        sketch.fill(4, 7, 12, 8, slot);
    else
        sketch.fill(12, 8, 14, 9, light);
    return sketch.image();
}

IconImage link()
{
    return Sketch()
        .box(0, 7, 9, 16, paper)
        .fill(2, 13, 3, 14, arrow)
        .fill(3, 12, 4, 13, arrow)
        .fill(4, 11, 5, 12, arrow)
        .fill(5, 10, 6, 11, arrow)
        .fill(3, 9, 7, 10, arrow)
        .fill(6, 9, 7, 13, arrow)
        .image();
}

IconImage computer()
{
    return Sketch().box(1, 1, 15, 11, screen).fill(6, 11, 10, 13, outline).fill(3, 13, 13, 15, outline).image();
}

// The rear figure is painted first, because the front one overlaps it in columns 6 to 9.
IconImage users()
{
    return Sketch()
        .box(8, 1, 13, 6, skin)
        .box(6, 6, 15, 12, shirtBack)
        .box(3, 4, 8, 9, skin)
        .box(1, 9, 10, 15, shirt)
        .image();
}

}

std::vector<IconImage> smallSystemIcons()
{
    // The size relies on SIID_USERS being the highest index assigned below. An icon with a higher
    // number needs a larger vector, as the index operator does not check.
    std::vector<IconImage> icons(SIID_USERS + 1, document());
    icons[SIID_FOLDER] = folder(false);
    icons[SIID_FOLDEROPEN] = folder(true);
    icons[SIID_DRIVEREMOVE] = drive(true);
    icons[SIID_DRIVEFIXED] = drive(false);
    icons[SIID_LINK] = link();
    icons[SIID_DESKTOPPC] = computer();
    icons[SIID_USERS] = users();
    return icons;
}

}
