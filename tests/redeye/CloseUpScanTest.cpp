// Scans of close-ups of eyes framed as the whole picture: the pupils are
// large against the picture (a tenth of it across and more), yet an eye is
// what the user photographed. Each eye is an almond of white in pale skin
// with a brown iris and a red pupil with a catch light
// (PortraitTestSupport.h), or a real-like red eye whose iris the flash lit
// reddish (RealRedEyePainter.h).
#include "redeye/RedEyeRemover.h"

#include "PortraitTestSupport.h"
#include "RealRedEyePainter.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

struct SCloseUp {
    const char* name;
    korvo::CSize picture;
    int32_t pupilRadius;
    // Both eyes shown, or the one in the middle of the picture.
    bool bothEyes;
};

void PrintTo(const SCloseUp& closeUp, std::ostream* os)
{
    *os << closeUp.name;
}

const SCloseUp closeUps[] = {
    {"both eyes in 1919 x 1080, pupils 104 pixels across", {1919, 1080}, 52, true},
    {"one eye in 160 x 120, a pupil of radius 5", {160, 120}, 5, false},
    {"one eye in 160 x 120, a pupil of radius 7", {160, 120}, 7, false},
    {"one eye in 160 x 120, a pupil of radius 9", {160, 120}, 9, false},
    {"one eye in 160 x 120, a pupil of radius 12", {160, 120}, 12, false},
};

struct SEyeAt {
    double x;
    double y;
};

class CloseUpScan : public testing::TestWithParam<SCloseUp> {
protected:
    CloseUpScan()
    {
        const SCloseUp& closeUp = GetParam();
        m_picture = pictureOf(closeUp.picture.width, closeUp.picture.height, paleSkin);
        const SPixelPlane plane = planeOf(*m_picture);
        const int32_t middleY = closeUp.picture.height / 2;
        std::vector<int32_t> columns{closeUp.picture.width / 2};
        if (closeUp.bothEyes)
            columns = {closeUp.picture.width * 3 / 10, closeUp.picture.width * 7 / 10};
        for (const int32_t column : columns) {
            paintOpenEye(plane, {column, middleY}, closeUp.pupilRadius);
            m_eyes.push_back({double(column), double(middleY)});
        }
        m_remover->init(m_picture.get());
    }

    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
    P<IRGBAImage> m_picture;
    std::vector<SEyeAt> m_eyes;
};

// Regression: a pupil wider than a twentieth of the picture was never taken
// for one, so that no close-up of an eye was corrected. Only the pupil and
// the iris round it (two pupil radii) change.
TEST_P(CloseUpScan, findsEveryPupilAndCorrectsNothingAroundTheEyes)
{
    const korvo::CSize size = GetParam().picture;
    const int32_t count = m_remover->doRedEyeScan(0, 0, size.width, size.height, nullptr);
    ASSERT_EQ(count, static_cast<int32_t>(m_eyes.size()));
    for (const SEyeAt& eye : m_eyes) {
        bool found = false;
        for (int32_t index = 0; index < count; ++index) {
            double x = 0.0;
            double y = 0.0;
            double radius = 0.0;
            m_remover->getRedEyeInfo(index, x, y, radius);
            found = found || std::hypot(x - eye.x, y - eye.y) <= GetParam().pupilRadius / 2.0;
        }
        EXPECT_TRUE(found) << "the eye at " << eye.x;
    }

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*m_picture, *imagetest::workingFormat());
    for (int32_t index = 0; index < count; ++index)
        m_remover->removeRedEye(corrected.get(), index);
    const SPixelPlane before = planeOf(*m_picture);
    const SPixelPlane after = planeOf(*corrected);
    int32_t changedAround = 0;
    for (int32_t y = 0; y < before.height; ++y) {
        for (int32_t x = 0; x < before.width; ++x) {
            bool inAnEye = false;
            for (const SEyeAt& eye : m_eyes)
                inAnEye = inAnEye || std::hypot(x - eye.x, y - eye.y) <= 2.0 * GetParam().pupilRadius + 1.0;
            changedAround += !inAnEye && before.word(x, y) != after.word(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changedAround, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, CloseUpScan, testing::ValuesIn(closeUps), caseName<SCloseUp>);

}

namespace {

// A close-up of a real-like red eye (RealRedEyePainter.h): a pupil a tenth
// of the picture across whose glow falls off to a soft edge, ringed by an
// iris that the flash lit reddish.
struct SRealCloseUp {
    const char* name;
    korvo::CSize picture;
    uint64_t look;
};

void PrintTo(const SRealCloseUp& closeUp, std::ostream* os)
{
    *os << closeUp.name;
}

const SRealCloseUp realCloseUps[] = {
    {"look 1 in 640 x 480", {640, 480}, 1},   {"look 2 in 640 x 480", {640, 480}, 2},
    {"look 4 in 640 x 480", {640, 480}, 4},   {"look 7 in 1280 x 960", {1280, 960}, 7},
    {"look 8 in 1280 x 960", {1280, 960}, 8},
};

class RealCloseUpScan : public testing::TestWithParam<SRealCloseUp> {};

// Regression: the circle corrected round a pupil's area, fitted to the
// area's box, reached far past the pupil's outline and darkened the iris
// round it. Only the pupil's glow and its soft edge change; the iris and all
// beyond it stay, while the pupil's middle loses its red.
TEST_P(RealCloseUpScan, correctsThePupilAndLeavesTheIris)
{
    const SRealCloseUp& closeUp = GetParam();
    ScopedRedEyeServices services;
    RemoverPointer remover = newRemover();
    const P<IRGBAImage> picture = pictureOf(closeUp.picture.width, closeUp.picture.height, paleSkin);
    const realredeye::SRealEyeLook look = realredeye::drawRealEyeLook(closeUp.look);
    const double eyeX = closeUp.picture.width / 2.0;
    const double eyeY = closeUp.picture.height / 2.0;
    const double pupilRadius = closeUp.picture.width / 20.0;
    realredeye::paintRealRedEye(planeOf(*picture), eyeX, eyeY, pupilRadius, look);
    remover->init(picture.get());
    const int32_t count = remover->doRedEyeScan(0, 0, closeUp.picture.width, closeUp.picture.height, nullptr);
    ASSERT_EQ(count, 1);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    remover->removeRedEye(corrected.get(), 0);
    const SPixelPlane before = planeOf(*picture);
    const SPixelPlane after = planeOf(*corrected);
    // The glow's soft edge, the correction's own two pixels past the
    // pupil's area, and a pixel of rounding.
    const double reach = pupilRadius * (1.0 + look.edgeWidth / 2.0) + 3.0;
    int32_t changedOutside = 0;
    for (int32_t y = 0; y < before.height; ++y) {
        for (int32_t x = 0; x < before.width; ++x) {
            changedOutside +=
                std::hypot(x - eyeX, y - eyeY) > reach && before.word(x, y) != after.word(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    const auto middleX = static_cast<int32_t>(eyeX);
    const auto middleY = static_cast<int32_t>(eyeY);
    EXPECT_LT(after.pixel(middleX, middleY)[redByte], before.pixel(middleX, middleY)[redByte] / 2)
        << "the pupil's middle is darkened";
}

INSTANTIATE_TEST_SUITE_P(Pictures, RealCloseUpScan, testing::ValuesIn(realCloseUps), caseName<SRealCloseUp>);

}
