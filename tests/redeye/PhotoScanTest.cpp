// Scans of photos: a portrait without red eyes before a flag whose red
// stripes the white stripes and a dark shoulder close off inside the frames
// that users draw over the face; and a smiling face whose pupils a test
// paints glowing red. The fixtures are crops of the tuning photos
// portrait-officer.jpg (a US Navy portrait, public domain), cut on whole
// JPEG blocks so that its pixels are the photo's, and astronaut.png (public
// domain), kept as a JPEG; frames are given in the photos' coordinates.
#include "redeye/RedEyeRemover.h"

#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// Where the crops lie in the photos.
constexpr korvo::CPoint officerCropOrigin{0, 64};
constexpr korvo::CPoint faceCropOrigin{130, 40};

struct SPhotoFrame {
    const char* name;
    korvo::CRect frame; // in the photo
};

void PrintTo(const SPhotoFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

// The frame users reported, from (2, 82) to (376, 402), and frames around
// it.
const SPhotoFrame officerFrames[] = {
    {"the reported frame", {2, 82, 374, 320}},
    {"shifted right", {18, 82, 374, 320}},
    {"shifted up", {2, 66, 374, 320}},
    {"shifted down", {2, 98, 374, 320}},
    {"grown", {0, 66, 400, 352}},
    {"shrunk", {26, 106, 326, 272}},
    {"shrunk to the face and the flag beside it", {2, 150, 300, 200}},
    {"the flag and the shoulder", {2, 250, 200, 152}},
    {"the lower half", {2, 242, 374, 160}},
    {"the face", {150, 100, 220, 240}},
};

class OfficerPortraitScan : public testing::TestWithParam<SPhotoFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: the red stripe closed off inside the frame passed for a pupil,
// "Red eyes were found" was shown and the stripe was darkened.
TEST_P(OfficerPortraitScan, findsNoRedEyeAndLeavesThePhotoAsItIs)
{
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer-crop.jpg");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getSize(), (korvo::CSize{416, 384}));
    const korvo::CRect& frame = GetParam().frame;
    m_remover->init(picture.get());
    EXPECT_EQ(m_remover->doRedEyeScan(frame.x - officerCropOrigin.x, frame.y - officerCropOrigin.y, frame.width,
                                      frame.height, nullptr),
              0);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < m_remover->getRedEyeCount(); ++eye)
        m_remover->removeRedEye(corrected.get(), eye);
    EXPECT_TRUE(bytesOf(*corrected) == bytesOf(*picture));
}

INSTANTIATE_TEST_SUITE_P(Frames, OfficerPortraitScan, testing::ValuesIn(officerFrames), caseName<SPhotoFrame>);

// The pupils of the smiling face, in the photo, left first.
constexpr korvo::CPoint facePupils[] = {{204, 99}, {246, 102}};
constexpr double facePupilRadius = 2.0;

// The pupil glowing red with a soft edge, its catch light kept.
void paintRedGlow(const SPixelPlane& plane, korvo::CPoint centre, double radius, double glowRed)
{
    const auto reach = static_cast<int32_t>(radius) + 2;
    for (int32_t y = centre.y - reach; y <= centre.y + reach; ++y) {
        for (int32_t x = centre.x - reach; x <= centre.x + reach; ++x) {
            const uint8_t* pixel = plane.pixel(x, y);
            if (std::max({pixel[redByte], pixel[greenByte], pixel[blueByte]}) > 170)
                continue;
            const double distance = std::hypot(x - centre.x, y - centre.y);
            const double cover = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            const double red = glowRed * (1.0 - 0.3 * (distance / radius) * (distance / radius));
            const auto mix = [&](double glow, uint8_t old) {
                return static_cast<uint8_t>(std::lround(cover * glow + (1.0 - cover) * old));
            };
            plane.setWord(
                x, y, wordOf({mix(red, pixel[redByte]), mix(40.0, pixel[greenByte]), mix(38.0, pixel[blueByte])}));
        }
    }
}

struct SPaintedEyeCase {
    const char* name;
    double glowRed; // in the middle of the pupil
    korvo::CRect frame; // in the photo
    int32_t firstEye; // of facePupils
    int32_t eyeCount;
};

void PrintTo(const SPaintedEyeCase& c, std::ostream* os)
{
    *os << c.name;
}

const SPaintedEyeCase paintedEyeCases[] = {
    {"a bright glow, the whole face", 210.0, {140, 50, 180, 200}, 0, 2},
    {"a bright glow, the eyes", 210.0, {180, 85, 90, 30}, 0, 2},
    {"a bright glow, a frame tight over the left eye", 210.0, {190, 92, 30, 15}, 0, 1},
    {"a bright glow, a frame tight over the right eye", 210.0, {232, 95, 30, 15}, 1, 1},
    {"a dim glow, the whole face", 140.0, {140, 50, 180, 200}, 0, 2},
    {"a dim glow, the eyes", 140.0, {180, 85, 90, 30}, 0, 2},
};

class PaintedRedEyeScan : public testing::TestWithParam<SPaintedEyeCase> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Brown irises around small pupils, lips and teeth below: the eyes are
// found and corrected, the mouth is not.
TEST_P(PaintedRedEyeScan, findsTheEyesAndCorrectsThem)
{
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/astronaut-face-crop.jpg");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getSize(), (korvo::CSize{200, 220}));
    std::vector<korvo::CPoint> pupils;
    for (const korvo::CPoint pupil : facePupils) {
        pupils.push_back({pupil.x - faceCropOrigin.x, pupil.y - faceCropOrigin.y});
        paintRedGlow(planeOf(*picture), pupils.back(), facePupilRadius, GetParam().glowRed);
    }
    const SPaintedEyeCase& c = GetParam();
    m_remover->init(picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(c.frame.x - faceCropOrigin.x, c.frame.y - faceCropOrigin.y, c.frame.width,
                                      c.frame.height, nullptr),
              c.eyeCount);
    for (int32_t eye = 0; eye < c.eyeCount; ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        m_remover->getRedEyeInfo(eye, x, y, radius);
        const korvo::CPoint nearest = pupils[static_cast<size_t>(x < 96 ? 0 : 1)];
        EXPECT_NEAR(x, nearest.x, 1.0) << eye;
        EXPECT_NEAR(y, nearest.y, 1.0) << eye;
        m_remover->removeRedEye(picture.get(), eye);
    }
    for (int32_t eye = c.firstEye; eye < c.firstEye + c.eyeCount; ++eye) {
        const korvo::CPoint pupil = pupils[static_cast<size_t>(eye)];
        const uint8_t* centre = planeOf(*picture).pixel(pupil.x, pupil.y);
        EXPECT_LE(centre[redByte], centre[greenByte] + 20) << eye;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PaintedRedEyeScan, testing::ValuesIn(paintedEyeCases), caseName<SPaintedEyeCase>);

}
