/*
 * Checks how an image's alpha values become a window's shape mask of one byte per pixel, and how
 * that mask follows the window's size. The tests build small images from rows of alphas and
 * compare the mask as text rows, with '#' where the mask is set. setWindowSize answers whether the
 * mask was rebuilt.
 */
#include "korvo/gui/window/CWindowShapeMask.h"

#include "korvo/gui/image/ImageTestSupport.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;

namespace {

class WindowShapeMask : public testsupport::FakeWindowSystemTest {
protected:
    // As a member it is set up before the test body and outlives the images and masks made there.
    imagetest::ScopedConverterManager m_converters;

    // An image with the alphas given row by row.
    static P<CRGBAImage> alphaImage(const std::vector<std::vector<uint8_t>>& rows)
    {
        // Puts 32 bits in a pixel with alpha in the top eight, which is byte 3 of each pixel as
        // written below.
        static const CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
        const auto height = static_cast<int32_t>(rows.size());
        // The first row gives the width, so there must be at least one row and the others must be
        // as long.
        const auto width = static_cast<int32_t>(rows.front().size());
        const P<CRGBAImage> image = adopt(new CRGBAImage(format, CSize{width, height}));
        for (int32_t y = 0; y < height; ++y) {
            // Rows are found by the stride, which may be larger than the width times four.
            uint8_t* const row = image->getFirstRow() + y * image->getStride();
            for (int32_t x = 0; x < width; ++x) {
                // A colour byte above the usual limit of 127 in every pixel, so a mask that read
                // it instead of the alpha would be set everywhere.
                row[x * 4 + 2] = 200;
                row[x * 4 + 3] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            }
        }
        return image;
    }

    // The mask has no padding between rows, so the pixel x, y is at y * width + x. An empty mask
    // gives no rows.
    static std::vector<std::string> maskRows(const IWindowShapeMask& mask)
    {
        const CSize size = mask.getMaskSize();
        std::vector<std::string> rows;
        for (int32_t y = 0; y < size.height; ++y) {
            std::string row;
            for (int32_t x = 0; x < size.width; ++x)
                row += mask.getMaskBits()[y * size.width + x] ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(WindowShapeMask, theThresholdIsTruncatedToAnAlpha)
{
    struct SCase {
        double threshold;
        std::string row;
    };
    const P<CRGBAImage> image = alphaImage({{0, 1, 126, 127, 254, 255}});
    // The limit is the threshold times 255 without its fraction, and an equal alpha is inside. 0.5
    // gives 127.5 and so 127; 0.004 gives 1.02 and so 1. At 0 even alpha 0 is inside, at 1 only
    // 255.
    for (const SCase& thresholdCase :
         {SCase{0.5, "...###"}, SCase{0, "######"}, SCase{1, ".....#"}, SCase{0.004, ".#####"}}) {
        SCOPED_TRACE(thresholdCase.threshold);
        const CWindowShapeMask mask(image.get(), thresholdCase.threshold, false, {});
        EXPECT_EQ(mask.getMaskSize(), (CSize{6, 1}));
        EXPECT_EQ(maskRows(mask), std::vector<std::string>{thresholdCase.row});
    }
}

TEST_F(WindowShapeMask, aMaskThatDoesNotAdaptIgnoresTheWindowSize)
{
    const P<CRGBAImage> image = alphaImage({{255, 0}, {0, 255}});
    CWindowShapeMask mask(image.get(), 0.5, false, {});
    EXPECT_FALSE(mask.setWindowSize(10, 10));
    EXPECT_EQ(mask.getMaskSize(), (CSize{2, 2}));
    EXPECT_EQ(maskRows(mask), (std::vector<std::string>{"#.", ".#"}));
}

TEST_F(WindowShapeMask, theSameSizeTwiceRebuildsOnce)
{
    const P<CRGBAImage> image = alphaImage({{255, 0}, {0, 255}});
    CWindowShapeMask mask(image.get(), 0.5, true, {});
    EXPECT_FALSE(mask.setWindowSize(2, 2)) << "the window starts at the image's size";
    EXPECT_TRUE(mask.setWindowSize(4, 4));
    EXPECT_FALSE(mask.setWindowSize(4, 4));
    EXPECT_EQ(mask.getMaskSize(), (CSize{4, 4}));
}

TEST_F(WindowShapeMask, anEmptyWindowHoldsOneByte)
{
    const P<CRGBAImage> image = alphaImage({{255}});
    CWindowShapeMask mask(image.get(), 0.5, true, {});
    EXPECT_TRUE(mask.setWindowSize(0, 0));
    EXPECT_EQ(mask.getMaskSize(), (CSize{0, 0}));
    // Stops the test on a null pointer, because the next line reads the byte behind it.
    ASSERT_NE(mask.getMaskBits(), nullptr);
    EXPECT_EQ(mask.getMaskBits()[0], 0);
}

// Guards the fault that a mask without an image had a size but no bits.
TEST_F(WindowShapeMask, aMaskWithoutAnImageIsEmptyButHasItsByte)
{
    CWindowShapeMask mask(nullptr, 0.5, true, {});
    EXPECT_EQ(mask.getMaskSize(), (CSize{0, 0}));
    ASSERT_NE(mask.getMaskBits(), nullptr);
    // There is nothing to scale, so the mask stays empty whatever the window's size, and its bits
    // stay readable.
    mask.setWindowSize(30, 20);
    EXPECT_EQ(mask.getMaskSize(), (CSize{0, 0}));
    ASSERT_NE(mask.getMaskBits(), nullptr);
}

TEST_F(WindowShapeMask, scalingKeepsTheMarginsUnscaled)
{
    // A 3 x 3 ring with a hole: with margins of one pixel the corners and
    // edges stay one pixel thick and the hole grows.
    const P<CRGBAImage> image = alphaImage({{0, 255, 0}, {255, 0, 255}, {0, 255, 0}});
    CWindowShapeMask mask(image.get(), 0.5, true, {1, 1, 1, 1});
    ASSERT_TRUE(mask.setWindowSize(5, 4));
    // The margins take one pixel on each side, so the centre grows from 1x1 to 3x2. The top edge
    // stretches from one pixel to three, the side edges from one to two, and the open corners keep
    // their size.
    EXPECT_EQ(maskRows(mask), (std::vector<std::string>{".###.", "#...#", "#...#", ".###."}));
}

}
