/*
 * Checks lvx::quarterTurnedCopy on pictures whose pixels carry their own coordinates, so a
 * misplaced pixel shows where it came from. The tests build a source with makeImage, turn it, and
 * compare the result pixel by pixel with a formula that leads from the target place back to the
 * source place. They also cover the bits set on request and the null result for pixels that are
 * not 32 bits wide.
 */
#include "PictureToolsFixture.h"

#include "lumivex/image/QuarterTurn.h"

#include "korvo/gui/image/RGBAPixelFormat.h"

#include <gtest/gtest.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IRGBAImage;

// Each pixel names its place: blue x, green y.
SPixel place(int32_t x, int32_t y)
{
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, static_cast<uint8_t>(x + y)};
}

TEST(QuarterTurn, takesEachPixelToItsTurnedPlace)
{
    // A 3 x 2 picture; `from(x, y)` is the source place of the target pixel.
    const struct {
        int32_t quarters;
        korvo::CSize size;
        SPixel (*from)(int32_t x, int32_t y);
    } cases[] = {
        {0, {3, 2}, [](int32_t x, int32_t y) { return place(x, y); }},
        // Clockwise: the target's top row is the source's left column, read upwards.
        {1, {2, 3}, [](int32_t x, int32_t y) { return place(y, 1 - x); }},
        {2, {3, 2}, [](int32_t x, int32_t y) { return place(2 - x, 1 - y); }},
        {3, {2, 3}, [](int32_t x, int32_t y) { return place(2 - y, x); }},
    };
    const P<IRGBAImage> source = makeImage(3, 2, 8, place);
    for (const auto& c : cases) {
        const P<IRGBAImage> turned = lvx::quarterTurnedCopy(*source, c.quarters);
        ASSERT_TRUE(turned) << c.quarters;
        ASSERT_EQ(turned->getSize(), c.size) << c.quarters;
        // The largest alpha in the source is 3, at (2, 1), so a turned copy that called itself
        // opaque would be wrong.
        EXPECT_FALSE(turned->isOpaque());
        for (int32_t y = 0; y < c.size.height; ++y) {
            for (int32_t x = 0; x < c.size.width; ++x)
                EXPECT_EQ(pixelAt(*turned, x, y), c.from(x, y)) << c.quarters << ": " << x << "," << y;
        }
    }
}

TEST(QuarterTurn, setsTheGivenBitsInEveryPixel)
{
    const P<IRGBAImage> source = makeImage(70, 3, 8, place);
    const P<IRGBAImage> turned = lvx::quarterTurnedCopy(*source, 1, 0xFF000000u);
    for (int32_t y = 0; y < 70; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            // One clockwise turn makes 70 x 3 into 3 x 70: target (0, 0) comes from source (0, 2).
            // The mask covers the top byte, which is alpha.
            SPixel expected = place(y, 2 - x);
            expected.alpha = 255;
            EXPECT_EQ(pixelAt(*turned, x, y), expected) << x << "," << y;
        }
    }
}

TEST(QuarterTurn, refusesPixelsOtherThan32Bits)
{
    const P<IRGBAImage> packed =
        korvo::gui::newRGBAImage({4, 4}, *korvo::gui::newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0));
    EXPECT_FALSE(lvx::quarterTurnedCopy(*packed, 1));
}

}
