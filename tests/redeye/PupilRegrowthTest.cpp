// The pupil regrown round a seed, the red of a pupil two to four pixels
// across that shows in a pixel or two: it takes in the glow joined to the
// seed within seedRegrowthReach of it and no farther, however far the red
// round it runs (a reddish iris, red skin), and nothing that is no glow.
#include "redeye/PupilRegrowth.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace imgu;
using namespace redeyetest;

namespace {

constexpr int32_t regrowthPictureSide = 21;
constexpr int32_t seedX = 10;
constexpr int32_t seedY = 10;
constexpr SColour seededGlow{200, 45, 45};

TEST(PupilRegrowth, regrowsASeedWithinItsReachAlone)
{
    // A glow far wider than the reach, on a brown iris, the seed in its
    // middle; one pixel within the reach is no glow.
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(regrowthPictureSide, regrowthPictureSide, brownIris);
    const SPixelPlane plane = planeOf(*picture);
    fillDisk(plane, seedX, seedY, 8, seededGlow);
    plane.setWord(seedX + 1, seedY + 1, wordOf(brownIris));
    korvo::P<CPixelArea> seed = korvo::adopt(new CPixelArea(regrowthPictureSide, regrowthPictureSide));
    seed->addPoint(seedY * regrowthPictureSide + seedX, seedX, seedY);

    const korvo::P<CPixelArea> regrown = regrownSeedPupil(*seed, constPlaneOf(*picture));
    int32_t withinReach = 0;
    for (int32_t y = 0; y < regrowthPictureSide; ++y) {
        for (int32_t x = 0; x < regrowthPictureSide; ++x) {
            const bool isGlow = !(x == seedX + 1 && y == seedY + 1);
            const bool expected = isGlow && std::hypot(x - seedX, y - seedY) <= seedRegrowthReach;
            withinReach += expected ? 1 : 0;
            EXPECT_EQ(regrown->contains(y * regrowthPictureSide + x), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(regrown->getPointCount(), withinReach);
}

}
