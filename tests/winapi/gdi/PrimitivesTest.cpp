/*
 * Draws lines, rectangles, ellipses and single pixels on small memory bitmaps and checks which
 * pixels changed, mostly by a total count plus a few chosen points. The count catches stray pixels
 * and the points catch a shape in the wrong place. Bitmaps are expected to start out as 0, so an
 * untouched pixel reads as black. Pens and brushes are taken out of the DC before they are
 * deleted.
 */
#include "MemoryDc.h"

#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using gditest::asPixel;
using gditest::MemoryDc;

constexpr COLORREF red = RGB(255, 0, 0);

// `pixels` is the expected count without the end point: the larger of the two distances, as a line
// paints one pixel per step along its longer axis.
struct LineCase {
    POINT from;
    POINT to;
    int pixels;
};

TEST(Primitives, lineToLeavesOutItsEndPoint)
{
    // From (7,2) to (1,5) the distances are 6 and 3, so 6 pixels. A line that ends where it starts
    // paints none.
    const std::vector<LineCase> cases{
        {{0, 0}, {0, 0}, 0}, {{0, 0}, {3, 0}, 3}, {{5, 5}, {5, 1}, 4}, {{0, 0}, {4, 4}, 4}, {{7, 2}, {1, 5}, 6},
    };
    for (const LineCase& entry : cases) {
        MemoryDc target(10, 10);
        HPEN pen = CreatePen(PS_SOLID, 1, red);
        HGDIOBJ previous = SelectObject(target.dc(), pen);
        MoveToEx(target.dc(), entry.from.x, entry.from.y, nullptr);
        EXPECT_TRUE(LineTo(target.dc(), entry.to.x, entry.to.y));
        EXPECT_EQ(target.count(asPixel(red)), entry.pixels) << entry.to.x << "," << entry.to.y;
        if (entry.pixels > 0) {
            EXPECT_EQ(target.colour(entry.from.x, entry.from.y), asPixel(red));
            EXPECT_EQ(target.colour(entry.to.x, entry.to.y), 0u);
        }
        POINT position{};
        // MoveToEx hands back the position it replaces, which shows that LineTo moved it to the
        // end point even though that pixel stays unpainted.
        MoveToEx(target.dc(), 0, 0, &position);
        EXPECT_EQ(position.x, entry.to.x);
        EXPECT_EQ(position.y, entry.to.y);
        SelectObject(target.dc(), previous);
        DeleteObject(pen);
    }
}

// The pixels of Bresenham's walk from `from` up to `to`, without `to`.
std::vector<POINT> walkedPixels(POINT from, POINT to)
{
    const int dx = std::abs(to.x - from.x);
    // Kept negative, so that one error value can be compared with both distances.
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    std::vector<POINT> pixels;
    for (POINT at = from; at.x != to.x || at.y != to.y;) {
        pixels.push_back(at);
        // Both tests use the value from before either step, so one round can move diagonally. From
        // (0,0) to (2,1), dx is 2, dy is -1 and error starts at 1. Doubled is 2, which passes both
        // tests and leads to (1,1) with error 2. Doubled is then 4, which passes only the first
        // and leads to (2,1), the end. The pixels are (0,0) and (1,1).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
    return pixels;
}

// The walk over the steps within the bitmap gives every short line the
// pixels of the whole walk.
TEST(Primitives, lineToPicksThePixelsOfBresenhamsWalk)
{
    constexpr int size = 25;
    // From the middle of 25 × 25 the end points reach 12 pixels each way, which covers all
    // directions and slopes of that length without leaving the bitmap.
    const POINT centre{12, 12};
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            MemoryDc target(size, size);
            HPEN pen = CreatePen(PS_SOLID, 1, red);
            HGDIOBJ previous = SelectObject(target.dc(), pen);
            MoveToEx(target.dc(), centre.x, centre.y, nullptr);
            LineTo(target.dc(), x, y);
            const std::vector<POINT> expected = walkedPixels(centre, POINT{x, y});
            // The walk visits no pixel twice, so an equal count together with each expected pixel
            // being red means the two sets are the same.
            EXPECT_EQ(target.count(asPixel(red)), static_cast<int>(expected.size())) << x << "," << y;
            for (const POINT& pixel : expected)
                EXPECT_EQ(target.colour(pixel.x, pixel.y), asPixel(red)) << x << "," << y;
            SelectObject(target.dc(), previous);
            DeleteObject(pen);
        }
    }
}

TEST(Primitives, fillRectExcludesRightAndBottomEdges)
{
    MemoryDc target(10, 10);
    HBRUSH brush = CreateSolidBrush(red);
    const RECT rect{2, 3, 5, 7};
    FillRect(target.dc(), &rect, brush);
    // Columns 2 to 4 and rows 3 to 6: 3 × 4 pixels.
    EXPECT_EQ(target.count(asPixel(red)), 12);
    EXPECT_EQ(target.colour(2, 3), asPixel(red));
    EXPECT_EQ(target.colour(4, 6), asPixel(red));
    EXPECT_EQ(target.colour(5, 6), 0u);
    EXPECT_EQ(target.colour(4, 7), 0u);
    DeleteObject(brush);
}

TEST(Primitives, frameRectDrawsTheOnePixelOutline)
{
    MemoryDc target(10, 10);
    HBRUSH brush = CreateSolidBrush(red);
    const RECT rect{1, 1, 5, 4};
    FrameRect(target.dc(), &rect, brush);
    // The rectangle covers 4 × 3 pixels and its inside 2 × 1, which leaves 12 - 2 = 10.
    EXPECT_EQ(target.count(asPixel(red)), 10);
    EXPECT_EQ(target.colour(2, 2), 0u);
    EXPECT_EQ(target.colour(4, 3), asPixel(red));
    DeleteObject(brush);
}

TEST(Primitives, rectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    MemoryDc target(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(target.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(target.dc(), brush);
    Rectangle(target.dc(), 0, 0, 4, 4);
    // Of the 4 × 4 pixels the pen takes the outer 12 and the brush the inner 2 × 2.
    EXPECT_EQ(target.count(asPixel(red)), 12);
    EXPECT_EQ(target.count(asPixel(RGB(0, 0, 255))), 4);
    EXPECT_EQ(target.colour(4, 4), 0u);
    SelectObject(target.dc(), GetStockObject(NULL_PEN));
    Rectangle(target.dc(), 5, 5, 8, 8);
    // Without a pen the shape is one pixel smaller.
    EXPECT_EQ(target.count(asPixel(RGB(0, 0, 255))), 8);
    SelectObject(target.dc(), oldPen);
    SelectObject(target.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Primitives, ellipseStaysInsideItsRectangleWithoutAntialiasing)
{
    MemoryDc target(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HGDIOBJ oldPen = SelectObject(target.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(target.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(target.dc(), 2, 2, 18, 12);
    const int outline = target.count(asPixel(red));
    EXPECT_GT(outline, 30);
    // Antialiasing would blend red with the background into further colours, and the two counts
    // would then miss some of the 20 × 20 pixels.
    EXPECT_EQ(outline + target.count(0), 400) << "only the pen colour and the background";
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (x < 2 || x >= 18 || y < 2 || y >= 12) {
                EXPECT_EQ(target.colour(x, y), 0u) << x << "," << y;
            }
        }
    }
    // (10, 7) is the middle of the rectangle from (2, 2) to (18, 12).
    EXPECT_EQ(target.colour(10, 7), 0u) << "the inside is not filled with a null brush";
    SelectObject(target.dc(), oldPen);
    SelectObject(target.dc(), oldBrush);
    DeleteObject(pen);
}

TEST(Primitives, setPixelAnswersInvalidOutsideTheClip)
{
    MemoryDc target(4, 4);
    EXPECT_EQ(SetPixel(target.dc(), 1, 2, red), red);
    EXPECT_EQ(target.colour(1, 2), asPixel(red));
    EXPECT_EQ(GetPixel(target.dc(), 1, 2), red);
    EXPECT_EQ(SetPixel(target.dc(), 4, 0, red), CLR_INVALID);
    EXPECT_EQ(GetPixel(target.dc(), -1, 0), CLR_INVALID);
    // Leaves only pixel (0, 0) in the clip, so (2, 2) is refused although it lies within the
    // bitmap.
    IntersectClipRect(target.dc(), 0, 0, 1, 1);
    EXPECT_EQ(SetPixel(target.dc(), 2, 2, red), CLR_INVALID);
    EXPECT_EQ(target.colour(2, 2), 0u);
}

TEST(Primitives, fillRectTakesASystemColourIndex)
{
    MemoryDc target(2, 2);
    const RECT rect{0, 0, 2, 2};
    // FillRect also takes a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 distinct from a null handle. No brush is created, so none is deleted.
    FillRect(target.dc(), &rect, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(target.colour(1, 1), asPixel(GetSysColor(COLOR_WINDOW)));
}

}
