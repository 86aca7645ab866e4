// Scans of synthetic portraits with a smiling mouth, framed as users frame
// them: over the whole face, over the eyes alone and tightly over one eye;
// and of a face before a striped flag, framed over its left half and the
// flag beside it.
#include "redeye/RedEyeRemover.h"

#include "PortraitTestSupport.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// The face's skin spans the area; the picture has a margin of background.
const SPortraitLayout portraitLayouts[] = {
    {"small face", {30, 30, 180, 220}, 3, 70, 40, 10, 6},
    {"medium face", {40, 40, 300, 360}, 6, 130, 70, 16, 14},
    {"large face with a wide smile", {50, 50, 440, 500}, 9, 180, 120, 16, 30},
    {"broad open smile", {40, 40, 320, 380}, 7, 140, 85, 30, 10},
    {"flat grin", {40, 40, 300, 360}, 5, 120, 90, 10, 0},
    {"wide-set eyes", {40, 40, 360, 360}, 6, 200, 70, 16, 14},
    {"close-set eyes", {40, 40, 300, 360}, 6, 100, 70, 16, 14},
    {"close-up with large pupils", {30, 30, 560, 640}, 15, 240, 150, 24, 30},
};

// The eyes' centres found, rounded, sorted from left to right.
std::vector<korvo::CPoint> foundCentres(IRedEyeRemover& remover)
{
    std::vector<korvo::CPoint> centres;
    for (int32_t eye = 0; eye < remover.getRedEyeCount(); ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        remover.getRedEyeInfo(eye, x, y, radius);
        centres.push_back({int32_t(std::lround(x)), int32_t(std::lround(y))});
    }
    std::sort(centres.begin(), centres.end(), [](korvo::CPoint a, korvo::CPoint b) { return a.x < b.x; });
    return centres;
}

// The picture with every eye found corrected.
P<IRGBAImage> correctedCopy(IRedEyeRemover& remover, IRGBAImage& picture)
{
    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < remover.getRedEyeCount(); ++eye)
        remover.removeRedEye(corrected.get(), eye);
    return corrected;
}

// The pixels that differ farther than two pupil radii from both pupils'
// centres, as " (x, y)" each.
std::string changesAwayFromThePupils(IRGBAImage& before, IRGBAImage& after, const SPortrait& portrait)
{
    const SPixelPlane beforePlane = planeOf(before);
    const SPixelPlane afterPlane = planeOf(after);
    std::ostringstream changes;
    for (int32_t y = 0; y < beforePlane.height; ++y) {
        for (int32_t x = 0; x < beforePlane.width; ++x) {
            if (beforePlane.word(x, y) != afterPlane.word(x, y)
                && !isNearAnEye(portrait, x, y, 2.0 * portrait.pupilRadius))
                changes << " (" << x << ", " << y << ")";
        }
    }
    return changes.str();
}

class PortraitScan : public testing::TestWithParam<SPortraitLayout> {
protected:
    PortraitScan()
    {
        const korvo::CRect& face = GetParam().face;
        m_picture = pictureOf(face.x * 2 + face.width, face.y * 2 + face.height);
        m_portrait = paintPortrait(planeOf(*m_picture), GetParam());
        m_remover->init(m_picture.get());
    }

    std::vector<korvo::CPoint> foundCentres() { return ::foundCentres(*m_remover); }

    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
    P<IRGBAImage> m_picture;
    SPortrait m_portrait{};
};

// Regression: the dark-red corners of a smiling mouth passed the band test
// beside the teeth and were corrected to blue-black.
TEST_P(PortraitScan, aFrameOverTheWholeFaceCorrectsTheEyesAndNothingElse)
{
    const korvo::CRect& face = GetParam().face;
    ASSERT_EQ(m_remover->doRedEyeScan(face.x - 10, face.y - 10, face.width + 20, face.height + 20, nullptr), 2);
    EXPECT_EQ(foundCentres(), (std::vector<korvo::CPoint>{m_portrait.leftEye, m_portrait.rightEye}));

    const P<IRGBAImage> corrected = correctedCopy(*m_remover, *m_picture);
    // Only the pupils and the iris around them change.
    EXPECT_EQ(changesAwayFromThePupils(*m_picture, *corrected, m_portrait), "");
    const SPixelPlane after = planeOf(*corrected);
    for (const korvo::CPoint eye : {m_portrait.leftEye, m_portrait.rightEye}) {
        const uint8_t* centre = after.pixel(eye.x, eye.y);
        EXPECT_EQ(centre[redByte], centre[greenByte]) << eye.x;
    }
}

TEST_P(PortraitScan, aFrameOverTheEyesAloneFindsBoth)
{
    const korvo::CRect& eyes = m_portrait.eyes;
    ASSERT_EQ(m_remover->doRedEyeScan(eyes.x, eyes.y, eyes.width, eyes.height, nullptr), 2);
    EXPECT_EQ(foundCentres(), (std::vector<korvo::CPoint>{m_portrait.leftEye, m_portrait.rightEye}));
}

// A frame over one eye and the skin beside it, first over the pupil's rows
// alone, then cutting the pupil off above and below.
TEST_P(PortraitScan, aTightFrameOverOneEyeFindsIt)
{
    const int32_t pupilRadius = m_portrait.pupilRadius;
    const korvo::CPoint eye = m_portrait.rightEye;
    for (const int32_t halfHeight : {pupilRadius, pupilRadius / 2}) {
        ASSERT_EQ(m_remover->doRedEyeScan(eye.x - 5 * pupilRadius, eye.y - halfHeight, 10 * pupilRadius + 1,
                                          2 * halfHeight + 1, nullptr),
                  1)
            << halfHeight;
        EXPECT_EQ(foundCentres(), (std::vector<korvo::CPoint>{eye})) << halfHeight;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PortraitScan, testing::ValuesIn(portraitLayouts), caseName<SPortraitLayout>);

// A face before a flag of upright stripes, and a frame over the left half
// of the face (its left eye) and the flag beside it, in picture
// coordinates; dark cloth may close the stripes off inside the frame.
struct SFlagPortrait {
    const char* name;
    SPortraitLayout face;
    int32_t stripeWidth;
    int32_t firstRedColumn;
    korvo::CRect frame;
    SDarkCloth cloth{};
};

void PrintTo(const SFlagPortrait& portrait, std::ostream* os)
{
    *os << portrait.name;
}

// The small face's left eye lies at (190, 120), the middle of the face at
// x = 215; its flag's red stripes, seams included, lie at 0-24, 48-72,
// 96-120 and 144-168, the face from x = 150 on. The larger face's left eye
// lies at (200, 136), the middle at 235; its red stripes at 10-30, 50-70,
// 90-110 and 130-150, the face from x = 160 on.
const SPortraitLayout smallFaceBeforeAFlag{"small face", {150, 60, 130, 160}, 3, 50, 30, 8, 4};
const SPortraitLayout largerFaceBeforeAFlag{"larger face", {160, 60, 150, 200}, 5, 70, 35, 10, 6};

const SFlagPortrait flagPortraits[] = {
    {"brow to cheek", smallFaceBeforeAFlag, 24, 0, {60, 100, 155, 50}},
    {"forehead to nose", smallFaceBeforeAFlag, 24, 0, {60, 95, 155, 60}},
    {"a flat frame over the eye's row", smallFaceBeforeAFlag, 24, 0, {65, 110, 150, 30}},
    {"two red stripes", smallFaceBeforeAFlag, 24, 0, {15, 100, 200, 50}},
    {"narrow stripes and a larger face", largerFaceBeforeAFlag, 20, 10, {80, 120, 156, 50}},
    // The stripes closed off inside the frame by a band of a hat above and
    // a shoulder below: between the white stripes beside them they reach
    // neither the frame's top nor its bottom.
    {"stripes closed off by a hat and a shoulder",
     smallFaceBeforeAFlag,
     24,
     0,
     {60, 100, 155, 50},
     {104, 108, 140, 0}},
    {"stripes closed off by a hat and a rising shoulder",
     smallFaceBeforeAFlag,
     24,
     0,
     {60, 95, 155, 60},
     {98, 101, 150, 30}},
    {"two stripes closed off by a hat and a rising shoulder",
     smallFaceBeforeAFlag,
     24,
     0,
     {15, 100, 200, 50},
     {102, 105, 145, 25}},
    {"narrow stripes closed off by a hat and a rising shoulder",
     largerFaceBeforeAFlag,
     20,
     10,
     {80, 120, 156, 50},
     {123, 126, 165, 15}},
};

class FlagPortraitScan : public testing::TestWithParam<SFlagPortrait> {
protected:
    FlagPortraitScan()
    {
        const korvo::CRect& face = GetParam().face.face;
        m_picture = pictureOf(face.x * 2 + face.width, face.y * 2 + face.height);
        paintStripedFlag(planeOf(*m_picture), GetParam().stripeWidth, GetParam().firstRedColumn);
        paintDarkCloth(planeOf(*m_picture), GetParam().cloth, face.x);
        m_portrait = paintPortrait(planeOf(*m_picture), GetParam().face);
        m_remover->init(m_picture.get());
    }

    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
    P<IRGBAImage> m_picture;
    SPortrait m_portrait{};
};

// Regression: a red stripe cut off by the frame's top and bottom passed for
// a pupil between the white stripes beside it, and its correction darkened
// the stripe; then one closed off inside the frame did.
TEST_P(FlagPortraitScan, findsTheEyeAndLeavesTheFlagAsItIs)
{
    const korvo::CRect& frame = GetParam().frame;
    ASSERT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), 1);
    EXPECT_EQ(foundCentres(*m_remover), (std::vector<korvo::CPoint>{m_portrait.leftEye}));
    const P<IRGBAImage> corrected = correctedCopy(*m_remover, *m_picture);
    EXPECT_EQ(changesAwayFromThePupils(*m_picture, *corrected, m_portrait), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, FlagPortraitScan, testing::ValuesIn(flagPortraits), caseName<SFlagPortrait>);

}
