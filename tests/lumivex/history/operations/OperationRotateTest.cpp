/*
 * Compares the rotate operation with the picture tools, whose rotateImage serves as the reference
 * for pixels, size and opacity. A generated picture goes through both, and the results are brought
 * to the working format before their pixels are compared, so a difference in layout does not count
 * as a difference in the picture.
 */
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/formats/FreeImageTools.h"

#include "korvo/Cast.h"

namespace {

using namespace historytest;
using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

// Every byte differs from its neighbours; alpha runs through all values.
P<IRGBAImage> oddPicture(int32_t width, int32_t height, bool opaque)
{
    // The casts keep the low eight bits, so values wrap: at x = 40, y = 0 the first byte is 280 -
    // 256 = 24. A row or column copied to the wrong place therefore shows in the comparison.
    const P<IRGBAImage> picture = picturetest::makeImage(width, height, 8, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + x * 3),
                      static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x * 11 + y * 13)};
    });
    // Taken as opaque whatever its alpha bytes say.
    picture->setOpaque(opaque);
    return picture;
}

// A picture as the working image keeps it.
P<IRGBAImage> asWorking(IImage& picture)
{
    // The converted picture is a temporary that lives until the end of this statement, long enough
    // for the returned pointer to take hold of it. The result can be null, which is why the first
    // test asserts on it.
    return korvo::cast<IRGBAImage>(ScopedWorkingPicture::working()->convertToWorkingFormat(picture).get());
}

class OperationRotate : public testing::Test {
protected:
    ScopedWorkingPicture picture{samplePicture()};
    P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();
};

TEST_F(OperationRotate, quarterTurnsGiveThePictureToolsPixels)
{
    const korvo::CSize sizes[] = {{1, 1}, {5, 3}, {3, 7}, {67, 131}, {131, 67}};
    // Angles outside one turn must come down to the same quarter turns: 450 - 360 = 90 and -630 +
    // 720 = 90, while 360 leaves the picture as it was.
    const int32_t angles[] = {0, 90, 180, 270, -90, -180, -270, 360, 450, -630};
    for (const korvo::CSize size : sizes) {
        for (const bool opaque : {true, false}) {
            const P<IRGBAImage> source = oddPicture(size.width, size.height, opaque);
            for (const int32_t angle : angles) {
                const P<IRGBAImage> expected = asWorking(*tools->rotateImage(*source, angle));
                const P<IRGBAImage> turned = asWorking(*lvx::createRotateOperation(angle)->apply(*source));
                const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " "
                    + std::to_string(angle) + (opaque ? " opaque" : " transparent");
                ASSERT_TRUE(expected && turned) << where;
                ASSERT_EQ(turned->getSize(), expected->getSize()) << where;
                EXPECT_EQ(pixelsOf(*turned), pixelsOf(*expected)) << where;
                EXPECT_EQ(turned->isOpaque(), expected->isOpaque()) << where;
            }
        }
    }
}

TEST_F(OperationRotate, revertTurnsBackByTheSameCopy)
{
    const P<IRGBAImage> source = oddPicture(67, 131, false);
    for (const int32_t angle : {90, 180, 270}) {
        const P<lvx::IOperation> rotate = lvx::createRotateOperation(angle);
        const P<IImage> back = rotate->revert(*rotate->apply(*source));
        EXPECT_EQ(pixelsOf(*back), pixelsOf(*source)) << angle;
        // The round trip above would also pass if both directions were swapped, so revert is
        // checked against a turn by the negative angle as well.
        EXPECT_EQ(pixelsOf(*asWorking(*rotate->revert(*source))),
                  pixelsOf(*asWorking(*tools->rotateImage(*source, -angle))))
            << angle;
    }
}

TEST_F(OperationRotate, otherAnglesAndLayoutsGoThroughThePictureTools)
{
    const P<IRGBAImage> source = oddPicture(5, 3, true);
    const P<IImage> tilted = lvx::createRotateOperation(45)->apply(*source);
    const P<IImage> expected = tools->rotateImage(*source, 45);
    EXPECT_EQ(tilted->getSize(), expected->getSize());
    EXPECT_EQ(pixelsOf(*asWorking(*tilted)), pixelsOf(*asWorking(*expected)));
    // No alpha byte of its own: the tools decide what fills it.
    const P<IRGBAImage> noAlpha = picturetest::makeImage(5, 3, 0, picturetest::quarters);
    EXPECT_EQ(pixelsOf(*asWorking(*lvx::createRotateOperation(90)->apply(*noAlpha))),
              pixelsOf(*asWorking(*tools->rotateImage(*noAlpha, 90))));
}

}
