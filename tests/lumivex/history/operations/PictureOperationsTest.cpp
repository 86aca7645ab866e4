/*
 * Checks the single picture operations outside a history: the pixels they give, the errors they
 * pass on, and the XML and descriptions they report. Most tests call apply and compare the result
 * with worked values, while the last one goes through redo and undo, which act on the working
 * picture. Pixel values are listed as blue, green, red, alpha.
 */
#include "lumivex/support/HistoryTestSupport.h"

#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/history/operations/OperationRotate.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Cast.h"

#include <cmath>
#include <cstring>
#include <wx/xml/xml.h>

namespace {

using namespace historytest;
using korvo::P;
using lvx::IOperation;

class PictureOperations : public testing::Test {
protected:
    // The operation's result for one pixel.
    static SPixel applied(IOperation& operation, SPixel pixel)
    {
        const P<korvo::gui::IImage> result =
            operation.apply(*picturetest::makeImage(1, 1, 8, [&](int32_t, int32_t) { return pixel; }));
        return pixelAt(*result, 0, 0);
    }

    ScopedWorkingPicture picture{samplePicture()};
};

TEST_F(PictureOperations, greyScaleUsesTheLumaWeights)
{
    const P<IOperation> grey = lvx::createGreyScaleOperation();
    // The expected values fit the weights 0.299 for red, 0.587 for green and 0.114 for blue with
    // the fraction dropped. Full green gives 149.685, so 149, and the last case gives 8.97 + 11.74
    // + 1.14 = 21.85, so 21. Alpha passes through unchanged.
    const struct {
        SPixel pixel;
        uint8_t expected;
    } cases[] = {
        {{0, 0, 255, 255}, 76},     {{0, 255, 0, 255}, 149}, {{255, 0, 0, 255}, 29},
        {{255, 255, 255, 40}, 255}, {{0, 0, 0, 0}, 0},       {{10, 20, 30, 128}, 21},
    };
    for (const auto& c : cases) {
        // A uint8_t would be printed as a character, hence the casts to int.
        EXPECT_EQ(applied(*grey, c.pixel), (SPixel{c.expected, c.expected, c.expected, c.pixel.alpha}))
            << int(c.pixel.red) << " " << int(c.pixel.green) << " " << int(c.pixel.blue);
    }
}

TEST_F(PictureOperations, sepiaTonesEveryGreyValue)
{
    const P<IOperation> sepia = lvx::createSepiaOperation();
    EXPECT_EQ(applied(*sepia, {0, 0, 0, 7}), (SPixel{0, 0, 0, 7}));
    EXPECT_EQ(applied(*sepia, {255, 255, 255, 255}), (SPixel{255, 255, 255, 255}));
    EXPECT_EQ(applied(*sepia, {128, 128, 128, 90}), (SPixel{111, 128, 146, 90}));
    // Green keeps the grey value, blue is darkened by the exponent 1.2 and red is lightened by
    // 0.8. For grey 128 that gives about 111.5 and 146.9, and cutting the fraction makes 111 and
    // 146, where rounding would make 112 and 147.
    const auto tone = [](int32_t grey, double exponent) {
        return static_cast<uint8_t>(std::trunc(255.0 * std::pow(grey / 255.0, exponent)));
    };
    for (int32_t grey = 0; grey < 256; ++grey) {
        const auto g = static_cast<uint8_t>(grey);
        EXPECT_EQ(applied(*sepia, {g, g, g, 255}), (SPixel{tone(grey, 1.2), g, tone(grey, 0.8), 255})) << grey;
    }
}

TEST_F(PictureOperations, inverseTwiceGivesThePixelsBack)
{
    const P<IOperation> inverse = lvx::createInverseOperation();
    EXPECT_EQ(applied(*inverse, {0, 100, 255, 33}), (SPixel{255, 155, 0, 33}));
    const P<korvo::gui::IRGBAImage> source = samplePicture(5, 3);
    const P<korvo::gui::IImage> once = inverse->apply(*source);
    // Without this check an operation that does nothing would pass the round trip below.
    EXPECT_NE(pixelsOf(*once), pixelsOf(*source));
    EXPECT_EQ(pixelsOf(*inverse->apply(*once)), pixelsOf(*source));
}

TEST_F(PictureOperations, colourOperationsLeaveTheirInputAlone)
{
    const P<korvo::gui::IRGBAImage> source = samplePicture();
    const std::vector<SPixel> before = pixelsOf(*source);
    for (const P<IOperation>& operation :
         {lvx::createGreyScaleOperation(), lvx::createSepiaOperation(), lvx::createInverseOperation()}) {
        const P<korvo::gui::IImage> result = operation->apply(*source);
        EXPECT_NE(result.get(), static_cast<korvo::gui::IImage*>(source.get()));
        EXPECT_EQ(result->getSize(), source->getSize());
        EXPECT_FALSE(operation->canUndo());
        EXPECT_TRUE(operation->canRedo());
        // A null result means that the operation cannot take itself back, in line with canUndo
        // being false. A history then has to replay the earlier operations.
        EXPECT_EQ(operation->revert(*source), nullptr);
    }
    EXPECT_EQ(pixelsOf(*source), before);
}

// Guards against colour operations reading a picture of another pixel
// format as if it were in the working format.
TEST_F(PictureOperations, colourOperationsConvertOtherFormatsFirst)
{
    // Three channels of eight bits fill the 24 bits, so the picture has no alpha and three bytes a
    // pixel, while the result must have eight alpha bits.
    const auto format24 = korvo::gui::newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
    const P<korvo::gui::IRGBAImage> twentyFour = korvo::gui::newRGBAImageFrom(
        *picturetest::makeImage(3, 1, 0,
                                [](int32_t x, int32_t) {
                                    return SPixel{static_cast<uint8_t>(x * 100), 50, 200, 255};
                                }),
        *format24);
    const P<korvo::gui::IImage> inverted = lvx::createInverseOperation()->apply(*twentyFour);
    EXPECT_EQ(picturetest::alphaBitsOf(*inverted), 8);
    // Blue 0, 100 and 200 become 255, 155 and 55. The missing alpha has to come out as 255 and
    // must not be inverted to 0.
    for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(pixelAt(*inverted, x, 0), (SPixel{static_cast<uint8_t>(255 - x * 100), 205, 55, 255})) << x;
}

TEST_F(PictureOperations, describeThemselves)
{
    // The type strings differ from the descriptions and mix upper and lower case. They are what a
    // written history holds, so a changed spelling would affect histories that are already saved.
    const struct {
        P<IOperation> operation;
        const char* description;
        const char* type;
    } cases[] = {
        {lvx::createGreyScaleOperation(), "Greyscale", "GreyScale"},
        {lvx::createSepiaOperation(), "Sepia", "sepia"},
        {lvx::createInverseOperation(), "Invert Colors", "Inverse"},
        {lvx::createOptimizeOperation(), "Optimize", "optimize"},
        {lvx::createRotateOperation(90), "Rotate", "rotate"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testsupport::utf8(c.operation->getUndoDescription()), c.description);
        EXPECT_EQ(testsupport::utf8(c.operation->getRedoDescription()), c.description);
        wxXmlNode parent(wxXML_ELEMENT_NODE, "parent");
        c.operation->writeXML(parent);
        wxXmlNode* element = parent.GetChildren();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetName(), "operation");
        EXPECT_EQ(element->GetAttribute("type"), c.type);
        EXPECT_EQ(element->GetAttribute("version"), "1");
        EXPECT_EQ(element->GetChildren(), nullptr);
    }
}

TEST_F(PictureOperations, optimizeHandsThePictureToTheEnhancer)
{
    ScopedFakeEnhancer fake;
    const P<IOperation> optimize = lvx::createOptimizeOperation();
    // The fake adds 16 to the three colours and leaves alpha at 4, so the result shows that the
    // picture went through it.
    EXPECT_EQ(applied(*optimize, {1, 2, 3, 4}), (SPixel{17, 18, 19, 4}));
    EXPECT_EQ(fake.enhancer->calls, 1);
    EXPECT_FALSE(optimize->canUndo());
    fake.enhancer->throws = true;
    // A failure of the enhancer has to reach the caller; it must not be answered with an unchanged
    // picture.
    EXPECT_THROW(optimize->apply(*samplePicture()), korvo::CError);
}

TEST_F(PictureOperations, rotateTurnsAndTurnsBack)
{
    const P<IOperation> right = lvx::createRotateOperation(90);
    const P<korvo::gui::IRGBAImage> source = samplePicture(3, 2);
    const P<korvo::gui::IImage> turned = right->apply(*source);
    ASSERT_EQ(turned->getSize(), (korvo::CSize{2, 3}));
    // Clockwise: the bottom-left pixel comes to the top left.
    EXPECT_EQ(pixelAt(*turned, 0, 0), pixelAt(*source, 0, 1));
    EXPECT_EQ(pixelsOf(*right->revert(*turned)), pixelsOf(*source));
    // Unlike the colour operations, a turn can be taken back without a replay.
    EXPECT_TRUE(right->canUndo());
}

TEST_F(PictureOperations, rotateReadsItsAngle)
{
    // Text that is not wholly a number in the 32-bit range gives 0. 4294967386 is 4294967296 + 90,
    // so keeping its low 32 bits would wrongly give 90.
    const struct {
        const char* element;
        int32_t angle;
    } cases[] = {
        {"<operation type='rotate'/>", 0},
        {"<operation type='rotate' angledegrees='-90'/>", -90},
        {"<operation type='rotate' angledegrees='270'/>", 270},
        {"<operation type='rotate' angledegrees='12abc'/>", 0},
        {"<operation type='rotate' angledegrees=''/>", 0},
        {"<operation type='rotate' angledegrees='2147483647'/>", 2147483647},
        // Guards against angles beyond 32 bits being cut to their low bits.
        {"<operation type='rotate' angledegrees='4294967386'/>", 0},
        {"<operation type='rotate' angledegrees='-2147483649'/>", 0},
    };
    for (const auto& c : cases) {
        const auto document = lvx::parseXmlDocument(c.element, std::strlen(c.element));
        ASSERT_NE(document->GetRoot(), nullptr) << c.element;
        // Starts from 45 so that an expected 0 proves that reading has set the angle and not just
        // left the old one in place.
        const P<IOperation> rotate = lvx::createRotateOperation(45);
        rotate->readXML(nullptr, *document->GetRoot());
        EXPECT_EQ(korvo::cast<lvx::COperationRotate>(rotate.get())->getAngle(), c.angle) << c.element;
    }
}

TEST_F(PictureOperations, redoAndUndoReplaceTheWorkingPicture)
{
    const P<IOperation> inverse = lvx::createInverseOperation();
    const std::vector<SPixel> before = pixelsOf(*ScopedWorkingPicture::current());
    // Called on the operation itself, with no history involved, so the working picture is the one
    // thing that can show the effect.
    inverse->redo();
    EXPECT_EQ(pixelAt(*ScopedWorkingPicture::current(), 0, 0).blue, 255 - before[0].blue);
    // No revert: undo of an operation that cannot take itself back fails
    // without touching the working picture.
    const P<korvo::gui::IImage> done = ScopedWorkingPicture::current();
    EXPECT_THROW(inverse->undo(), korvo::CError);
    EXPECT_EQ(ScopedWorkingPicture::current().get(), done.get());
}

}
