// The rescue's eye search round an area, whatever limits the area passes:
// real-like red pupils painted into the officer's eyes at 1280 pixels, as
// the red-eye judge paints them, lie in an eye it finds (the plain search
// or, with the pupil's red toned down, one in her face); the same red disk
// on her cheek, on her collar and on the flag behind her lies in none, and
// nothing is searched for without a turn to search in.
#include "redeye/EyeRescue.h"

#include "JpegTestPicture.h"
#include "RealRedEyePainter.h"
#include "RedEyeTestSupport.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// The officer's portrait, 512 x 600, scaled to 1280 pixels on its long side
// as the judge shows it; her face is 190 pixels wide at its own size.
constexpr double officerScale = 1280.0 / 600.0;
constexpr double officerFaceWidth = 190.0 * officerScale;

struct SSearchCase {
    const char* name;
    // In the photo's own pixels.
    double x;
    double y;
    // The pupil's width, as a share of her face's.
    double faceShare;
    uint64_t look;
    SEyeSearchTurns turns;
    bool eyeFound;
};

void PrintTo(const SSearchCase& search, std::ostream* os)
{
    *os << search.name;
}

constexpr SEyeSearchTurns everyTurn{true, true};

// Her pupils lie at (222, 190) and (306, 186).
const SSearchCase searchCases[] = {
    {"a pupil of 1 % of her face in her left eye", 222, 190, 0.01, 1, everyTurn, true},
    {"a pupil of 3 % of her face in her right eye", 306, 186, 0.03, 2, everyTurn, true},
    {"a pupil of 4 % of her face in her right eye", 306, 186, 0.04, 1, everyTurn, true},
    {"a pupil searched round in no turn", 306, 186, 0.04, 1, {false, false}, false},
    {"a red disk on her cheek", 230, 290, 0.04, 1, everyTurn, false},
    {"a red disk on her collar", 250, 480, 0.04, 1, everyTurn, false},
    {"a red disk on the flag behind her", 60, 120, 0.04, 1, everyTurn, false},
};

P<IRGBAImage> officerAt1280()
{
    const P<IRGBAImage> photo = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer.jpg");
    if (!photo)
        return photo;
    const korvo::CSize size = photo->getSize();
    const korvo::CSize scaled{static_cast<int32_t>(std::lround(size.width * officerScale)),
                              static_cast<int32_t>(std::lround(size.height * officerScale))};
    return korvo::gui::createRGBAImageFromScan(
        korvo::gui::createScalingScan(photo->mustCreateScan(imagetest::workingFormat().get(), nullptr, nullptr),
                                      scaled),
        *imagetest::workingFormat());
}

class EyeSearchRound : public testing::TestWithParam<SSearchCase> {
protected:
    ScopedRedEyeServices m_services;
};

TEST_P(EyeSearchRound, findsAnEyeRoundRealPupilsOnly)
{
    const SSearchCase& search = GetParam();
    const SHaarCascade* cascade = eyeCascade();
    ASSERT_TRUE(cascade);
    const P<IRGBAImage> picture = officerAt1280();
    ASSERT_TRUE(picture);
    const SPixelPlane plane = planeOf(*picture);
    const double x = search.x * officerScale;
    const double y = search.y * officerScale;
    const double radius = search.faceShare * officerFaceWidth / 2.0;
    realredeye::paintRealRedEye(plane, x, y, radius, realredeye::drawRealEyeLook(search.look));
    // The pupil's disk as its area.
    const P<CPixelArea> area = korvo::adopt(new CPixelArea(plane.width, plane.height));
    for (int32_t row = static_cast<int32_t>(y - radius); row <= static_cast<int32_t>(y + radius) + 1; ++row) {
        for (int32_t column = static_cast<int32_t>(x - radius); column <= static_cast<int32_t>(x + radius) + 1;
             ++column) {
            if (std::hypot(column - x, row - y) <= radius)
                area->addPoint(row * plane.width + column, column, row);
        }
    }

    const std::optional<korvo::CRect> eye =
        eyeSearchedRound(cascade, *area, {constPlaneOf(*picture), {0, 0}}, search.turns);
    ASSERT_EQ(eye.has_value(), search.eyeFound);
    if (eye) {
        EXPECT_TRUE(x >= eye->x && x < eye->x + eye->width && y >= eye->y && y < eye->y + eye->height);
    }
}

INSTANTIATE_TEST_SUITE_P(Officer, EyeSearchRound, testing::ValuesIn(searchCases), caseName<SSearchCase>);

TEST_F(EyeSearchRound, findsNothingWithoutItsCascade)
{
    const P<IRGBAImage> picture = officerAt1280();
    ASSERT_TRUE(picture);
    const P<CPixelArea> area = korvo::adopt(new CPixelArea(picture->getSize().width, picture->getSize().height));
    const int32_t x = static_cast<int32_t>(306 * officerScale);
    const int32_t y = static_cast<int32_t>(186 * officerScale);
    area->addPoint(y * picture->getSize().width + x, x, y);
    EXPECT_FALSE(eyeSearchedRound(nullptr, *area, {constPlaneOf(*picture), {0, 0}}, everyTurn));
}

}
