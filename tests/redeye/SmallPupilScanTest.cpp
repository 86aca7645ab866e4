// Scans of a real face whose pupils a test paints red, two or three pixels
// across: their red shows in fewer pixels than a red area needs, and they
// are found as the pupils regrown round those pixels inside the eyes the
// eye finder finds round them. The fixture is astronaut-face-crop.jpg (a
// crop of a public-domain photo, SOURCE.md), scaled up as the program scales
// a small photo to view it.
#include "redeye/RedEyeRemover.h"

#include "FlatRedPupilPainter.h"
#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// The crop scaled by 2.5; its pupils, left first, in the scaled picture.
constexpr double cropScale = 2.5;
constexpr korvo::CPoint cropPupils[] = {{74, 59}, {116, 62}};
// A pupil of 1 % of the face's width, 95 pixels in the crop.
constexpr double smallPupilRadius = 0.01 * 95.0 * cropScale / 2.0;

struct SSmallPupilCase {
    const char* name;
    // In the middle of the pupils; none: the face is left as it is.
    std::optional<flatredeye::SGlow> glow;
    korvo::CRect frame; // in the scaled picture; empty: the whole picture
    int32_t eyeCount;
};

void PrintTo(const SSmallPupilCase& c, std::ostream* os)
{
    *os << c.name;
}

// The pupils' red shows in a pixel or two each; the face's own red specks
// (on the lips, in the corners of the eyes) show in as few.
const SSmallPupilCase smallPupilCases[] = {
    {"no red pupils, the whole picture", std::nullopt, {}, 0},
    {"no red pupils, a frame tight over the right eye", std::nullopt, {280, 146, 19, 19}, 0},
    {"a bright glow, the whole picture", flatredeye::brightGlow, {}, 2},
    {"a bright glow, a frame tight over the right eye", flatredeye::brightGlow, {280, 146, 19, 19}, 1},
};

P<IRGBAImage> scaledCrop()
{
    const P<IRGBAImage> crop = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/astronaut-face-crop.jpg");
    if (!crop)
        return crop;
    const korvo::CSize size = crop->getSize();
    const korvo::CSize scaled{static_cast<int32_t>(std::lround(size.width * cropScale)),
                              static_cast<int32_t>(std::lround(size.height * cropScale))};
    return korvo::gui::createRGBAImageFromScan(
        korvo::gui::createScalingScan(crop->mustCreateScan(imagetest::workingFormat().get(), nullptr, nullptr),
                                      scaled),
        *imagetest::workingFormat());
}

class SmallPupilScan : public testing::TestWithParam<SSmallPupilCase> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

TEST_P(SmallPupilScan, findsThePupilsAndCorrectsThemAlone)
{
    const SSmallPupilCase& c = GetParam();
    const P<IRGBAImage> picture = scaledCrop();
    ASSERT_TRUE(picture);
    for (const korvo::CPoint pupil : cropPupils) {
        if (c.glow)
            flatredeye::paintPupil(planeOf(*picture), pupil.x * cropScale, pupil.y * cropScale, smallPupilRadius,
                                   *c.glow);
    }
    const korvo::CSize size = picture->getSize();
    const korvo::CRect frame = c.frame.width > 0 ? c.frame : korvo::CRect{0, 0, size.width, size.height};
    m_remover->init(picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), c.eyeCount);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < c.eyeCount; ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        m_remover->getRedEyeInfo(eye, x, y, radius);
        const bool nearAPupil = std::ranges::any_of(cropPupils, [&](korvo::CPoint pupil) {
            return std::hypot(x - pupil.x * cropScale, y - pupil.y * cropScale) <= smallPupilRadius + 1.0;
        });
        EXPECT_TRUE(nearAPupil) << eye << " at " << x << ", " << y;
        m_remover->removeRedEye(corrected.get(), eye);
    }
    // The correction stays within the dark rim round each pupil and a pixel.
    const SConstPixelPlane before = constPlaneOf(*picture);
    const SConstPixelPlane after = constPlaneOf(*corrected);
    int32_t changedOutside = 0;
    int32_t changedInside = 0;
    for (int32_t row = 0; row < before.height; ++row) {
        for (int32_t column = 0; column < before.width; ++column) {
            if (before.word(column, row) == after.word(column, row))
                continue;
            const bool inAnEye = std::ranges::any_of(cropPupils, [&](korvo::CPoint pupil) {
                return std::hypot(column - pupil.x * cropScale, row - pupil.y * cropScale)
                    <= flatredeye::rimReach * smallPupilRadius + 1.0;
            });
            ++(inAnEye ? changedInside : changedOutside);
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(changedInside > 0, c.eyeCount > 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, SmallPupilScan, testing::ValuesIn(smallPupilCases), caseName<SSmallPupilCase>);

}
