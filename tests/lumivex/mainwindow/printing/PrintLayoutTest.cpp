/*
 * Checks the arithmetic that places a picture on a printed page. computePrintScale fits the
 * picture between the margins, computeReductionStep finds the whole number by which a too large
 * image is divided, and planPrintImage joins the two into an image size. Further tests cover the
 * page orientation, the rounding, the smallest image side and the centring of the finished bitmap.
 * The expected numbers mostly follow from an A4 page at 600 dpi, varied by each test.
 */
#include "lumivex/mainwindow/printing/PrintLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvo::CPoint;
using korvo::CSize;

// Being 64 bits wide, it lets 16 * gibibyte reach 17179869184, which 32 bits cannot hold.
constexpr uint64_t gibibyte = 1024ull * 1024 * 1024;

TEST(PrintLayout, choosesLandscapeOnlyForPicturesWiderThanHigh)
{
    struct SCase {
        CSize picture;
        wxPrintOrientation orientation;
    };
    // A square picture counts as portrait; a single pixel of extra width makes it landscape.
    const std::vector<SCase> cases = {
        {{4000, 3000}, wxLANDSCAPE}, {{3000, 4000}, wxPORTRAIT}, {{3000, 3000}, wxPORTRAIT},
        {{3001, 3000}, wxLANDSCAPE}, {{1, 2}, wxPORTRAIT},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(lvx::printOrientationFor(test.picture), test.orientation)
            << test.picture.width << " x " << test.picture.height;
}

TEST(PrintLayout, roundsHalvesAwayFromZero)
{
    // The negative halves tell this rule from rounding up, which would turn -2.5 into -2.
    const std::vector<std::pair<double, int32_t>> cases = {
        {2.5, 3}, {2.4999, 2}, {-2.5, -3}, {-2.4999, -2}, {0.0, 0}, {472.476, 472}, {0.5, 1}, {-0.5, -1},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(lvx::roundHalfAwayFromZero(value), rounded) << value;
}

// An A4 page at 600 dpi printed on a device context of the page's size.
lvx::SPrintPage a4Page()
{
    // The margins keep their defaults, which count as none: a picture 4000 wide gets the full 4961
    // / 4000. Tests change their own copy of the page.
    lvx::SPrintPage page;
    page.pageSizePixels = {4961, 7016};
    page.pageSizeMillimetres = {210, 297};
    page.paperSizePixels = {4961, 7016};
    page.dcSize = {4961, 7016};
    return page;
}

TEST(PrintLayout, fitsThePictureInsideThePaperLessTheMarginsOnTheDeviceContext)
{
    struct SCase {
        const char* name;
        lvx::SPrintPage page;
        CSize picture;
        float scale;
    };
    lvx::SPrintPage withMargins = a4Page();
    // At 4961 / 210 pixels a millimetre, 10 mm is about 236 pixels, so the two sides take 472 and
    // leave 4489 of the width.
    withMargins.marginTopLeftMillimetres = {10, 10};
    withMargins.marginBottomRightMillimetres = {10, 10};
    lvx::SPrintPage preview = a4Page();
    // The page stays 4961 pixels wide while the device context has 620, so the scale shrinks by
    // 620 / 4961 and becomes 620 / 4000.
    preview.dcSize = {620, 877};
    // 2.5 pixels a millimetre: a margin of 1 mm is 2.5 pixels, rounded to 3.
    lvx::SPrintPage halfPixelMargin;
    halfPixelMargin.pageSizePixels = {250, 250};
    halfPixelMargin.pageSizeMillimetres = {100, 100};
    halfPixelMargin.paperSizePixels = {250, 250};
    halfPixelMargin.dcSize = {250, 250};
    // Leaves 250 - 3 = 247 pixels, exactly the picture's width, hence the scale of 1. Rounding
    // down would leave 248.
    halfPixelMargin.marginTopLeftMillimetres = {1, 0};
    const std::vector<SCase> cases = {
        {"landscape picture limited by the width", a4Page(), {4000, 3000}, 4961.0f / 4000},
        {"tall picture limited by the height", a4Page(), {1000, 4000}, 7016.0f / 4000},
        {"margins of 10 mm, 472 pixels a direction", withMargins, {4000, 3000}, 4489.0f / 4000},
        {"a preview's smaller device context", preview, {4000, 3000}, 620.0f / 4000},
        {"a half-pixel margin rounds up", halfPixelMargin, {247, 100}, 1.0f},
    };
    for (const SCase& test : cases)
        EXPECT_FLOAT_EQ(lvx::computePrintScale(test.page, test.picture), test.scale) << test.name;
}

TEST(PrintLayout, findsNoScaleWhereNothingCanBePrinted)
{
    struct SCase {
        const char* name;
        lvx::SPrintPage page;
        CSize picture;
    };
    lvx::SPrintPage wideMargins = a4Page();
    // Left and right take 220 mm of a 210 mm page, so the printable width is negative.
    wideMargins.marginTopLeftMillimetres = {110, 10};
    wideMargins.marginBottomRightMillimetres = {110, 10};
    lvx::SPrintPage noMillimetres = a4Page();
    // Without millimetres there is no count of pixels per millimetre to convert the margins with.
    noMillimetres.pageSizeMillimetres = {0, 0};
    lvx::SPrintPage noDeviceContext = a4Page();
    noDeviceContext.dcSize = {0, 0};
    const std::vector<SCase> cases = {
        {"margins wider than the paper", wideMargins, {4000, 3000}},
        {"a page without a size in millimetres", noMillimetres, {4000, 3000}},
        {"a device context of no pixels", noDeviceContext, {4000, 3000}},
        {"a picture without width", a4Page(), {0, 3000}},
        {"a picture without height", a4Page(), {4000, 0}},
    };
    for (const SCase& test : cases) {
        // Zero stands for "no scale", and the plan is then empty.
        EXPECT_EQ(lvx::computePrintScale(test.page, test.picture), 0.0f) << test.name;
        // A negative or endless scale would make an image of no or negative size.
        EXPECT_FALSE(lvx::planPrintImage(test.page, test.picture, 16 * gibibyte).has_value()) << test.name;
    }
}

TEST(PrintLayout, reducesTheImageUntilItsSidesAndBytesAreWithinTheLimits)
{
    struct SCase {
        const char* name;
        // The sides are fractions because they are a picture's size times a scale; 8000.5 already
        // counts as over 8000.
        double width;
        double height;
        uint64_t physicalMemory;
        int32_t step;
    };
    // The step is the smallest that meets all limits: 16001 / 2 is still 8000.5, so it takes 3.
    // For 64 MiB the limit is 33.5 million bytes: step 2 leaves 16 million pixels, 48 million
    // bytes even at 3 each, while step 3 leaves about 7.1 million pixels, 28.4 million bytes at 4
    // each.
    const std::vector<SCase> cases = {
        {"camera picture at full size", 4000, 3000, 16 * gibibyte, 1},
        {"exactly 8000 pixels wide", 8000, 6000, 16 * gibibyte, 1},
        {"just over 8000 pixels wide", 8001, 6000, 16 * gibibyte, 2},
        {"just over 8000 pixels high", 100, 8000.5, 16 * gibibyte, 2},
        {"more than twice 8000 pixels", 16001, 100, 16 * gibibyte, 3},
        {"half of 256 MiB of memory holds no 8000 x 8000 image", 8000, 8000, gibibyte / 4, 2},
        {"half of 64 MiB of memory", 8000, 8000, gibibyte / 16, 3},
        // A physical memory that cannot be known must not make the search endless.
        {"unknown physical memory", 4000, 3000, 0, 1},
        {"unknown physical memory, big image", 20000, 3000, 0, 3},
        // No image is small enough for a memory of 2 bytes: the smallest is taken.
        {"absurdly small memory", 10, 5, 2, 10},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(lvx::computeReductionStep(test.width, test.height, test.physicalMemory), test.step) << test.name;
}

TEST(PrintLayout, plansTheImageAtTheScaleDividedByTheReductionStep)
{
    // An A4 page at 1200 dpi: its width of 9922 pixels needs a step of 2.
    lvx::SPrintPage fineA4;
    fineA4.pageSizePixels = {9922, 14032};
    fineA4.pageSizeMillimetres = {210, 297};
    fineA4.paperSizePixels = {9922, 14032};
    fineA4.dcSize = {9922, 14032};
    struct SCase {
        const char* name;
        lvx::SPrintPage page;
        CSize picture;
        int32_t reduction;
        CSize imageSize;
    };
    // The scale is held in single precision, a little below 9922 / 4000.
    const std::vector<SCase> cases = {
        {"landscape picture across the page width", fineA4, {4000, 3000}, 2, {4960, 3720}},
        {"portrait picture across the page width", fineA4, {3000, 4000}, 2, {4960, 6614}},
        {"small picture enlarged to the page width", fineA4, {40, 30}, 2, {4961, 3720}},
        {"600 dpi page without reduction", a4Page(), {4000, 3000}, 1, {4960, 3720}},
    };
    for (const SCase& test : cases) {
        const std::optional<lvx::SPrintImagePlan> plan = lvx::planPrintImage(test.page, test.picture, 16 * gibibyte);
        // Stops the test here, because the lines below read the plan's contents.
        ASSERT_TRUE(plan.has_value()) << test.name;
        EXPECT_EQ(plan->reduction, test.reduction) << test.name;
        EXPECT_EQ(plan->imageSize.width, test.imageSize.width) << test.name;
        EXPECT_EQ(plan->imageSize.height, test.imageSize.height) << test.name;
    }
}

TEST(PrintLayout, neverMakesAnImageSideOfNoPixels)
{
    struct SCase {
        CSize picture;
        double factor;
        CSize size;
    };
    // 333 * 0.1 is 33.3 and becomes 33; 3 * 0.1 is 0.3, which would become 0 and is raised to 1.
    const std::vector<SCase> cases = {
        {{4000, 3000}, 0.5, {2000, 1500}},
        {{333, 333}, 0.1, {33, 33}},
        // A thin picture scaled down truncates one side to 0.
        {{3, 1000}, 0.1, {1, 100}},
        {{1000, 1}, 0.5, {500, 1}},
    };
    for (const SCase& test : cases) {
        const CSize size = lvx::scaledImageSize(test.picture, test.factor);
        EXPECT_EQ(size.width, test.size.width) << test.picture.width << " x " << test.factor;
        EXPECT_EQ(size.height, test.size.height) << test.picture.height << " x " << test.factor;
    }
}

TEST(PrintLayout, centresTheBitmapOnTheWholeDeviceContextInLogicalUnits)
{
    struct SCase {
        CSize dcSize;
        double scale;
        CSize bitmap;
        CPoint position;
    };
    // The position is half of what remains after dividing the device size by the scale and taking
    // off the bitmap. At scale 2, 4961 / 2 - 2000 = 480.5 gives 240, and 7016 / 2 - 1500 = 2008
    // gives 1004. In the last case -1.5 becomes -1 and -0.5 becomes 0.
    const std::vector<SCase> cases = {
        {{4961, 7016}, 1, {4961, 3720}, {0, 1648}},
        {{4961, 7016}, 2, {2000, 1500}, {240, 1004}},
        {{4961, 7016}, 3, {1000, 1000}, {326, 669}},
        // Truncated toward zero when the bitmap is larger.
        {{100, 100}, 1, {103, 101}, {-1, 0}},
    };
    for (const SCase& test : cases) {
        const CPoint position = lvx::centredBitmapPosition(test.dcSize, test.scale, test.scale, test.bitmap);
        EXPECT_EQ(position.x, test.position.x) << test.scale;
        EXPECT_EQ(position.y, test.position.y) << test.scale;
    }
}

}
