/*
 * Checks the painting of bordered images, where the insets cut an image into four corners, four
 * edges and a centre that are drawn separately. Each case paints into a recording context and
 * compares the complete list of calls, so the order and number of calls count as well as the
 * rectangles.
 */
#include "korvo/gui/image/ImagePainter.h"

#include "korvo/gui/image/RGBAImage.h"

#include "korvo/gui/image/ImageTestSupport.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

using Calls = std::vector<std::string>;

// The calls of painting a w x h image, named "img".
Calls painted(CSize imageSize, const CRect& destination, const SInsets& insets)
{
    // The pixels are left unset, because the recorded lines hold names and rectangles only.
    const P<IRGBAImage> image = newRGBAImage(imageSize, *imagetest::workingFormat());
    const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
    draw->name(image.get(), "img");
    adopt(new CImagePainter)->paintBordered(*draw, destination, *image, insets);
    return draw->calls;
}

}

TEST(ImagePainter, drawsAnImageOfTheDestinationsSizeOnceWhole)
{
    // Equal sizes need no cutting: the insets of 2 have no effect and a single call without a
    // source part remains.
    EXPECT_EQ(painted({16, 8}, {10, 20, 16, 8}, {2, 2, 2, 2}), (Calls{"drawImage 10,20 img"}));
}

TEST(ImagePainter, drawsCornersUnscaledThenEdgesAndCentreStretched)
{
    // The insets are left 2, top 3, right 4, bottom 1. The right corners start at 100 + 30 - 4 =
    // 126, the bottom ones at 200 + 20 - 1 = 219. The centre stretches 4 x 6 source pixels to 30 -
    // 2 - 4 = 24 by 20 - 3 - 1 = 16.
    EXPECT_EQ(painted({10, 10}, {100, 200, 30, 20}, {2, 3, 4, 1}),
              (Calls{
                  "drawImage 100,200 img src 0,0,2,3",
                  "drawImage 126,200 img src 6,0,4,3",
                  "drawImage 126,219 img src 6,9,4,1",
                  "drawImage 100,219 img src 0,9,2,1",
                  "drawImageScaled 100,203,2,16 img src 0,3,2,6",
                  "drawImageScaled 126,203,4,16 img src 6,3,4,6",
                  "drawImageScaled 102,200,24,3 img src 2,0,4,3",
                  "drawImageScaled 102,219,24,1 img src 2,9,4,1",
                  "drawImageScaled 102,203,24,16 img src 2,3,4,6",
              }));
}

TEST(ImagePainter, leavesOutPiecesWithoutPixels)
{
    // In the second case the right pieces start at 20 - 3 = 17, and top, bottom and centre begin
    // at x 0 because the left inset is 0. In the last case 6 - 4 - 4 is negative, so edges and
    // centre drop out, and the right corners start at 6 - 4 = 2, over the left ones.
    const struct {
        const char* what;
        CSize imageSize;
        CRect destination;
        SInsets insets;
        Calls expected;
    } cases[] = {
        {"no insets: the centre alone",
         {10, 10},
         {0, 0, 40, 30},
         {0, 0, 0, 0},
         {"drawImageScaled 0,0,40,30 img src 0,0,10,10"}},
        {"no left inset: no left corners or edge",
         {10, 10},
         {0, 0, 20, 10},
         {0, 2, 3, 2},
         {"drawImage 17,0 img src 7,0,3,2", "drawImage 17,8 img src 7,8,3,2",
          "drawImageScaled 17,2,3,6 img src 7,2,3,6", "drawImageScaled 0,0,17,2 img src 0,0,7,2",
          "drawImageScaled 0,8,17,2 img src 0,8,7,2", "drawImageScaled 0,2,17,6 img src 0,2,7,6"}},
        // Smaller than the insets: the corners overlap, nothing is stretched.
        {"a destination smaller than the insets",
         {10, 10},
         {0, 0, 6, 6},
         {4, 4, 4, 4},
         {"drawImage 0,0 img src 0,0,4,4", "drawImage 2,0 img src 6,0,4,4", "drawImage 2,2 img src 6,6,4,4",
          "drawImage 0,2 img src 0,6,4,4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(painted(c.imageSize, c.destination, c.insets), c.expected) << c.what;
}
