// The red a re-saved JPEG smears round a red area: a pixel beside the area
// is joined when it has the dark iris's light beyond it and more red than
// that, and left out when it is lit like the pupil, no redder than the iris,
// or no darker spot lies beyond it.
#include "redeye/RedSmear.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace imgu;
using namespace redeyetest;

namespace {

constexpr SColour smearedPupilGlow{170, 40, 40};
constexpr SColour darkIris{40, 30, 25};

struct SSmearCase {
    const char* name;
    SColour edge; // beside the glow, on both sides of its row
    SColour beyond; // past the edge
    bool joined;
};

void PrintTo(const SSmearCase& c, std::ostream* os)
{
    *os << c.name;
}

const SSmearCase smearCases[] = {
    {"the glow's red on the iris's light", {62, 4, 4}, darkIris, true},
    {"lit like the glow", {150, 60, 58}, darkIris, false},
    {"no redder than the iris beyond", {44, 34, 28}, darkIris, false},
    {"skin beyond, lighter than the glow", {62, 4, 4}, {230, 190, 170}, false},
};

class RedSmear : public testing::TestWithParam<SSmearCase> {};

// A row of 7 pixels: beyond, edge, three of glow, edge, beyond; the area is
// the glow.
TEST_P(RedSmear, joinsTheSmearBesideTheArea)
{
    const SSmearCase& c = GetParam();
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(7, 1, c.beyond);
    const SPixelPlane plane = planeOf(*picture);
    for (const int32_t x : {1, 5})
        plane.setWord(x, 0, wordOf(c.edge));
    korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(7, 1));
    for (const int32_t x : {2, 3, 4}) {
        plane.setWord(x, 0, wordOf(smearedPupilGlow));
        area->addPoint(x, x, 0);
    }

    const korvo::P<CPixelArea> joined = withRedSmear(*area, constPlaneOf(*picture));
    EXPECT_EQ(joined->getPointCount(), c.joined ? 5 : 3);
    EXPECT_EQ(joined->contains(1), c.joined);
    EXPECT_EQ(joined->contains(5), c.joined);
    EXPECT_TRUE(joined->contains(3));
}

INSTANTIATE_TEST_SUITE_P(Edges, RedSmear, testing::ValuesIn(smearCases), caseName<SSmearCase>);

}
