// The colour measures of single pixels and the pixel tests built on them.
#include "redeye/ColourMeasures.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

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
    EXPECT_EQ(isRedPupilPixel(pixel, 1.0), c.isRed);
    EXPECT_EQ(isWhitePixel(pixel, 1.0), c.isWhite);
    EXPECT_EQ(isSkinPixel(pixel, 1.0), c.isSkin);

    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    rgbToHsvNormalised(c.red, c.green, c.blue, hue, saturation, value);
    EXPECT_NEAR(hue * 360.0, c.hue, 1e-9);
    EXPECT_NEAR(saturation * 100.0, c.saturation, 1e-9);
    EXPECT_NEAR(value * 100.0, c.value, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourMeasures, testing::ValuesIn(measureCases), caseName<SMeasureCase>);

// A face darkened as a whole (an indoor flash photo, a photo darkened in
// another program) classifies as the original in the light of the darkened
// picture's exposure: each pixel below is the original times the factor.
struct SDarkenedCase {
    const char* name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    double factor;
    bool isRed;
    bool isWhite;
    bool isSkin;
};

void PrintTo(const SDarkenedCase& c, std::ostream* os)
{
    *os << c.name;
}

const SDarkenedCase darkenedCases[] = {
    // The reported miss: the edge of a dim pupil (135, 32, 32 faded to
    // three quarters) darkened to 0.6 fell below the least red.
    {"the edge of a dim pupil darkened to 0.6", 61, 14, 14, 0.6, true, false, false},
    {"a bright pupil darkened to 0.6", 129, 24, 23, 0.6, true, false, false},
    {"tanned skin darkened to 0.6", 90, 66, 51, 0.6, false, false, true},
    {"the white of an eye in shade darkened to 0.6", 60, 58, 56, 0.6, false, true, false},
    {"the white of an eye in shade darkened to 0.5", 50, 48, 47, 0.5, false, true, false},
    // A pale red of skin keeps too much green and blue at any exposure.
    {"lips darkened to 0.6", 111, 57, 57, 0.6, false, false, true},
    {"a dark background darkened to 0.6", 24, 36, 54, 0.6, false, false, false},
};

class DarkenedColourMeasures : public testing::TestWithParam<SDarkenedCase> {};

TEST_P(DarkenedColourMeasures, classifiesThePixelAsTheOriginal)
{
    const SDarkenedCase& c = GetParam();
    const auto original = [&](uint8_t channel) { return static_cast<uint8_t>(roundToInt(channel / c.factor)); };
    const SPixelMeasures before = measurePixel(original(c.red), original(c.green), original(c.blue));
    EXPECT_EQ(isRedPupilPixel(before, 1.0), c.isRed);
    EXPECT_EQ(isWhitePixel(before, 1.0), c.isWhite);
    EXPECT_EQ(isSkinPixel(before, 1.0), c.isSkin);
    const SPixelMeasures darkened = measurePixel(c.red, c.green, c.blue);
    EXPECT_EQ(isRedPupilPixel(darkened, c.factor), c.isRed);
    EXPECT_EQ(isWhitePixel(darkened, c.factor), c.isWhite);
    EXPECT_EQ(isSkinPixel(darkened, c.factor), c.isSkin);
}

INSTANTIATE_TEST_SUITE_P(Table, DarkenedColourMeasures, testing::ValuesIn(darkenedCases), caseName<SDarkenedCase>);

struct SExposureCase {
    const char* name;
    uint8_t brightest; // the value of the brightest 2 % of the picture
    uint8_t rest;
    double exposure;
};

const SExposureCase exposureCases[] = {
    {"a well-lit picture", 250, 120, 1.0},
    {"a picture lit just well", 230, 120, 1.0},
    {"a well-lit picture darkened to 0.6", 150, 72, 150.0 / 230.0},
    {"a dark picture", 92, 40, 0.5},
    {"a black picture", 0, 0, 0.5},
};

// 100 x 100 pixels: the first 200 pixels of the brightest value (a blue
// one: the value is the largest channel), one more of a value between, the
// rest darker.
TEST(PictureExposure, isTheValueOfTheBrightestPixelsAgainstAWellLitPicture)
{
    for (const SExposureCase& c : exposureCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels(100 * 100 * 4, 255);
        for (size_t i = 0; i < 100 * 100; ++i) {
            const uint8_t value = i < 200 ? c.brightest : i == 200 ? uint8_t((c.brightest + c.rest) / 2) : c.rest;
            pixels[i * 4 + blueByte] = value;
            pixels[i * 4 + greenByte] = value / 2;
            pixels[i * 4 + redByte] = value / 3;
        }
        EXPECT_DOUBLE_EQ(exposureOf(planeOf(std::as_const(pixels).data(), 100, 100)), c.exposure);
    }
}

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
