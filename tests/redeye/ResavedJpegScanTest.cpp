// Scans of a portrait whose pupils a test paints red, saved again as a JPEG
// of quality 75 with its chroma at half resolution both ways, as photos come
// from other programs and phones: the pupils are found and corrected, and
// nothing round them changes. The portrait is the fixture
// portrait-officer.jpg scaled to 1280 pixels high; pupils and frames are
// given in the scaled picture.
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "redeye/RedEyeRemover.h"

#include "FlatRedPupilPainter.h"
#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// The scaled portrait and its pupils, left first.
constexpr korvo::CSize scaledSize{1092, 1280};
constexpr korvo::CPoint pupilCentres[] = {{474, 405}, {653, 397}};
constexpr int resavedQuality = 75;

struct SResavedEyeCase {
    const char* name;
    flatredeye::SGlow glow;
    double radius;
    korvo::CRect frame;
};

void PrintTo(const SResavedEyeCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr flatredeye::SGlow mediumGlow{175.0, 36.0, 35.0};
constexpr korvo::CRect wholeFace{300, 200, 520, 560};
constexpr korvo::CRect eyes{440, 370, 250, 70};

// Pupils whose red the re-save smears into the dark rim round them, a
// bright, a medium and a dim glow.
const SResavedEyeCase resavedEyeCases[] = {
    {"a bright glow 6 pixels across, the face", flatredeye::brightGlow, 3.0, wholeFace},
    {"a bright glow 6 pixels across, the eyes", flatredeye::brightGlow, 3.0, eyes},
    {"a medium glow 7 pixels across, the face", mediumGlow, 3.5, wholeFace},
    {"a medium glow 7 pixels across, the eyes", mediumGlow, 3.5, eyes},
    {"a medium glow 11 pixels across, the face", mediumGlow, 5.5, wholeFace},
    {"a medium glow 11 pixels across, the eyes", mediumGlow, 5.5, eyes},
};

class ResavedRedEyeScan : public testing::TestWithParam<SResavedEyeCase> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

TEST_P(ResavedRedEyeScan, findsThePupilsAndChangesNothingRoundThem)
{
    const SResavedEyeCase& c = GetParam();
    const P<IRGBAImage> photo = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer.jpg");
    ASSERT_TRUE(photo);
    const P<korvo::gui::CRGBAPixelFormat> format = imagetest::workingFormat();
    const P<IRGBAImage> face = korvo::gui::createRGBAImageFromScan(
        korvo::gui::createScalingScan(photo->mustCreateScan(format.get(), nullptr, nullptr), scaledSize), *format);
    for (const korvo::CPoint centre : pupilCentres)
        flatredeye::paintPupil(planeOf(*face), centre.x, centre.y, c.radius, c.glow);
    const P<IRGBAImage> picture = resavedAsJpeg(*face, resavedQuality);
    ASSERT_TRUE(picture);
    const SConstPixelPlane pixels = constPlaneOf(*picture);
    std::vector<uint32_t> before;
    for (int32_t y = 0; y < pixels.height; ++y) {
        for (int32_t x = 0; x < pixels.width; ++x)
            before.push_back(pixels.word(x, y));
    }

    m_remover->init(picture.get());
    const int32_t eyeCount = m_remover->doRedEyeScan(c.frame.x, c.frame.y, c.frame.width, c.frame.height, nullptr);
    std::vector<bool> found(std::size(pupilCentres), false);
    for (int32_t eye = 0; eye < eyeCount; ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        m_remover->getRedEyeInfo(eye, x, y, radius);
        for (size_t pupil = 0; pupil < std::size(pupilCentres); ++pupil) {
            if (std::hypot(x - pupilCentres[pupil].x, y - pupilCentres[pupil].y) <= c.radius + 1.0)
                found[pupil] = true;
        }
        m_remover->removeRedEye(picture.get(), eye);
    }
    EXPECT_EQ(std::count(found.begin(), found.end(), true), std::ssize(pupilCentres));
    int32_t changedOutside = 0;
    for (int32_t y = 0; y < pixels.height; ++y) {
        for (int32_t x = 0; x < pixels.width; ++x) {
            const bool inAPupil =
                std::any_of(std::begin(pupilCentres), std::end(pupilCentres), [&](korvo::CPoint p) {
                    return std::hypot(x - p.x, y - p.y) <= flatredeye::rimReach * c.radius + 1.0;
                });
            const uint32_t was = before[static_cast<size_t>(y) * pixels.width + x];
            changedOutside += !inAPupil && was != pixels.word(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, ResavedRedEyeScan, testing::ValuesIn(resavedEyeCases), caseName<SResavedEyeCase>);

}
