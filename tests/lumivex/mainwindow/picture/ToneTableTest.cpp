#include "lumivex/mainwindow/picture/ToneTable.h"

#include "lumivex/image/PictureToolsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using lvx::buildToneTable;
using lvx::computeContrastFactors;
using lvx::SContrastFactors;
using lvx::ToneTable;

TEST(ToneFactors, followTheContrastAndBrightness)
{
    const struct {
        double brightness;
        double contrast;
        double factor;
        double offset;
    } cases[] = {
        {0.0, 0.0, 1.0, 0.0},     {0.4, 0.0, 1.0, 0.4 * 127.5},
        {-1.0, 0.0, 1.0, -127.5}, {0.0, 0.5, 1.0 / 0.5099999904632568, (1.0 - 1.0 / 0.5099999904632568) * 127.5},
        {0.0, -1.0, 0.0, 127.5},  {0.2, -0.5, 0.5, (0.2 * 0.5 - 0.25) * 255 + 127.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "brightness " << c.brightness << ", contrast " << c.contrast);
        const SContrastFactors factors = computeContrastFactors(c.brightness, c.contrast);
        EXPECT_DOUBLE_EQ(factors.factor, c.factor);
        EXPECT_NEAR(factors.offset, c.offset, 1e-9);
    }
}

TEST(ToneTable, mapsEveryChannelValue)
{
    // Neutral factors with gamma 1: the ends stay, the middle stays within
    // one step (the power may fall a hair short of a whole value).
    const ToneTable neutral = buildToneTable({1.0, 0.0}, 1.0);
    EXPECT_EQ(neutral[0], 0);
    EXPECT_EQ(neutral[255], 255);
    for (int i = 0; i < 256; ++i)
        EXPECT_LE(std::abs(neutral[static_cast<size_t>(i)] - i), 1) << i;

    // Contrast -1: every value maps to the offset.
    const ToneTable flat = buildToneTable(computeContrastFactors(0.0, -1.0), 1.0);
    for (const uint8_t entry : flat)
        EXPECT_EQ(entry, 127);

    // Brightness lifts and clamps at 255; values below 0 clamp at 0.
    const ToneTable bright = buildToneTable({1.0, 100.0}, 1.0);
    EXPECT_EQ(bright[0], 100);
    EXPECT_EQ(bright[200], 255);
    const ToneTable dark = buildToneTable({1.0, -100.7}, 2.0);
    EXPECT_EQ(dark[50], 0);
    // 150 - 100.7 = 49.3 is cut toward zero to 49 before the gamma: 111
    // (49.3 would give 112).
    EXPECT_EQ(dark[150], 111);

    // Gamma alone changes the picture: 255 x (v / 255) ^ (1 / 2).
    const ToneTable gamma = buildToneTable({1.0, 0.0}, 2.0);
    EXPECT_EQ(gamma[0], 0);
    EXPECT_EQ(gamma[64], static_cast<uint8_t>(std::pow(64 / 255.0, 0.5) * 255));
    EXPECT_EQ(gamma[64], 127);
    EXPECT_EQ(gamma[255], 255);
}

TEST(ToneTable, appliesToColoursAndKeepsAlpha)
{
    ToneTable table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(255 - i);
    const auto source = picturetest::makeImage(3, 2, 8, [](int32_t x, int32_t y) {
        return picturetest::SPixel{static_cast<uint8_t>(x), static_cast<uint8_t>(10 + y), 200,
                                   static_cast<uint8_t>(7 + x)};
    });
    // A target read bottom-up has a negative stride of its own.
    const auto target = picturetest::makeImage(3, 2, 8, [](int32_t, int32_t) { return picturetest::SPixel{}; });
    target->flipVertical();
    lvx::applyToneTable(table, *source, *target);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            const picturetest::SPixel want{static_cast<uint8_t>(255 - x), static_cast<uint8_t>(245 - y), 55,
                                           static_cast<uint8_t>(7 + x)};
            EXPECT_EQ(picturetest::pixelAt(*target, x, y), want) << x << "," << y;
        }
    }
}

}
