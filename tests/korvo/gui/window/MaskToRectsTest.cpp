/*
 * Checks how a byte mask is turned into a list of rectangles. Small masks are written as text rows
 * or byte lists and the result is compared as one string, which pins the exact split and its
 * order. Random masks have no expected list: their rectangles are counted into a grid that is
 * compared with the mask, which pins the cover and the order but not the split chosen.
 */
#include "korvo/gui/window/MaskToRects.h"

#include "korvo/Errors.h"
#include "korvo/P.h"
#include "support/TextShapeMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::CMaskToRects;
using testsupport::CTextShapeMask;

namespace {

// Writes each rectangle as (x,y,width,height) in list order, so one string comparison checks
// count, values and order together. An empty list gives an empty string.
std::string textOf(const korvo::TSimpleArray<CRect>& rects)
{
    std::string text;
    for (int32_t i = 0; i < rects.m_nSize; ++i) {
        const CRect& r = rects.getAt(i);
        if (!text.empty())
            text += ' ';
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + ","
            + std::to_string(r.height) + ")";
    }
    return text;
}

// Takes a new converter for each mask, so no case can see the rectangles of an earlier one.
std::string rectsOf(const korvo::gui::IWindowShapeMask& mask)
{
    P<CMaskToRects> converter = adopt(new CMaskToRects());
    converter->convert(mask);
    return textOf(converter->getRects());
}

// Bytes set with the given probability, with random non-zero values. A blocky
// mask mostly repeats the byte to the left or above, which gives the runs of
// equal columns and rows that skin outlines have.
P<CTextShapeMask> randomMask(std::mt19937& random, CSize size, double density, bool blocky)
{
    std::bernoulli_distribution setByte(density);
    std::bernoulli_distribution repeat(blocky ? 0.6 : 0.0);
    std::uniform_int_distribution<int> setValue(1, 255);
    const auto width = static_cast<size_t>(size.width);
    std::vector<uint8_t> bytes(width * static_cast<size_t>(size.height));
    for (size_t at = 0; at < bytes.size(); ++at) {
        // The column test keeps the copy within the row; without it the first byte of a row could
        // repeat the last byte of the row above. In a blocky mask, a byte with both neighbours
        // copies the left one with chance 0.6, the upper one with 0.4 * 0.6 = 0.24, and is drawn
        // anew with 0.16.
        if (at % width != 0 && repeat(random))
            bytes[at] = bytes[at - 1];
        else if (at >= width && repeat(random))
            bytes[at] = bytes[at - width];
        else
            bytes[at] = setByte(random) ? static_cast<uint8_t>(setValue(random)) : 0;
    }
    return adopt(new CTextShapeMask(size.width, size.height, bytes));
}

// A failed ASSERT leaves only this function, so a caller that wants to stop has to ask
// HasFatalFailure itself.
void expectExactCoverInOrder(const CTextShapeMask& mask, const korvo::TSimpleArray<CRect>& rects)
{
    const CSize size = mask.getMaskSize();
    std::vector<std::vector<int>> cover(static_cast<size_t>(size.height),
                                        std::vector<int>(static_cast<size_t>(size.width)));
    for (int32_t i = 0; i < rects.m_nSize; ++i) {
        const CRect& r = rects.getAt(i);
        // This has to come before the counting, which uses the coordinates as grid indexes without
        // a check.
        ASSERT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= size.width
                    && r.y + r.height <= size.height)
            << "rectangle " << i << " leaves the mask";
        for (int32_t y = r.y; y < r.y + r.height; ++y) {
            for (int32_t x = r.x; x < r.x + r.width; ++x)
                ++cover[static_cast<size_t>(y)][static_cast<size_t>(x)];
        }
        if (i > 0) {
            const CRect& before = rects.getAt(i - 1);
            // The comparison is strict, so two rectangles with the same corner fail too.
            ASSERT_TRUE(before.y < r.y || (before.y == r.y && before.x < r.x))
                << "rectangles " << i - 1 << " and " << i << " are out of order";
        }
    }
    // A count of 0 on a set byte is a gap, 2 an overlap, and 1 on a clear byte a rectangle that
    // reaches too far.
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x)
            ASSERT_EQ(cover[static_cast<size_t>(y)][static_cast<size_t>(x)], mask.isSet(x, y) ? 1 : 0)
                << "times byte " << x << "," << y << " is covered";
    }
}

// A mask that reports a size but hands out no bytes.
class CMaskWithoutBytes : public korvo::CObject, public korvo::gui::IWindowShapeMask {
public:
    bool setWindowSize(int32_t, int32_t) override { return false; }
    CSize getMaskSize() const override { return {3, 2}; }
    const uint8_t* getMaskBits() const override { return nullptr; }
};

}

TEST(MaskToRects, decomposesMasksIntoSortedRectangles)
{
    struct SCase {
        const char* name;
        std::initializer_list<std::string> rows;
        const char* rects;
    };
    // Neighbouring columns with equal content form one strip, and each run of set rows in a strip
    // gives one rectangle. With the top-left byte clear, columns 1 to 3 are full and give
    // (1,0,3,4), while column 0 is set in rows 1 to 3 and gives (0,1,1,3). The first starts
    // higher, so it is listed first although it lies further right.
    const SCase cases[] = {
        {"every byte set", {"###", "###"}, "(0,0,3,2)"},
        {"every byte clear", {"...", "..."}, ""},
        {"top-left byte clear", {".###", "####", "####", "####"}, "(1,0,3,4) (0,1,1,3)"},
        {"centre byte alone", {"...", ".#.", "..."}, "(1,1,1,1)"},
        {"top row of four equal columns", {"####", "...."}, "(0,0,4,1)"},
        {"corners clear", {".##.", "####", "####", ".##."}, "(1,0,2,4) (0,1,1,2) (3,1,1,2)"},
        {"checkerboard", {"#.", ".#"}, "(0,0,1,1) (1,1,1,1)"},
        {"set run ended by the last column", {"##."}, "(0,0,2,1)"},
        {"clear run ended by the last column", {"..#", "..#"}, "(2,0,1,2)"},
        {"mixed last column after a set run", {"###", "##."}, "(0,0,2,2) (2,0,1,1)"},
        {"set, clear and set strips", {"#.#", "#.#"}, "(0,0,1,2) (2,0,1,2)"},
        {"two blocks of equal mixed columns", {"..##", "##..", "##.."}, "(2,0,2,1) (0,1,2,2)"},
        {"block of mixed columns with several bands", {"#", ".", "#", "#", "."}, "(0,0,1,1) (0,2,1,2)"},
        {"one row", {"##.#.##"}, "(0,0,2,1) (3,0,1,1) (5,0,2,1)"},
    };
    for (const SCase& c : cases) {
        P<CTextShapeMask> mask = adopt(new CTextShapeMask(c.rows));
        EXPECT_EQ(rectsOf(*mask), c.rects) << c.name;
    }
}

TEST(MaskToRects, emptyMasksGiveNoRectanglesWithoutReadingBytes)
{
    const CSize sizes[] = {{0, 0}, {5, 0}, {0, 5}};
    for (const CSize& size : sizes) {
        P<CTextShapeMask> mask = adopt(new CTextShapeMask(size.width, size.height, {}));
        EXPECT_EQ(rectsOf(*mask), "") << size.width << " x " << size.height;
    }
}

TEST(MaskToRects, everyNonZeroByteIsSet)
{
    // Column 0 holds 2 above 0, so only its top byte is set. Columns 1 and 2 differ in their
    // values but are set throughout, so they merge into (1,0,2,2).
    P<CTextShapeMask> mask = adopt(new CTextShapeMask(3, 2, {2, 255, 1, 0, 128, 7}));
    EXPECT_EQ(rectsOf(*mask), "(0,0,1,1) (1,0,2,2)");
}

TEST(MaskToRects, aSizedMaskWithoutBytesIsAnInvalidArgument)
{
    // The mask claims an area of 3 x 2, so its null pointer cannot pass for an empty mask.
    P<CMaskWithoutBytes> mask = adopt(new CMaskWithoutBytes());
    P<CMaskToRects> converter = adopt(new CMaskToRects());
    EXPECT_THROW(converter->convert(*mask), korvo::CInvalidArgError);
}

TEST(MaskToRects, aConversionReplacesTheRectanglesOfTheLastOne)
{
    P<CMaskToRects> converter = adopt(new CMaskToRects());
    P<CTextShapeMask> first = adopt(new CTextShapeMask({"#.", ".#"}));
    P<CTextShapeMask> second = adopt(new CTextShapeMask({".#"}));
    // The first mask gives two rectangles and the second only one, so anything left from the first
    // would show up as extra text.
    converter->convert(*first);
    converter->convert(*second);
    EXPECT_EQ(textOf(converter->getRects()), "(1,0,1,1)");
    P<CTextShapeMask> empty = adopt(new CTextShapeMask(0, 0, {}));
    converter->convert(*empty);
    EXPECT_EQ(textOf(converter->getRects()), "");
}

// For random masks of many shapes and densities: the rectangles lie inside
// the mask on set bytes only, cover every set byte exactly once (so no two
// overlap), and come sorted by y, then x.
TEST(MaskToRects, rectanglesCoverExactlyTheSetBytesOfRandomMasks)
{
    std::mt19937 random(20240517);
    const CSize sizes[] = {{1, 1}, {1, 17}, {23, 1}, {2, 2}, {3, 7}, {8, 8}, {16, 5}, {31, 29}, {64, 3}, {2, 64}};
    const double densities[] = {0.0, 0.05, 0.3, 0.5, 0.7, 0.95, 1.0};
    P<CMaskToRects> converter = adopt(new CMaskToRects());
    for (const CSize& size : sizes) {
        for (double density : densities) {
            // One converter serves all 10 * 7 * 20 = 1400 masks, so leftovers of one conversion
            // would spoil the next. Odd rounds use blocky masks.
            for (int round = 0; round < 20; ++round) {
                P<CTextShapeMask> mask = randomMask(random, size, density, round % 2 == 1);
                converter->convert(*mask);
                SCOPED_TRACE(mask->text() + textOf(converter->getRects()));
                expectExactCoverInOrder(*mask, converter->getRects());
                if (testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}
