// The pupil trimmed from a red area: the reddish iris joined round a
// pupil's deep glow is cut off, a glow falling off to its soft edge is kept
// whole, and a deep red joined to the pupil through a shallow one is not
// kept.
#include "redeye/PupilTrim.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

using namespace imgu;
using namespace redeyetest;

namespace {

constexpr int32_t trimPictureSide = 40;
// The pupil at (12, 20), the area round it reaching 9 pixels from its
// centre, and a second deep red disk at (31, 20), joined to the area by a
// row of shallow red along row 20.
constexpr int32_t pupilCentreX = 12;
constexpr int32_t pupilCentreY = 20;
constexpr double pupilRadius = 5.0;
constexpr double areaRadius = 9.0;
constexpr int32_t secondDiskCentreX = 31;
constexpr double secondDiskRadius = 3.0;
constexpr SColour secondDiskRed{205, 40, 40};
constexpr SColour bridgeRed{120, 70, 60};

struct STrimCase {
    const char* name;
    // The colour of the area's points within areaRadius of the pupil's
    // centre, at the distance from it.
    SColour (*colourAt)(double distance);
    // Whether the point 7 pixels right of the pupil's centre, past its
    // radius, is kept; the points within the radius always are.
    bool keepsPastThePupil;
};

void PrintTo(const STrimCase& c, std::ostream* os)
{
    *os << c.name;
}

const STrimCase trimCases[] = {
    // A red excess of 80 round a glow of 170: less than half of it.
    {"a pupil joined to a reddish iris",
     [](double distance) {
         return distance <= pupilRadius ? SColour{210, 40, 40} : SColour{140, 60, 50};
     },
     false},
    // The glow's red excess falls from 170 to 100 at the area's edge.
    {"a glow falling off to its soft edge",
     [](double distance) {
         return SColour{static_cast<uint8_t>(std::lround(210.0 - 70.0 * distance / areaRadius)), 40, 40};
     },
     true},
};

class PupilTrim : public testing::TestWithParam<STrimCase> {};

TEST_P(PupilTrim, keepsTheDeepRedJoinedToTheDeepest)
{
    const STrimCase& c = GetParam();
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(trimPictureSide, trimPictureSide, brownIris);
    const SPixelPlane plane = planeOf(*picture);
    korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(trimPictureSide, trimPictureSide));
    const auto add = [&](int32_t x, int32_t y, SColour colour) {
        plane.setWord(x, y, wordOf(colour));
        area->addPoint(y * trimPictureSide + x, x, y);
    };
    for (int32_t y = 0; y < trimPictureSide; ++y) {
        for (int32_t x = 0; x < trimPictureSide; ++x) {
            const double distance = std::hypot(x - pupilCentreX, y - pupilCentreY);
            if (distance <= areaRadius)
                add(x, y, c.colourAt(distance));
            else if (std::hypot(x - secondDiskCentreX, y - pupilCentreY) <= secondDiskRadius)
                add(x, y, secondDiskRed);
            else if (y == pupilCentreY && x > pupilCentreX && x < secondDiskCentreX)
                add(x, y, bridgeRed);
        }
    }

    const korvo::P<CPixelArea> trimmed = trimmedPupil(*area, constPlaneOf(*picture));
    for (const SAreaPoint& point : area->getPoints()) {
        if (std::hypot(point.x - pupilCentreX, point.y - pupilCentreY) <= pupilRadius) {
            EXPECT_TRUE(trimmed->contains(point.index)) << point.x << "," << point.y;
        }
    }
    EXPECT_EQ(trimmed->contains(pupilCentreY * trimPictureSide + pupilCentreX + 7), c.keepsPastThePupil);
    // Neither the shallow bridge nor the deep red beyond it.
    EXPECT_FALSE(trimmed->contains(pupilCentreY * trimPictureSide + secondDiskCentreX - 5));
    EXPECT_FALSE(trimmed->contains(pupilCentreY * trimPictureSide + secondDiskCentreX));
    for (const SAreaPoint& point : trimmed->getPoints())
        EXPECT_TRUE(area->contains(point.index)) << point.x << "," << point.y;
}

INSTANTIATE_TEST_SUITE_P(Areas, PupilTrim, testing::ValuesIn(trimCases), caseName<STrimCase>);

}
