// The correction of a circle: the weights, the covered rows and columns, and
// that the correction in place, the redo stream and the undo stream agree.
#include "redeye/CircleCorrection.h"
#include "redeye/CImageModifier.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

uint32_t wordOfChannels(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

TEST(CircleCorrectionWeights, movesRedAndBlueTowardsGreenByTheSquareOfTheDistance)
{
    const CCircleCorrection correction(10.0, 10.0, 4.0, nullptr, 0, 0, 30, 30);
    const uint32_t word = wordOfChannels(0x80, 200, 100, 0);
    // t = 0.5, w = 0.25: R' = floor(0.75 * -100 + 200.5), B' = floor(0.75 * 100 + 0.5).
    EXPECT_EQ(correction.correct(word, 12, 10), wordOfChannels(0x80, 125, 100, 75));
    // The centre takes the green value, the rim and beyond stay.
    EXPECT_EQ(correction.correct(word, 10, 10), wordOfChannels(0x80, 100, 100, 100));
    EXPECT_EQ(correction.correct(word, 14, 10), word);
    EXPECT_EQ(correction.correct(word, 13, 13), word);
}

TEST(CircleCorrectionWeights, weightsThePointsOfTheEyeAreaByTheCube)
{
    // The eye's area lies in a scan rectangle at (200, 150) of 20 x 20 and
    // has the points (10, 10) to (12, 10), the picture pixels (210, 160) to
    // (212, 160).
    const korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(20, 20));
    for (int32_t x = 10; x <= 12; ++x)
        area->addPoint(10 * 20 + x, x, 10);
    area->computeGeometry();
    const CCircleCorrection correction(212.0, 160.0, 4.0, area.get(), 200, 150, 400, 300);
    const uint32_t word = wordOfChannels(255, 200, 100, 0);
    // t = 0.5: t^3 = 0.125 gives R' = floor(0.875 * -100 + 200.5) = 113 and
    // B' = floor(87.5 + 0.5) = 88; t^2 gives 125 and 75.
    EXPECT_EQ(correction.correct(word, 210, 160), wordOfChannels(255, 113, 100, 88));
    EXPECT_EQ(correction.correct(word, 212, 158), wordOfChannels(255, 125, 100, 75));
    // Inside the circle but farther than two pixels from every point of the
    // area: the iris round a pupil stays.
    EXPECT_EQ(correction.correct(word, 213, 163), word);
    EXPECT_EQ(correction.correct(word, 215, 161), word);

    // Pixels of the area's soft edge outside the scan rectangle get the
    // square.
    const korvo::P<CPixelArea> cornerArea = korvo::adopt(new CPixelArea(20, 20));
    cornerArea->addPoint(1 * 20 + 0, 0, 1);
    cornerArea->computeGeometry();
    const CCircleCorrection atCorner(200.0, 151.0, 4.0, cornerArea.get(), 200, 150, 400, 300);
    EXPECT_EQ(atCorner.correct(word, 198, 151), wordOfChannels(255, 125, 100, 75));
}

TEST(CircleCorrectionSpans, coversTheRoundedRowsAndColumnsClampedToThePicture)
{
    // The circle of radius 0.4 around (10.2, 10.2).
    const CCircleCorrection small(10.2, 10.2, 0.4, nullptr, 0, 0, 20, 20);
    EXPECT_EQ(small.getBox().x0, 10);
    EXPECT_EQ(small.getBox().x1, 11);
    EXPECT_EQ(small.getBox().y0, 10);
    EXPECT_EQ(small.getBox().y1, 11);
    EXPECT_EQ(small.getRowSpan(10).xStart, 10);
    EXPECT_EQ(small.getRowSpan(10).count, 2);
    EXPECT_EQ(small.getRowSpan(11).count, 0); // round(0.8) = 1 > 0.4

    // Over the left and top edges.
    const CCircleCorrection edge(1.2, 0.5, 3.0, nullptr, 0, 0, 20, 10);
    EXPECT_EQ(edge.getBox().x0, 0);
    EXPECT_EQ(edge.getBox().y0, 0);
    EXPECT_EQ(edge.getBox().y1, 4);
    EXPECT_EQ(edge.getRowSpan(0).xStart, 0);
    EXPECT_EQ(edge.getRowSpan(0).count, 5); // round(-1.63) .. round(4.03)
    EXPECT_EQ(edge.getRowSpan(4).count, 0); // round(3.5) = 4 > 3

    // A picture without pixels has no rows.
    const CCircleCorrection empty(1.0, 1.0, 3.0, nullptr, 0, 0, 0, 0);
    EXPECT_LT(empty.getBox().y1, empty.getBox().y0);
}

// Regression: a radius of 0 divided 0 by 0 into the weight.
TEST(CircleCorrectionWeights, correctsNothingWithoutAPositiveRadius)
{
    const uint32_t word = wordOfChannels(255, 200, 100, 0);
    for (const double radius : {0.0, -1.0, std::nan("")}) {
        const CCircleCorrection correction(10.0, 10.0, radius, nullptr, 0, 0, 30, 30);
        EXPECT_EQ(correction.correct(word, 10, 10), word) << radius;
    }
}

// A picture of pseudo-random pixels.
korvo::P<korvo::gui::IRGBAImage> noisePicture(int32_t width, int32_t height, uint32_t seed)
{
    korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(width, height);
    std::mt19937 random(seed);
    const SPixelPlane plane = planeOf(*picture);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            plane.setWord(x, y, static_cast<uint32_t>(random()));
    }
    return picture;
}

struct SCircle {
    double centreX;
    double centreY;
    double radius;
};

// Regression: the correction in place used a truncated box and the exact
// distance, the undo stream the rounded row spans, so pixels were corrected
// that undo could not give back.
TEST(CircleCorrectionStreams, undoGivesBackEveryByteOfAnyCorrection)
{
    ScopedRedEyeServices services;
    const korvo::P<korvo::gui::IRGBAImage> original = noisePicture(23, 17, 7);
    std::vector<SCircle> circles = {
        {10.5, 8.5, 0.5},  {10.5, 8.0, 0.6}, {0.0, 0.0, 5.0}, {22.9, 16.9, 3.3}, {-2.0, 5.0, 4.0},
        {11.0, 8.0, 30.0}, {5.2, 5.2, 0.4},  {7.0, 7.0, 0.0}, {7.0, 7.0, -2.0},  {30.0, 30.0, 2.0},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-3.0, 26.0);
    std::uniform_real_distribution<double> radius(0.0, 9.0);
    for (int i = 0; i < 300; ++i)
        circles.push_back({coordinate(random), coordinate(random), radius(random)});

    const std::vector<uint8_t> originalBytes = bytesOf(*original);
    const korvo::CRect wholePicture{0, 0, 23, 17};
    for (const SCircle& circle : circles) {
        SCOPED_TRACE(testing::Message() << circle.centreX << ", " << circle.centreY << ", r " << circle.radius);
        CImageModifier::correctRedEye(constPlaneOf(*original), wholePicture, nullptr, 0, 0,
                                      services.uri("redo").get(), services.uri("undo").get(), circle.centreX,
                                      circle.centreY, circle.radius);
        ASSERT_EQ(bytesOf(*original), originalBytes);

        const korvo::P<korvo::gui::IRGBAImage> corrected =
            korvo::gui::newRGBAImageFrom(*original, *imagetest::workingFormat());
        CImageModifier::correctCircle(planeOf(*corrected), wholePicture, nullptr, 0, 0, circle.centreX,
                                      circle.centreY, circle.radius);
        const korvo::P<korvo::gui::IRGBAImage> redone =
            korvo::gui::newRGBAImageFrom(*original, *imagetest::workingFormat());
        CImageModifier::handleUndoRedo(planeOf(*redone), services.uri("redo").get());
        EXPECT_EQ(bytesOf(*redone), bytesOf(*corrected));

        CImageModifier::handleUndoRedo(planeOf(*corrected), services.uri("undo").get());
        EXPECT_EQ(bytesOf(*corrected), originalBytes);
    }
}

}
