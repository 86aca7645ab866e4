/*
 * Checks the calls that move pixels between bitmaps: BitBlt, SetDIBitsToDevice and AlphaBlend. The
 * tests fill small MemoryDc bitmaps with recognisable values, run a transfer and compare single
 * pixels, or expect the call to refuse. They concentrate on the edges: clipping, overlapping
 * source and destination, row order, rectangles at the limits of 32-bit coordinates and the
 * rounding of blended channels.
 */
#include "MemoryDc.h"

#include "winapi/kernel32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using gditest::MemoryDc;
using gditest::topDownInfo;

TEST(Transfers, bitBltCopiesAllFourBytesWithinTheClip)
{
    MemoryDc source(4, 4, 0x80112233u);
    MemoryDc target(8, 8, 0xFF000000u);
    // The clip keeps columns and rows 0 to 4 while the copy covers 2 to 5, so (4, 4) is the last
    // pixel written and (5, 4) is cut.
    IntersectClipRect(target.dc(), 0, 0, 5, 5);
    EXPECT_TRUE(BitBlt(target.dc(), 2, 2, 4, 4, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(target.pixel(2, 2), 0x80112233u);
    EXPECT_EQ(target.pixel(4, 4), 0x80112233u);
    EXPECT_EQ(target.pixel(5, 4), 0xFF000000u) << "outside the clip";
    EXPECT_EQ(target.pixel(1, 2), 0xFF000000u);
}

TEST(Transfers, bitBltWithinOneBitmapReadsTheSourceFirst)
{
    MemoryDc image(4, 1);
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, static_cast<uint32_t>(x + 1));
    // The row 1, 2, 3, 4 moves right by one and becomes 1, 1, 2, 3. Copying in place from left to
    // right would read pixels already overwritten and spread the 1 over the whole row.
    BitBlt(image.dc(), 1, 0, 3, 1, image.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(image.pixel(1, 0), 1u);
    EXPECT_EQ(image.pixel(2, 0), 2u);
    EXPECT_EQ(image.pixel(3, 0), 3u);
}

TEST(Transfers, setDiBitsToDeviceWritesOneRowUnderTheWindowOrigin)
{
    MemoryDc target(6, 4);
    // A window origin of (-1, -1) adds one to each coordinate, so the logical position (2, 1)
    // lands on pixel (3, 2).
    OffsetWindowOrgEx(target.dc(), -1, -1, nullptr);
    const std::vector<uint32_t> row{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    const BITMAPINFO info = topDownInfo(3, 1);
    EXPECT_EQ(SetDIBitsToDevice(target.dc(), 2, 1, 3, 1, 0, 0, 0, 1, row.data(), &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(target.pixel(3, 2), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(5, 2), 0xFFFF0000u);
    EXPECT_EQ(target.pixel(2, 2), 0u);
}

TEST(Transfers, setDiBitsToDeviceReadsBottomUpRowsFromTheBottom)
{
    MemoryDc target(2, 2);
    // Bottom-up: the first row in memory is the bottom one.
    const std::vector<uint32_t> rows{1, 2, 3, 4};
    BITMAPINFO info = topDownInfo(2, 2);
    // A positive height marks the rows as bottom-up. Memory holds 1, 2 for the bottom row and 3, 4
    // for the top one, so (0, 0) reads 3 and (1, 1) reads 2.
    info.bmiHeader.biHeight = 2;
    SetDIBitsToDevice(target.dc(), 0, 0, 2, 2, 0, 0, 0, 2, rows.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(target.pixel(0, 0), 3u);
    EXPECT_EQ(target.pixel(1, 1), 2u);
}

// Guards the fault of a huge rectangle (a copy of it was made first and
// threw out of BitBlt) and of a source rectangle reaching past its bitmap
// (whole rows were left out): what exists is copied, the rest kept.
TEST(Transfers, bitBltCopiesWhatExistsOfAnyRectangle)
{
    struct Case {
        const char* name;
        int x;
        int y;
        int width;
        int height;
        int sourceX;
        int sourceY;
        // The destination pixels expected to change, with right and bottom exclusive. An empty
        // rectangle means that nothing changes.
        RECT copied;
    };
    // The expected area is the part where source, destination and request overlap. From source (1,
    // 0) a 4 by 4 bitmap has three columns and four rows left, which placed at (3, 2) give {3, 2,
    // 6, 6}. From source (-3, -1) the first existing pixel lands on (3, 1), and the request ends
    // at 4.
    const Case cases[] = {
        {"huge", 0, 0, INT32_MAX, INT32_MAX, 0, 0, {0, 0, 4, 4}},
        {"huge from far away", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, {}},
        {"huge onto the middle", 3, 2, INT32_MAX, INT32_MAX, 1, 0, {3, 2, 6, 6}},
        {"source reaching past its bitmap", 0, 0, 4, 4, 2, 2, {0, 0, 2, 2}},
        {"source starting before its bitmap", 0, 0, 4, 4, -3, -1, {3, 1, 4, 4}},
        {"beyond the destination", 9, 0, 2, 2, 0, 0, {}},
    };
    for (const Case& entry : cases) {
        MemoryDc source(4, 4, 0x80112233u);
        MemoryDc target(8, 8, 0xFF000000u);
        // Success is expected even where no pixel is copied.
        EXPECT_TRUE(BitBlt(target.dc(), entry.x, entry.y, entry.width, entry.height, source.dc(), entry.sourceX,
                           entry.sourceY, SRCCOPY))
            << entry.name;
        const RECT& copied = entry.copied;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= copied.left && x < copied.right && y >= copied.top && y < copied.bottom;
                EXPECT_EQ(target.pixel(x, y), inside ? 0x80112233u : 0xFF000000u)
                    << entry.name << " at " << x << "," << y;
            }
    }
}

TEST(Transfers, bitBltRefusesACopyWhoseCutSourcePassesTheRange)
{
    MemoryDc source(4, 4);
    MemoryDc target(8, 8, 0xFF000000u);
    // Cleared so that the code read below can only come from this BitBlt.
    SetLastError(0);
    // Skipping the four source columns before the bitmap would move the destination start to
    // INT32_MAX + 3, which a 32-bit coordinate cannot hold.
    EXPECT_FALSE(BitBlt(target.dc(), INT32_MAX - 1, 0, 8, 1, source.dc(), -4, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

struct BlendCase {
    uint32_t source;
    BYTE constant;
    BYTE format;
    uint32_t expected;
};

TEST(Transfers, alphaBlendComposesPremultipliedPixels)
{
    const std::vector<BlendCase> cases{
        // A fully transparent pixel leaves the destination.
        {0x00000000u, 255, AC_SRC_ALPHA, 0xFF404040u},
        {0xFF102030u, 255, AC_SRC_ALPHA, 0xFF102030u},
        // Half covered white over grey 0x40: 0x80 + 0x40 × 127 / 255.
        {0x80808080u, 255, AC_SRC_ALPHA, 0xFFA0A0A0u},
        // The constant alpha scales source colour and alpha.
        {0xFF808080u, 128, AC_SRC_ALPHA, 0xFF606060u},
        // Without source alpha only the constant counts.
        {0x00808080u, 128, 0, 0xFF606060u},
    };
    // Each case is blended over opaque 0x40 grey. For 0xFF808080 at constant 128, the source gives
    // 0x80 × 128 / 255 = 0x40 and the destination keeps 0x40 × 127 / 255 = 0x20, together 0x60. In
    // the last case the source's zero alpha byte is not used, so the sum is the same and the
    // result stays opaque.
    for (const BlendCase& entry : cases) {
        MemoryDc source(1, 1, entry.source);
        MemoryDc target(1, 1, 0xFF404040u);
        EXPECT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1,
                               BLENDFUNCTION{AC_SRC_OVER, 0, entry.constant, entry.format}));
        EXPECT_EQ(target.pixel(0, 0), entry.expected) << std::hex << entry.source << " at " << int(entry.constant);
    }
}

TEST(Transfers, alphaBlendRefusesStretching)
{
    MemoryDc source(2, 2);
    MemoryDc target(4, 4);
    EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2,
                            BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
}

}
