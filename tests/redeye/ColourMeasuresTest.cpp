// The colour measures of single pixels and the pixel tests built on them.
#include "redeye/ColourMeasures.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace imgu;
using redeyetest::caseName;

namespace {

struct SMeasureCase {
    const char* name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t redShare;
    uint8_t greenShare;
    uint8_t blueShare;
    double hue;
    double saturation;
    double value;
    bool isRed;
    bool isWhite;
    bool isSkin;
};

void PrintTo(const SMeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Hues are turned so that red lies at 180: green at 300, blue at 60.
const SMeasureCase measureCases[] = {
    {"pure red", 255, 0, 0, 100, 0, 0, 180.0, 100.0, 100.0, true, false, false},
    {"grey", 128, 128, 128, 33, 33, 33, 180.0, 0.0, 100.0 * 128 / 255, false, true, false},
    {"black", 0, 0, 0, 0, 0, 0, 180.0, 0.0, 0.0, false, false, false},
    {"dark grey below the white values", 70, 70, 70, 33, 33, 33, 180.0, 0.0, 100.0 * 70 / 255, false, false, false},
    {"pure green", 0, 255, 0, 0, 100, 0, 300.0, 100.0, 100.0, false, false, false},
    {"pure blue", 0, 0, 255, 0, 0, 100, 60.0, 100.0, 100.0, false, false, false},
    {"yellow, red tested first", 255, 255, 0, 50, 50, 0, 240.0, 100.0, 100.0, false, false, false},
    {"magenta", 255, 0, 255, 50, 0, 50, 120.0, 100.0, 100.0, false, false, false},
    {"skin", 220, 170, 140, 42, 32, 26, 202.5, 100.0 * 80 / 220, 100.0 * 220 / 255, false, false, true},
    {"pupil", 200, 30, 30, 77, 12, 12, 180.0, 85.0, 100.0 * 200 / 255, true, false, false},
    // 1/3 of 100 rounds down, 2/3 up.
    {"shares round half up", 2, 1, 0, 67, 33, 0, 210.0, 100.0, 100.0 * 2 / 255, false, false, false},
    // d = 52 - 26 = 26, q = 676 / 52 = 13: red only because V > 30 (and a
    // skin colour as well).
    {"red with q 13 and V above 30", 120, 60, 50, 52, 26, 22, 188.57142857142858, 100.0 * 70 / 120,
     100.0 * 120 / 255, true, false, true},
    // The same shares at V = 27.8 %: q = 13 needs V > 30.
    {"red with q 13 and V below 30", 71, 35, 30, 52, 26, 22, 187.31707317073170, 100.0 * 41 / 71, 100.0 * 71 / 255,
     false, false, false},
    {"pale skin that is white too", 200, 170, 150, 38, 33, 29, 204.0, 25.0, 100.0 * 200 / 255, false, true, true},
    // Hue 210 lies past the skin hues.
    {"warm white", 200, 170, 140, 39, 33, 27, 210.0, 30.0, 100.0 * 200 / 255, false, true, false},
};

class ColourMeasures : public testing::TestWithParam<SMeasureCase> {};

TEST_P(ColourMeasures, measuresAndClassifiesThePixel)
{
    const SMeasureCase& c = GetParam();
    const SPixelMeasures pixel = measurePixel(c.red, c.green, c.blue);
    EXPECT_EQ(pixel.redShare, c.redShare);
    EXPECT_EQ(pixel.greenShare, c.greenShare);
    EXPECT_EQ(pixel.blueShare, c.blueShare);
    EXPECT_NEAR(pixel.hue, c.hue, 1e-9);
    EXPECT_NEAR(pixel.saturation, c.saturation, 1e-9);
    EXPECT_NEAR(pixel.value, c.value, 1e-9);
    EXPECT_EQ(isRedPupilPixel(pixel), c.isRed);
    EXPECT_EQ(isWhitePixel(pixel), c.isWhite);
    EXPECT_EQ(isSkinPixel(pixel), c.isSkin);

    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    rgbToHsvNormalised(c.red, c.green, c.blue, hue, saturation, value);
    EXPECT_NEAR(hue * 360.0, c.hue, 1e-9);
    EXPECT_NEAR(saturation * 100.0, c.saturation, 1e-9);
    EXPECT_NEAR(value * 100.0, c.value, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourMeasures, testing::ValuesIn(measureCases), caseName<SMeasureCase>);

TEST(RoundToInt, roundsHalfUpAndSaturates)
{
    EXPECT_EQ(roundToInt(2.5), 3);
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(0.49999999), 0);
    EXPECT_EQ(roundToInt(-0.5), 0);
    EXPECT_EQ(roundToInt(-0.50000001), -1);
    EXPECT_EQ(roundToInt(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}

}
