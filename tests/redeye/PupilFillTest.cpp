// The pupil filled from a red area: the pale glow that the area's ring or
// arc goes round is joined within the circle the area traces, while lit skin
// of a lid beyond that circle, of the glow's colour shares, is not; an area
// that traces no circle only has its holes filled.
#include "redeye/PupilFill.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace imgu;
using namespace redeyetest;

namespace {

// A pale glow (a third of its red is red excess, as in lit skin), the
// deeper red of its outer part, the dark iris round it, and lit skin of the
// glow's colour shares.
constexpr SColour paleGlow{225, 150, 135};
constexpr SColour deepRed{150, 40, 40};
constexpr SColour irisRound{50, 38, 30};
constexpr SColour litLid{215, 143, 130};

constexpr int32_t fillPictureSide = 40;
constexpr int32_t fillPupilCentre = 20;
constexpr double paleGlowRadius = 5.5;
constexpr double deepRedRadius = 8.0;

struct SFillCase {
    const char* name;
    // The lid covers the rows above this one (none: 0); the area is the
    // deeper red below it, or the row of it given.
    int32_t lidEdge;
    int32_t onlyRow;
    bool glowJoined;
};

void PrintTo(const SFillCase& c, std::ostream* os)
{
    *os << c.name;
}

const SFillCase fillCases[] = {
    {"a ring round the pale glow", 0, -1, true},
    // The lid's skin lies beside the glow, joined to it through pixels of
    // the same shares, but outside the circle the arc traces.
    {"an arc under a lid lit like the glow", fillPupilCentre - 4, -1, true},
    // A straight edge of deep red traces no circle: the glow beside it is
    // not taken for a pupil's middle.
    {"a straight row of deep red", 0, fillPupilCentre + 7, false},
};

class PupilFill : public testing::TestWithParam<SFillCase> {};

TEST_P(PupilFill, joinsTheGlowInsideTheCircleTheAreaTraces)
{
    const SFillCase& c = GetParam();
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(fillPictureSide, fillPictureSide, irisRound);
    const SPixelPlane plane = planeOf(*picture);
    korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(fillPictureSide, fillPictureSide));
    for (int32_t y = 0; y < fillPictureSide; ++y) {
        for (int32_t x = 0; x < fillPictureSide; ++x) {
            const double distance = std::hypot(x - fillPupilCentre, y - fillPupilCentre);
            if (y < c.lidEdge)
                plane.setWord(x, y, wordOf(litLid));
            else if (distance <= paleGlowRadius)
                plane.setWord(x, y, wordOf(paleGlow));
            else if (distance <= deepRedRadius) {
                plane.setWord(x, y, wordOf(deepRed));
                if (c.onlyRow < 0 || y == c.onlyRow)
                    area->addPoint(y * fillPictureSide + x, x, y);
            }
        }
    }

    const korvo::P<CPixelArea> filled = filledPupil(*area, constPlaneOf(*picture));
    EXPECT_EQ(filled->contains(fillPupilCentre * fillPictureSide + fillPupilCentre), c.glowJoined);
    EXPECT_EQ(filled->getPointCount() > area->getPointCount(), c.glowJoined);
    for (const SAreaPoint& point : filled->getPoints())
        EXPECT_LE(std::hypot(point.x - fillPupilCentre, point.y - fillPupilCentre), deepRedRadius + 0.5)
            << point.x << "," << point.y;
}

INSTANTIATE_TEST_SUITE_P(Areas, PupilFill, testing::ValuesIn(fillCases), caseName<SFillCase>);

}
