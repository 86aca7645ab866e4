/*
 * Checks the clamping of colour values to bytes and the factor and offset derived from brightness
 * and contrast, each against a table of worked cases.
 */
#include "lumivex/image/ColorTune.h"

#include <gtest/gtest.h>

namespace {

// Fractions are cut, not rounded: 254.99 gives 254.
TEST(ClampToByte, clampsAndTruncatesTowardZero)
{
    const struct {
        double x;
        int expected;
    } cases[] = {
        {-0.5, 0}, {-1000, 0}, {0, 0}, {0.99, 0}, {127.5, 127}, {254.99, 254}, {255, 255}, {255.5, 255}, {1e9, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(lvx::clampToByte(c.x), c.expected);
    }
}

TEST(ComputeContrastFactors, followsBrightnessAndContrast)
{
    const struct {
        double brightness;
        double contrast;
        double factor;
        double offset;
    } cases[] = {
        {0, 0, 1, 0},
        {0, 0.5, 1.9607843, -122.5},
        {0, -1, 0, 127.5},
        {0, -0.5, 0.5, 63.75},
        {1, 0, 1, 127.5},
        {-1, 0, 1, -127.5},
        // 1.01 is held in single precision.
        {0, 1, 1.0 / (static_cast<double>(1.01f) - 1.0), (-0.5 / (static_cast<double>(1.01f) - 1.0)) * 255 + 127.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brightness << ", " << c.contrast);
        const lvx::SContrastFactors factors = lvx::computeContrastFactors(c.brightness, c.contrast);
        EXPECT_NEAR(factors.factor, c.factor, 1e-6);
        EXPECT_NEAR(factors.offset, c.offset, 1e-4);
    }
    EXPECT_NEAR(lvx::computeContrastFactors(0, 1).factor, 100.0001, 1e-3);
}

}
