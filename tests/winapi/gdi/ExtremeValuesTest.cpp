// Rectangles, lines, pixels, clips, font heights and text at the ends of
// the int range: each is cut or limited, none overflows (the sanitizers
// stop the program on an overflow).
#include "MemoryDc.h"

#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using gditest::asPixel;
using gditest::MemoryDc;

constexpr COLORREF white = RGB(255, 255, 255);

// Cases start from an opaque black bitmap, so this count is exactly the number of pixels the
// drawing reached.
int whitePixels(const MemoryDc& target)
{
    return target.count(asPixel(white));
}

// Selects a font of the given lfHeight just long enough to read its metrics. Measuring a "W" as
// well shows that the limited font can still lay out text and is not merely reporting numbers.
TEXTMETRICW metricsOf(HDC dc, LONG height)
{
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = FW_NORMAL;
    // The copy adds no terminator. Stopping at LF_FACESIZE - 1 leaves the last element at the zero
    // it got from the initialisation.
    std::u16string_view(u"DejaVu Sans").copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"W", 1, &extent));
    EXPECT_GT(extent.cx, 0);
    // The font has to leave the DC before it is deleted, and the metrics are already copied by
    // then.
    SelectObject(dc, previous);
    DeleteObject(font);
    return metrics;
}

// Draws with a one-pixel white pen selected.
void withWhitePen(MemoryDc& target, const std::function<void()>& draw)
{
    HPEN pen = CreatePen(PS_SOLID, 1, white);
    HGDIOBJ previous = SelectObject(target.dc(), pen);
    draw();
    // Callers count pixels after this point, so the pen is gone from the DC while the drawn line
    // stays in the bitmap.
    SelectObject(target.dc(), previous);
    DeleteObject(pen);
}

// Runs a table of cases, each on its own 4 × 4 black bitmap. The expected counts follow from that
// size: 16 is the whole bitmap, 4 is one row, one column or the diagonal.
TEST(ExtremeValues, areCutOrLimited)
{
    // A check may leave the pen, brush, origin or clip changed: the loop puts the pen and brush
    // back, and the rest goes with the DC. The brush belongs to the loop.
    struct Case {
        const char* name;
        std::function<void(MemoryDc& target, HBRUSH brush)> check;
    };
    const Case cases[] = {
        {"FillRect over the whole range",
         [](MemoryDc& target, HBRUSH brush) {
             // The width of this rectangle is 2^32 - 1, which no int holds, so it must be cut to
             // the bitmap before any size is computed.
             const RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
             EXPECT_TRUE(FillRect(target.dc(), &all, brush));
             EXPECT_EQ(whitePixels(target), 16);
         }},
        {"FillRect of one row from end to end",
         [](MemoryDc& target, HBRUSH brush) {
             const RECT row{INT32_MIN, 1, INT32_MAX, 2};
             EXPECT_TRUE(FillRect(target.dc(), &row, brush));
             EXPECT_EQ(whitePixels(target), 4);
             EXPECT_EQ(target.colour(3, 1), asPixel(white));
         }},
        {"FrameRect over the whole range",
         [](MemoryDc& target, HBRUSH brush) {
             const RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
             EXPECT_TRUE(FrameRect(target.dc(), &all, brush));
             EXPECT_EQ(whitePixels(target), 0) << "the frame lies outside";
         }},
        {"Rectangle without a pen over the whole range",
         [](MemoryDc& target, HBRUSH brush) {
             // With the null pen only the brush paints. The right and bottom edges are far
             // outside, so the pixel such a shape loses there does not show.
             SelectObject(target.dc(), GetStockObject(NULL_PEN));
             SelectObject(target.dc(), brush);
             EXPECT_TRUE(Rectangle(target.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
             EXPECT_EQ(whitePixels(target), 16);
         }},
        {"Ellipse farther out than cairo's paths reach",
         [](MemoryDc& target, HBRUSH brush) {
             SelectObject(target.dc(), brush);
             // Clears the error so that the value read below comes from the refused call.
             SetLastError(0);
             // This ellipse begins inside the bitmap, yet the call fails as a whole instead of
             // drawing a cut shape, as the count of 0 below confirms.
             EXPECT_FALSE(Ellipse(target.dc(), 1, 1, INT32_MAX, INT32_MAX));
             EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
             EXPECT_FALSE(Ellipse(target.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
             EXPECT_EQ(whitePixels(target), 0);
         }},
        {"IntersectClipRect over the whole range under an origin",
         [](MemoryDc& target, HBRUSH brush) {
             // With the origin at -10 a device coordinate is the logical one plus 10, so INT32_MAX
             // would pass the end of the range when converted.
             OffsetWindowOrgEx(target.dc(), -10, -10, nullptr);
             EXPECT_EQ(IntersectClipRect(target.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), SIMPLEREGION);
             RECT box{};
             GetClipBox(target.dc(), &box);
             // The clip box comes back in logical units: device 0 to 4 is logical -10 to -6.
             EXPECT_EQ(box.left, -10);
             EXPECT_EQ(box.bottom, -6);
             const RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
             FillRect(target.dc(), &all, brush);
             EXPECT_EQ(whitePixels(target), 16);
         }},
        {"LineTo along one row from end to end",
         [](MemoryDc& target, HBRUSH) {
             withWhitePen(target, [&] {
                 // The line is 2^32 - 1 steps long, so walking it pixel by pixel from its start
                 // would take far too long. Only the four steps in the bitmap matter.
                 MoveToEx(target.dc(), INT32_MIN, 1, nullptr);
                 EXPECT_TRUE(LineTo(target.dc(), INT32_MAX, 1));
             });
             EXPECT_EQ(whitePixels(target), 4);
             EXPECT_EQ(target.colour(0, 1), asPixel(white));
             EXPECT_EQ(target.colour(3, 1), asPixel(white));
         }},
        {"LineTo diagonally from corner to corner",
         [](MemoryDc& target, HBRUSH) {
             withWhitePen(target, [&] {
                 // x and y stay equal at each step, so the line must pass through (0,0), (1,1),
                 // (2,2) and (3,3) exactly.
                 MoveToEx(target.dc(), INT32_MIN, INT32_MIN, nullptr);
                 EXPECT_TRUE(LineTo(target.dc(), INT32_MAX, INT32_MAX));
             });
             EXPECT_EQ(whitePixels(target), 4);
             for (int at = 0; at < 4; ++at)
                 EXPECT_EQ(target.colour(at, at), asPixel(white)) << at;
         }},
        {"LineTo steeply from end to end: halfway it steps aside",
         [](MemoryDc& target, HBRUSH) {
             withWhitePen(target, [&] {
                 // The line moves one column over 2^32 - 1 rows. Row -1 is 2^31 - 1 steps from the
                 // start, just under half, and row 0 is 2^31 steps, just over half. The change
                 // from column 1 to 2 therefore falls right above the bitmap, and all four visible
                 // rows are in column 2.
                 MoveToEx(target.dc(), 1, INT32_MIN, nullptr);
                 EXPECT_TRUE(LineTo(target.dc(), 2, INT32_MAX));
             });
             EXPECT_EQ(whitePixels(target), 4);
             for (int y = 0; y < 4; ++y)
                 EXPECT_EQ(target.colour(2, y), asPixel(white)) << y;
         }},
        {"LineTo under an origin far out",
         [](MemoryDc& target, HBRUSH) {
             // Logical INT32_MAX becomes device column 2, which is the end point and stays
             // unpainted. The start becomes -2^32 + 3, outside the int range.
             SetWindowOrgEx(target.dc(), INT32_MAX - 2, 0, nullptr);
             withWhitePen(target, [&] {
                 MoveToEx(target.dc(), INT32_MIN, 2, nullptr);
                 EXPECT_TRUE(LineTo(target.dc(), INT32_MAX, 2));
             });
             EXPECT_EQ(whitePixels(target), 2) << "the line ends before device column 2";
             EXPECT_EQ(target.colour(0, 2), asPixel(white));
             EXPECT_EQ(target.colour(1, 2), asPixel(white));
         }},
        {"SetPixel and GetPixel past the range under an origin",
         [](MemoryDc& target, HBRUSH) {
             // Device x is logical x + 10 and device y is logical y - 10, so the extreme points
             // below leave the range on conversion. A wrapped result must not count as a pixel.
             // Logical (-9, 11) is device (1, 1).
             SetWindowOrgEx(target.dc(), -10, 10, nullptr);
             EXPECT_EQ(SetPixel(target.dc(), INT32_MAX, 0, white), CLR_INVALID);
             EXPECT_EQ(SetPixel(target.dc(), 0, INT32_MIN, white), CLR_INVALID);
             EXPECT_EQ(GetPixel(target.dc(), INT32_MAX, 0), CLR_INVALID);
             EXPECT_EQ(GetPixel(target.dc(), 0, INT32_MIN), CLR_INVALID);
             EXPECT_EQ(SetPixel(target.dc(), -9, 11, white), white);
             EXPECT_EQ(GetPixel(target.dc(), -9, 11), white);
             EXPECT_EQ(whitePixels(target), 1);
         }},
        {"a font of the largest height",
         [](MemoryDc& target, HBRUSH) {
             // A positive height asks for the cell height, so the limit shows in tmHeight itself.
             const TEXTMETRICW metrics = metricsOf(target.dc(), INT32_MAX);
             EXPECT_EQ(metrics.tmHeight, 32767) << "the largest cell";
         }},
        {"a font of the smallest height",
         [](MemoryDc& target, HBRUSH) {
             // A negative height asks for the em height, which is the cell less its internal
             // leading. INT32_MIN has no positive counterpart in an int, so it cannot simply be
             // negated.
             const TEXTMETRICW metrics = metricsOf(target.dc(), INT32_MIN);
             EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 32767) << "the largest em";
         }},
        {"text wider than Pango lays out in one piece",
         [](MemoryDc& target, HBRUSH) {
             LOGFONTW description{};
             description.lfHeight = -16;
             std::u16string_view(u"DejaVu Sans").copy(description.lfFaceName, LF_FACESIZE - 1);
             HFONT font = CreateFontIndirectW(&description);
             HGDIOBJ previous = SelectObject(target.dc(), font);
             const std::u16string ten(10, u'W');
             const std::u16string wide(200'000, u'W');
             SIZE part{};
             SIZE whole{};
             GetTextExtentPoint32W(target.dc(), ten.data(), 10, &part);
             GetTextExtentPoint32W(target.dc(), wide.data(), static_cast<int>(wide.size()), &whole);
             // Pango counts 1024 units to a pixel in an int, so one piece can be at most 2^31 /
             // 1024 = 2^21 pixels wide.
             EXPECT_GT(whole.cx, 1 << 21);
             // 200,000 letters are 20,000 times ten letters. The tolerance of 200 parts in 20,000
             // is 1 %, which leaves room for the rounding of the short text's width.
             EXPECT_NEAR(whole.cx, part.cx * 20'000, part.cx * 200);
             SelectObject(target.dc(), previous);
             DeleteObject(font);
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        MemoryDc target(4, 4, 0xFF000000u);
        // Some cases select the brush or the null pen and do not undo it. The objects remembered
        // here go back in below, so that the white brush is no longer selected when it is deleted.
        HGDIOBJ pen = GetCurrentObject(target.dc(), OBJ_PEN);
        HGDIOBJ brush = GetCurrentObject(target.dc(), OBJ_BRUSH);
        HBRUSH whiteBrush = CreateSolidBrush(white);
        entry.check(target, whiteBrush);
        SelectObject(target.dc(), pen);
        SelectObject(target.dc(), brush);
        DeleteObject(whiteBrush);
    }
}

}
