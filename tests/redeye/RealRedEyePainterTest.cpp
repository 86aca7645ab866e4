// The painter of red pupils with real flash red eyes' looks: what the judge
// and the tests take for a real red eye must show the looks it promises,
// each eye its own and the same in every run.
#include "RealRedEyePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using realredeye::drawRealEyeLook;
using realredeye::paintRealRedEye;
using realredeye::SRealEyeLook;

constexpr int32_t painterCanvasSide = 120;
constexpr double eyeMiddle = 60.0;

// A canvas of skin-like grey with an eye painted in its middle.
struct SPainterCanvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t{painterCanvasSide} * painterCanvasSide * 4, 150);

    imgu::SPixelPlane plane() { return imgu::planeOf(pixels.data(), painterCanvasSide, painterCanvasSide); }
    const uint8_t* pixel(int32_t x, int32_t y) const { return &pixels[(size_t(y) * painterCanvasSide + x) * 4]; }
    double red(int32_t x, int32_t y) const { return pixel(x, y)[imgu::redByte]; }
    double excess(int32_t x, int32_t y) const
    {
        const uint8_t* at = pixel(x, y);
        return double(at[imgu::redByte]) - std::max(at[imgu::greenByte], at[imgu::blueByte]);
    }
};

SPainterCanvas paintedCanvas(double radius, const SRealEyeLook& look)
{
    SPainterCanvas canvas;
    paintRealRedEye(canvas.plane(), eyeMiddle, eyeMiddle, radius, look);
    return canvas;
}

// Whether a catch light lies within a pixel of the point.
bool nearACatchLight(const SRealEyeLook& look, double radius, double x, double y)
{
    for (int32_t i = 0; i < look.catchLightCount; ++i) {
        const realredeye::SCatchLight& light = look.catchLights[static_cast<size_t>(i)];
        const double lightX = eyeMiddle + light.distance * radius * std::cos(light.angle);
        const double lightY = eyeMiddle + light.distance * radius * std::sin(light.angle);
        if (std::hypot(x - lightX, y - lightY) <= std::max(0.5, light.radius * radius) + 1.0)
            return true;
    }
    return false;
}

// Whether a lid or its lashes cover the point or lie within two pixels of
// it.
bool nearALid(const SRealEyeLook& look, double radius, double x, double y)
{
    const double bow = 0.5 * (x - eyeMiddle) * (x - eyeMiddle) / realredeye::paintedEyeRadius(radius, look);
    const double margin = 2.0 + 0.12 * radius;
    return y < eyeMiddle - look.upperLid * radius + bow + margin
        || (look.lowerLidShown && y > eyeMiddle + look.lowerLid * radius - bow - margin);
}

enum class EMeasure { red, excess };

// The median red or red excess of the pixels between the distances from the
// eyeMiddle (in pupil radii) away from the lids and the catch lights.
double medianOf(EMeasure measure, const SPainterCanvas& canvas, const SRealEyeLook& look, double radius, double from,
                double to)
{
    std::vector<double> values;
    for (int32_t y = 0; y < painterCanvasSide; ++y) {
        for (int32_t x = 0; x < painterCanvasSide; ++x) {
            const double distance = std::hypot(x - eyeMiddle, y - eyeMiddle) / radius;
            if (distance >= from && distance < to && !nearALid(look, radius, x, y)
                && !nearACatchLight(look, radius, x, y))
                values.push_back(measure == EMeasure::red ? canvas.red(x, y) : canvas.excess(x, y));
        }
    }
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct SPaintedEyeRow {
    const char* name;
    uint64_t seed;
    double radius;
};

class RealRedEyePainterLooks : public testing::TestWithParam<SPaintedEyeRow> {};

TEST_P(RealRedEyePainterLooks, showsAFlashRedEye)
{
    const SPaintedEyeRow& row = GetParam();
    const SRealEyeLook look = drawRealEyeLook(row.seed);
    const SPainterCanvas canvas = paintedCanvas(row.radius, look);
    const double irisRadius = realredeye::paintedEyeRadius(row.radius, look);
    double deepest = -1.0;
    for (int32_t y = 0; y < painterCanvasSide; ++y) {
        for (int32_t x = 0; x < painterCanvasSide; ++x) {
            const double distance = std::hypot(x - eyeMiddle, y - eyeMiddle);
            if (distance > irisRadius + 1.0) {
                EXPECT_EQ(canvas.red(x, y), 150.0) << "changed outside the eye at (" << x << "," << y << ")";
                continue;
            }
            if (distance <= 0.8 * row.radius && !nearACatchLight(look, row.radius, x, y))
                deepest = std::max(deepest, canvas.excess(x, y) / canvas.red(x, y));
        }
    }
    // The retina's red: its excess is 0.4 to 0.9 of it (rounded to bytes).
    EXPECT_GE(deepest, 0.4 - 0.02);
    EXPECT_LE(deepest, 0.9 + 0.02);
    // Brightest in the middle, falling off towards the edge.
    const double middle = medianOf(EMeasure::red, canvas, look, row.radius, 0.0, 0.35);
    EXPECT_GT(middle, medianOf(EMeasure::red, canvas, look, row.radius, 0.7, 0.95));
    // The iris is lit red by the flash, yet darker than the glow's middle.
    EXPECT_GT(medianOf(EMeasure::excess, canvas, look, row.radius, 1.3, 1.6), 0.0);
    EXPECT_LT(medianOf(EMeasure::red, canvas, look, row.radius, 1.3, 1.6), middle);
    // The upper lid covers the pupil's top: no glow just above its edge.
    const auto lidRow = static_cast<int32_t>(std::floor(eyeMiddle - look.upperLid * row.radius - 1.0));
    EXPECT_LT(canvas.excess(static_cast<int32_t>(eyeMiddle), lidRow), 0.5 * deepest * look.peakRed);
}

TEST_P(RealRedEyePainterLooks, paintsTheSameEyeFromTheSameSeed)
{
    const SPaintedEyeRow& row = GetParam();
    EXPECT_EQ(paintedCanvas(row.radius, drawRealEyeLook(row.seed)).pixels,
              paintedCanvas(row.radius, drawRealEyeLook(row.seed)).pixels);
    EXPECT_NE(paintedCanvas(row.radius, drawRealEyeLook(row.seed)).pixels,
              paintedCanvas(row.radius, drawRealEyeLook(row.seed + 1)).pixels);
}

const SPaintedEyeRow paintedEyeRows[] = {
    {"small", 11, 3.0}, {"middle", 12, 6.0}, {"large", 13, 12.0}, {"closeUp", 14, 22.0}, {"otherLarge", 15, 14.0},
};

INSTANTIATE_TEST_SUITE_P(Eyes, RealRedEyePainterLooks, testing::ValuesIn(paintedEyeRows),
                         [](const testing::TestParamInfo<SPaintedEyeRow>& row) { return row.param.name; });

// Catch lights larger than a pixel: each one not under a lid shines white.
const SPaintedEyeRow largeEyeRows[] = {
    {"large", 13, 12.0}, {"closeUp", 14, 22.0}, {"otherLarge", 15, 14.0}, {"threeLights", 21, 16.0}};

TEST(RealRedEyePainterCatchLights, shineInALargePupil)
{
    for (const SPaintedEyeRow& row : largeEyeRows) {
        SCOPED_TRACE(row.name);
        const SRealEyeLook look = drawRealEyeLook(row.seed);
        const SPainterCanvas canvas = paintedCanvas(row.radius, look);
        int32_t open = 0;
        int32_t shining = 0;
        for (int32_t i = 0; i < look.catchLightCount; ++i) {
            const realredeye::SCatchLight& light = look.catchLights[static_cast<size_t>(i)];
            const auto x =
                static_cast<int32_t>(std::lround(eyeMiddle + light.distance * row.radius * std::cos(light.angle)));
            const auto y =
                static_cast<int32_t>(std::lround(eyeMiddle + light.distance * row.radius * std::sin(light.angle)));
            if (nearALid(look, row.radius, x, y))
                continue;
            ++open;
            shining += canvas.excess(x, y) < 30.0 && canvas.red(x, y) > 180.0 ? 1 : 0;
        }
        EXPECT_EQ(shining, open);
    }
}

TEST(RealRedEyePainterDraws, varyTheLooksWithinTheirRanges)
{
    double leastDepth = 1.0;
    double mostDepth = 0.0;
    int32_t lowerLids = 0;
    std::vector<int32_t> catchLightCounts(4, 0);
    for (uint64_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SRealEyeLook look = drawRealEyeLook(seed);
        leastDepth = std::min(leastDepth, look.depth);
        mostDepth = std::max(mostDepth, look.depth);
        lowerLids += look.lowerLidShown ? 1 : 0;
        ASSERT_GE(look.catchLightCount, 1);
        ASSERT_LE(look.catchLightCount, 3);
        ++catchLightCounts[static_cast<size_t>(look.catchLightCount)];
        EXPECT_GE(look.shadowCount, 1);
        EXPECT_LE(look.shadowCount, 2);
    }
    EXPECT_LT(leastDepth, 0.45);
    EXPECT_GT(mostDepth, 0.85);
    EXPECT_GT(lowerLids, 0);
    EXPECT_LT(lowerLids, 200);
    for (int32_t count = 1; count <= 3; ++count)
        EXPECT_GT(catchLightCounts[static_cast<size_t>(count)], 0) << count << " catch lights";
}

}
