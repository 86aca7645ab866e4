/*
 * Exercises a scan that hands out the rows of an RGBA image, or of a rectangle within it, one at a
 * time. Most tests wrap the 3 x 3 image of nineBytes through scanOf, then move the scan with
 * nextLine, skipLines or rewind and look at the line index and the bytes. A scan starts before its
 * first row, at index -1, so a row must be reached before getLine has bytes to give. Areas are
 * checked when the scan is created, and a null area means the whole image.
 */
#include "korvo/gui/image/RGBAImageScan.h"

#include "korvo/Errors.h"

#include "korvo/gui/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;
using namespace korvo::gui;
using namespace imagetest;

namespace {

// A 3 x 3 image of 8-bit pixels 1 to 9, row after row.
P<IRGBAImage> nineBytes()
{
    return imageOf(*newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0), {3, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
}

P<CRGBAImageScan> scanOf(const P<IRGBAImage>& image, const CRect* area)
{
    return adopt(new CRGBAImageScan(image, area));
}

}

TEST(RGBAImageScan, readsTheAreasRowsInTheImagesFormat)
{
    const P<IRGBAImage> image = nineBytes();
    const CRect area{1, 1, 2, 2};
    const P<CRGBAImageScan> scan = scanOf(image, &area);
    EXPECT_EQ(scan->getRect(), area);
    EXPECT_EQ(scan->getLineSize(0), 2);
    EXPECT_TRUE(scan->getPixelFormat().get() == image->getPixelFormat().get());
    EXPECT_EQ(scan->getLineIndex(), -1);
    EXPECT_EQ(scan->getLine(0), nullptr) << "no line before the first nextLine";
    // Rows 1 and 2 are 4 5 6 and 7 8 9; columns 1 and 2 of them leave 5 6 and 8 9.
    EXPECT_EQ(linesOf(*scan), (std::vector<Bytes>{{5, 6}, {8, 9}}));
    EXPECT_EQ(scan->getLineIndex(), 1);
    EXPECT_FALSE(scan->nextLine());
    EXPECT_EQ(scan->getLineIndex(), 1);

    const P<CRGBAImageScan> whole = scanOf(image, nullptr);
    EXPECT_EQ(whole->getRect(), (CRect{0, 0, 3, 3}));
    EXPECT_EQ(joined(linesOf(*whole)), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RGBAImageScan, readsAFlippedImageFromItsNewTopRow)
{
    const P<IRGBAImage> image = nineBytes();
    image->flipVertical();
    const CRect area{0, 1, 2, 2};
    // The flip turns the rows into 7 8 9, 4 5 6, 1 2 3, and the area's y counts from the new top.
    EXPECT_EQ(linesOf(*scanOf(image, &area)), (std::vector<Bytes>{{4, 5}, {1, 2}}));
}

TEST(RGBAImageScan, rewindStartsOverAtTheFirstRow)
{
    const P<CRGBAImageScan> scan = scanOf(nineBytes(), nullptr);
    scan->nextLine();
    scan->nextLine();
    scan->rewind();
    EXPECT_EQ(scan->getLineIndex(), -1);
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(scan->getLine(0)[0], 1);
}

TEST(RGBAImageScan, skipLinesStopsAtTheLastLine)
{
    const P<IRGBAImage> image = newRGBAImage({1, 10}, *newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0));
    const P<CRGBAImageScan> scan = scanOf(image, nullptr);
    EXPECT_EQ(scan->skipLines(1000), 10);
    EXPECT_EQ(scan->getLineIndex(), 9);
    EXPECT_FALSE(scan->nextLine());
    scan->rewind();
    EXPECT_EQ(scan->skipLines(3), 3);
    // The scan stands at index 2 with 7 of 10 lines left. Adding the largest int32_t to that index
    // would overflow, so the count has to be limited by the lines left.
    EXPECT_EQ(scan->skipLines(std::numeric_limits<int32_t>::max()), 7);
}

// A negative count moved the line pointer backwards, before the image.
TEST(RGBAImageScan, skipLinesWithANegativeCountMovesNowhere)
{
    const P<CRGBAImageScan> scan = scanOf(nineBytes(), nullptr);
    EXPECT_EQ(scan->skipLines(-5), 0);
    EXPECT_EQ(scan->getLineIndex(), -1);
    scan->nextLine();
    EXPECT_EQ(scan->skipLines(-1), 0);
    EXPECT_EQ(scan->getLineIndex(), 0);
    EXPECT_EQ(scan->getLine(0)[0], 1);
}

// The area was trusted, and a scan over an area beyond the image read
// outside its buffer.
TEST(RGBAImageScan, refusesAnAreaThatDoesNotLieInsideTheImage)
{
    const P<IRGBAImage> image = nineBytes();
    // In the last area x + width exceeds int32_t, so a bounds check on a 32-bit sum could wrap to
    // a negative right edge and let it pass.
    const CRect outside[] = {
        {-1, 0, 2, 2}, {0, -1, 2, 2}, {2, 0, 2, 1},  {0, 2, 1, 2},
        {0, 0, 4, 1},  {0, 0, 1, -1}, {0, 0, -1, 1}, {1, 1, std::numeric_limits<int32_t>::max(), 1}};
    for (const CRect& area : outside) {
        EXPECT_THROW(scanOf(image, &area), CInvalidArgError)
            << area.x << "," << area.y << "," << area.width << "," << area.height;
        EXPECT_THROW(image->createScan(image->getPixelFormat().get(), &area, nullptr), CInvalidArgError);
    }
    // Empty areas may lie on the far edge: 3 + 0 does not exceed 3.
    const CRect inside[] = {{0, 0, 3, 3}, {3, 3, 0, 0}, {2, 2, 1, 1}, {0, 3, 3, 0}};
    for (const CRect& area : inside)
        EXPECT_NO_THROW(scanOf(image, &area));
}

TEST(RGBAImageScan, hasOnlyPlane0)
{
    const P<CRGBAImageScan> scan = scanOf(nineBytes(), nullptr);
    scan->nextLine();
    EXPECT_THROW(scan->getLine(1), CInvalidArgError);
    EXPECT_THROW(scan->getLineSize(-1), CInvalidArgError);
}
