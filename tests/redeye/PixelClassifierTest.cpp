// The classification of a scan rectangle: the three output buffers, the skin
// box and the progress steps.
#include "redeye/CPixelClassifier.h"

#include "RedEyeTestSupport.h"
#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// A packed rectangle of pixels and the classifier's zeroed outputs.
struct SRectangle {
    SRectangle(int32_t rectWidth, int32_t rectHeight, SColour fill)
        : width(rectWidth)
        , height(rectHeight)
        , pixels(size_t(rectWidth) * rectHeight * 4)
        , skinMask(pixels.size())
        , whiteMask(pixels.size())
        , classImage(pixels.size())
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                paint(x, y, fill);
        }
    }

    void paint(int32_t x, int32_t y, SColour colour)
    {
        planeOf(pixels.data(), width, height).setWord(x, y, wordOf(colour));
    }

    SSkinBox classify(IProgressReactor* reactor = nullptr, double exposure = 1.0)
    {
        const korvo::P<CPixelClassifier> classifier = korvo::adopt(new CPixelClassifier(
            pixels.data(), skinMask.data(), whiteMask.data(), classImage.data(), width, height, exposure));
        return classifier->classify(reactor);
    }

    static uint32_t wordAt(const std::vector<uint8_t>& buffer, int32_t index)
    {
        return planeOf(buffer.data(), int32_t(buffer.size() / 4), 1).word(index, 0);
    }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> skinMask;
    std::vector<uint8_t> whiteMask;
    std::vector<uint8_t> classImage;
};

TEST(PixelClassifier, writesTheMasksAndTheClassOfEachPixel)
{
    SRectangle rectangle(6, 1, background);
    rectangle.paint(0, 0, pupil);
    rectangle.paint(1, 0, sclera);
    rectangle.paint(2, 0, skin);
    rectangle.paint(3, 0, {200, 170, 150}); // skin that passes the white test too
    rectangle.paint(4, 0, {120, 60, 50}); // red and skin: skin wins
    rectangle.classify();

    struct SExpected {
        uint32_t classWord;
        uint32_t whiteWord;
        uint32_t skinWord;
    };
    const SExpected expected[] = {
        {0xFFFF0000u, 0, 0},           {0xFF0000FFu, 0xFF0000FFu, 0},
        {0xFF00FF00u, 0, 0xFF00FF00u}, {0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u},
        {0xFF00FF00u, 0, 0xFF00FF00u}, {0xFF000000u, 0, 0},
    };
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SRectangle::wordAt(rectangle.classImage, i), expected[i].classWord);
        EXPECT_EQ(SRectangle::wordAt(rectangle.whiteMask, i), expected[i].whiteWord);
        EXPECT_EQ(SRectangle::wordAt(rectangle.skinMask, i), expected[i].skinWord);
    }
}

// A face darkened to 0.6 classifies as the original in the light of its
// picture's exposure: a dim pupil's edge, the white of an eye in shade and
// tanned skin, each darkened, and the background.
TEST(PixelClassifier, classifiesADarkenedFaceAsTheOriginalAtItsExposure)
{
    SRectangle rectangle(4, 1, background);
    rectangle.paint(0, 0, {61, 14, 14});
    rectangle.paint(1, 0, {60, 58, 56});
    rectangle.paint(2, 0, {90, 66, 51});
    rectangle.classify(nullptr, 0.6);

    const uint32_t classWords[] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFF000000u};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SRectangle::wordAt(rectangle.classImage, i), classWords[i]);
    }
}

// The remover reuses its buffers from one scan to the next without clearing
// them: what a buffer held before must not show through.
TEST(PixelClassifier, writesEveryByteOfItsOutputsWhateverTheyHeld)
{
    for (const uint8_t held : {uint8_t{0x00}, uint8_t{0xA5}, uint8_t{0xFF}}) {
        SCOPED_TRACE(int(held));
        SRectangle rectangle(4, 1, background);
        rectangle.paint(0, 0, pupil);
        rectangle.paint(1, 0, sclera);
        rectangle.paint(2, 0, skin);
        for (std::vector<uint8_t>* output : {&rectangle.skinMask, &rectangle.whiteMask, &rectangle.classImage})
            std::fill(output->begin(), output->end(), held);
        rectangle.classify();

        const uint32_t classWords[] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFF000000u};
        const uint32_t whiteWords[] = {0, 0xFF0000FFu, 0, 0};
        const uint32_t skinWords[] = {0, 0, 0xFF00FF00u, 0};
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(SRectangle::wordAt(rectangle.classImage, i), classWords[i]);
            EXPECT_EQ(SRectangle::wordAt(rectangle.whiteMask, i), whiteWords[i]);
            EXPECT_EQ(SRectangle::wordAt(rectangle.skinMask, i), skinWords[i]);
        }
    }
}

TEST(PixelClassifier, answersTheSkinBoxFromTheFirstToTheLastSkinPixel)
{
    SRectangle rectangle(20, 10, background);
    rectangle.paint(3, 7, skin);
    rectangle.paint(12, 2, skin);
    rectangle.paint(5, 4, skin);
    const SSkinBox box = rectangle.classify();
    EXPECT_FALSE(box.isEmpty);
    EXPECT_EQ(box.x, 3);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.width, 9);
    EXPECT_EQ(box.height, 5);
}

// Regression: without skin the start values were subtracted into a box
// (an overflow) instead of an empty one.
TEST(PixelClassifier, answersAnEmptySkinBoxWithoutSkin)
{
    SRectangle rectangle(20, 10, background);
    rectangle.paint(4, 4, pupil);
    rectangle.paint(5, 4, sclera);
    const SSkinBox box = rectangle.classify();
    EXPECT_TRUE(box.isEmpty);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

TEST(PixelClassifier, stepsAtEveryThousandthPixelFromTheFirst)
{
    SRectangle rectangle(50, 50, background);
    const korvo::P<CCountingReactor> reactor = korvo::adopt(new CCountingReactor);
    rectangle.classify(reactor.get());
    EXPECT_EQ(reactor->steps, 3);
    EXPECT_EQ(reactor->questions, 3);
}

TEST(PixelClassifier, stopsWhenTheReactorAborts)
{
    SRectangle rectangle(50, 50, skin);
    const korvo::P<CCountingReactor> reactor = korvo::adopt(new CCountingReactor(2));
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { rectangle.classify(reactor.get()); }),
              "CPixelClassifier::classify - abort by User");
    EXPECT_EQ(reactor->steps, 2);
    // Pixels 0 to 1000 were classified, the rest not.
    EXPECT_EQ(SRectangle::wordAt(rectangle.classImage, 1000), 0xFF00FF00u);
    EXPECT_EQ(SRectangle::wordAt(rectangle.classImage, 1001), 0u);
}

}
