// Scans of the photos and frames that users reported: red things that are
// no pupils under the loose frames users draw (a lower lip, a medal ribbon,
// the red panels of a storey, a shirt's fold), and red pupils painted into a
// real face under frames drawn tight round them. The fixtures are the
// photos, whole as the user frames them, or crops of them cut on whole JPEG
// blocks so that their pixels are the photos'; frames are given in the
// photos' coordinates (SOURCE.md says where the crops lie).
#include "redeye/RedEyeRemover.h"

#include "FlatRedPupilPainter.h"
#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

struct SReportedFrame {
    const char* name;
    const char* fixture;
    korvo::CPoint cropOrigin; // in the photo as it was scanned
    double scale; // of the photo as it was scanned
    korvo::CRect frame; // in the photo as it was scanned
};

void PrintTo(const SReportedFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

// The photos whole, as the user frames them: man-portrait.jpg (800 x 532),
// portrait-officer.jpg (512 x 600), night-bridge.jpg (1024 x 750) scaled to
// 1280 x 938, mariachi.jpg (1024 x 680) scaled by 1.25, lamp-concert.jpg
// (1024 x 613) at its own size and scaled by 1.25. hazy-pagoda.jpg
// (640 x 427) scaled to 6000 x 4000 is a crop of 256 x 96 from (80, 256) of
// the photo round the lower storey, scaled alike: the whole 24 MP picture
// would cost the test seconds to scale and scan.
constexpr double pagodaScale = 6000.0 / 640.0;

const SReportedFrame shadedSeats{
    "red seats in the shade, the whole picture", "lamp-concert.jpg", {0, 0}, 1.0, {0, 0, 1024, 613}};

const SReportedFrame reportedFrames[] = {
    {"the lip, the reported frame round the face", "man-portrait.jpg", {0, 0}, 1.0, {230, 100, 330, 320}},
    {"the lip, the whole picture", "man-portrait.jpg", {0, 0}, 1.0, {0, 0, 800, 532}},
    {"the lip, the lower face", "man-portrait.jpg", {0, 0}, 1.0, {300, 280, 220, 140}},
    {"the lip, the mouth", "man-portrait.jpg", {0, 0}, 1.0, {360, 310, 100, 70}},
    {"the ribbon, the whole picture", "portrait-officer.jpg", {0, 0}, 1.0, {0, 0, 512, 600}},
    {"the ribbon, the reported frame over the ribbons", "portrait-officer.jpg", {0, 0}, 1.0, {300, 470, 180, 70}},
    {"the ribbon, the ribbons", "portrait-officer.jpg", {0, 0}, 1.0, {330, 450, 150, 80}},
    {"the panels, the whole picture scaled to 6000 x 4000",
     "hazy-pagoda-storey-crop.jpg",
     {750, 2400},
     pagodaScale,
     {0, 0, 6000, 4000}},
    // Pale reds, round and ringed darker: lit girders in a photo scaled to
    // 1280 pixels on its long side.
    {"the girders of a bridge at night, the whole picture", "night-bridge.jpg", {0, 0}, 1.25, {0, 0, 1280, 938}},
    {"the girders of a bridge at night, a quarter frame", "night-bridge.jpg", {0, 0}, 1.25, {320, 469, 640, 469}},
    // A red thing at a side of a frame much wider than it is, which cuts off
    // the band beside it.
    {"a fold of a shirt at the right of a third of the picture", "mariachi.jpg", {0, 0}, 1.25, {639, 566, 426, 283}},
    // Dark reds among dark reds, round and darker at their rims: they glow
    // little more than what rings them. The photo's own size is the one the
    // program shows.
    shadedSeats,
    {"red seats in the shade, the whole picture scaled to 1280 pixels",
     "lamp-concert.jpg",
     {0, 0},
     1.25,
     {0, 0, 1280, 766}},
};

// The fixture scaled as the photo was.
P<IRGBAImage> scannedPicture(const SReportedFrame& frame)
{
    const P<IRGBAImage> crop = readJpegPicture(std::string(REDEYE_TEST_DATA_FOLDER "/") + frame.fixture);
    if (!crop || frame.scale == 1.0)
        return crop;
    const korvo::CSize size = crop->getSize();
    const korvo::CSize scaled{static_cast<int32_t>(std::lround(size.width * frame.scale)),
                              static_cast<int32_t>(std::lround(size.height * frame.scale))};
    return korvo::gui::createRGBAImageFromScan(
        korvo::gui::createScalingScan(crop->mustCreateScan(imagetest::workingFormat().get(), nullptr, nullptr),
                                      scaled),
        *imagetest::workingFormat());
}

class ReportedFrameScan : public testing::TestWithParam<SReportedFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: a lip, a ribbon, the panels of a storey and lit girders passed
// for pupils, "Red eyes were found and corrected" was shown and they were
// darkened.
TEST_P(ReportedFrameScan, findsNoRedEyeAndLeavesThePhotoAsItIs)
{
    const SReportedFrame& reported = GetParam();
    const P<IRGBAImage> picture = scannedPicture(reported);
    ASSERT_TRUE(picture);
    const korvo::CRect& frame = reported.frame;
    m_remover->init(picture.get());
    EXPECT_EQ(m_remover->doRedEyeScan(frame.x - reported.cropOrigin.x, frame.y - reported.cropOrigin.y, frame.width,
                                      frame.height, nullptr),
              0);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < m_remover->getRedEyeCount(); ++eye)
        m_remover->removeRedEye(corrected.get(), eye);
    EXPECT_TRUE(bytesOf(*corrected) == bytesOf(*picture));
}

INSTANTIATE_TEST_SUITE_P(Frames, ReportedFrameScan, testing::ValuesIn(reportedFrames), caseName<SReportedFrame>);

// The picture mirrored left to right when asked, then turned clockwise by
// quarter turns, and where that takes a rectangle of it.
struct STurn {
    bool mirrored;
    int32_t quarterTurns;

    korvo::CPoint pointIn(korvo::CSize size, int32_t x, int32_t y) const
    {
        if (mirrored)
            x = size.width - 1 - x;
        for (int32_t turn = 0; turn < quarterTurns; ++turn) {
            const int32_t turnedX = size.height - 1 - y;
            y = x;
            x = turnedX;
            std::swap(size.width, size.height);
        }
        return {x, y};
    }
    korvo::CRect rectIn(korvo::CSize size, const korvo::CRect& rect) const
    {
        const korvo::CPoint a = pointIn(size, rect.x, rect.y);
        const korvo::CPoint b = pointIn(size, rect.x + rect.width - 1, rect.y + rect.height - 1);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
    }
    P<IRGBAImage> pictureOf(IRGBAImage& picture) const
    {
        const korvo::CSize size = picture.getSize();
        const korvo::CSize turnedSize = quarterTurns % 2 == 0 ? size : korvo::CSize{size.height, size.width};
        const P<IRGBAImage> turned = korvo::gui::newRGBAImage(turnedSize, *imagetest::workingFormat());
        const SPixelPlane from = planeOf(picture);
        const SPixelPlane to = planeOf(*turned);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                const korvo::CPoint at = pointIn(size, x, y);
                to.setWord(at.x, at.y, from.word(x, y));
            }
        }
        return turned;
    }
};

// Regression: red seats in the shade that the upright photo kept were
// darkened once it was turned or mirrored, and a lamp the other way round.
// The photo turned by each quarter, mirrored first or not, and the frame
// turned with it, finds no red eye.
void expectNoRedEyeInTheSeatsTurned(bool mirrored)
{
    ScopedRedEyeServices services;
    const RemoverPointer remover = newRemover();
    const SReportedFrame& seats = shadedSeats;
    const P<IRGBAImage> upright = scannedPicture(seats);
    ASSERT_TRUE(upright);
    const korvo::CRect frame{seats.frame.x - seats.cropOrigin.x, seats.frame.y - seats.cropOrigin.y,
                             seats.frame.width, seats.frame.height};
    for (int32_t quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
        SCOPED_TRACE(std::to_string(90 * quarterTurns) + " degrees");
        const STurn turn{mirrored, quarterTurns};
        const P<IRGBAImage> picture = turn.pictureOf(*upright);
        // The frame, as far as it lies in the crop, turned with it.
        const korvo::CRect inCrop{std::max(frame.x, 0), std::max(frame.y, 0),
                                  std::min(frame.x + frame.width, upright->getSize().width) - std::max(frame.x, 0),
                                  std::min(frame.y + frame.height, upright->getSize().height)
                                      - std::max(frame.y, 0)};
        const korvo::CRect turnedFrame = turn.rectIn(upright->getSize(), inCrop);
        remover->init(picture.get());
        EXPECT_EQ(
            remover->doRedEyeScan(turnedFrame.x, turnedFrame.y, turnedFrame.width, turnedFrame.height, nullptr), 0);
    }
}

// Two suites, so that each runs as a test of its own.
TEST(ReportedFrameScanTurned, findsNoRedEyeWhicheverWayThePhotoIsTurned)
{
    expectNoRedEyeInTheSeatsTurned(false);
}

TEST(ReportedFrameScanMirrored, findsNoRedEyeWhicheverWayTheMirroredPhotoIsTurned)
{
    expectNoRedEyeInTheSeatsTurned(true);
}

// The centre of the left pupil of the portrait in portrait-officer-crop.jpg
// (a crop from (0, 64) of the photo), in the crop.
constexpr korvo::CPoint leftPupil{222, 126};

// A painted pupil's glow: the case's red, and green and blue as a flash's.
flatredeye::SGlow glowOfRed(double red)
{
    return {red, 36.0, 34.0};
}

// The picture's channels times the factor, as another program darkens a
// photo after the flash painted its red eyes.
void darken(const SPixelPlane& plane, double factor)
{
    for (int32_t y = 0; y < plane.height; ++y) {
        for (int32_t x = 0; x < plane.width; ++x) {
            uint8_t* pixel = plane.pixel(x, y);
            for (const int32_t channel : {redByte, greenByte, blueByte})
                pixel[channel] = static_cast<uint8_t>(std::lround(pixel[channel] * factor));
        }
    }
}

struct STightFrame {
    const char* name;
    double pupilRadius;
    double glowRed;
    korvo::CSize frame; // centred on the pupil
    double darkening = 1.0; // of the photo after the pupil was painted
};

void PrintTo(const STightFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

const STightFrame tightFrames[] = {
    {"a bright pupil 13 pixels wide, a frame of 28 x 28", 6.5, 210.0, {28, 28}},
    {"a bright pupil 13 pixels wide, a frame of 24 x 24", 6.5, 210.0, {24, 24}},
    {"a dim pupil 13 pixels wide, a frame of 24 x 24", 6.5, 140.0, {24, 24}},
    {"a bright pupil 8 pixels wide, a frame of 19 x 18", 4.0, 210.0, {19, 18}},
    {"a dim pupil 8 pixels wide, a frame of 19 x 18", 4.0, 140.0, {19, 18}},
    // Regression: in a darkened photo the dim glow's edge fell below the
    // least red and the pupil's own edge passed for its rim.
    {"a dim pupil 13 pixels wide darkened to 0.6, a frame of 24 x 24", 6.5, 140.0, {24, 24}, 0.6},
    {"a dim pupil 8 pixels wide darkened to 0.6, a frame of 19 x 18", 4.0, 140.0, {19, 18}, 0.6},
    {"a bright pupil 8 pixels wide darkened to 0.6, a frame of 19 x 18", 4.0, 210.0, {19, 18}, 0.6},
};

class TightFrameScan : public testing::TestWithParam<STightFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: a frame less than twice as wide as the pupil found nothing.
TEST_P(TightFrameScan, findsThePupilAndCorrectsNothingAroundIt)
{
    const STightFrame& tight = GetParam();
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer-crop.jpg");
    ASSERT_TRUE(picture);
    flatredeye::paintPupil(planeOf(*picture), leftPupil.x, leftPupil.y, tight.pupilRadius, glowOfRed(tight.glowRed));
    darken(planeOf(*picture), tight.darkening);
    m_remover->init(picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(leftPupil.x - tight.frame.width / 2, leftPupil.y - tight.frame.height / 2,
                                      tight.frame.width, tight.frame.height, nullptr),
              1);
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    m_remover->getRedEyeInfo(0, x, y, radius);
    EXPECT_NEAR(x, leftPupil.x, 1.5);
    EXPECT_NEAR(y, leftPupil.y, 1.5);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    m_remover->removeRedEye(corrected.get(), 0);
    const SPixelPlane before = planeOf(*picture);
    const SPixelPlane after = planeOf(*corrected);
    const uint8_t* centre = after.pixel(leftPupil.x, leftPupil.y);
    EXPECT_LE(centre[redByte], centre[greenByte] + 20);
    // Nothing changes past the painted pupil and its rim.
    int32_t changedOutside = 0;
    for (int32_t row = 0; row < before.height; ++row) {
        for (int32_t column = 0; column < before.width; ++column) {
            if (before.word(column, row) != after.word(column, row)
                && std::hypot(column - leftPupil.x, row - leftPupil.y)
                    > flatredeye::rimReach * tight.pupilRadius + 1.0)
                ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, TightFrameScan, testing::ValuesIn(tightFrames), caseName<STightFrame>);

// The whole of portrait-officer.jpg with both pupils painted red, then
// darkened, under the frames users draw over the photo and the face.
constexpr korvo::CPoint officerPupils[] = {{222, 190}, {306, 186}};

struct SDarkenedPortrait {
    const char* name;
    double pupilRadius;
    double glowRed;
    double darkening;
    korvo::CRect frame;
};

void PrintTo(const SDarkenedPortrait& portrait, std::ostream* os)
{
    *os << portrait.name;
}

const SDarkenedPortrait darkenedPortraits[] = {
    {"dim pupils 8 pixels wide, as taken, the whole photo", 4.0, 140.0, 1.0, {0, 0, 512, 600}},
    // Regression: darkened, the skin and the white beside small pupils
    // fell below the least values and the band test found no face.
    {"dim pupils 8 pixels wide darkened to 0.6, the whole photo", 4.0, 140.0, 0.6, {0, 0, 512, 600}},
    {"dim pupils 8 pixels wide darkened to 0.6, the face", 4.0, 140.0, 0.6, {140, 80, 250, 300}},
    {"bright pupils 6 pixels wide darkened to 0.6, the whole photo", 3.0, 210.0, 0.6, {0, 0, 512, 600}},
    {"dim pupils 13 pixels wide darkened to 0.6, the face", 6.5, 140.0, 0.6, {140, 80, 250, 300}},
};

class DarkenedPortraitScan : public testing::TestWithParam<SDarkenedPortrait> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

TEST_P(DarkenedPortraitScan, findsBothPupilsAndCorrectsNothingAroundThem)
{
    const SDarkenedPortrait& portrait = GetParam();
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer.jpg");
    ASSERT_TRUE(picture);
    for (const korvo::CPoint pupil : officerPupils)
        flatredeye::paintPupil(planeOf(*picture), pupil.x, pupil.y, portrait.pupilRadius,
                               glowOfRed(portrait.glowRed));
    darken(planeOf(*picture), portrait.darkening);
    m_remover->init(picture.get());
    const korvo::CRect& frame = portrait.frame;
    ASSERT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), 2);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < 2; ++eye) {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        m_remover->getRedEyeInfo(eye, x, y, radius);
        EXPECT_TRUE(std::any_of(std::begin(officerPupils), std::end(officerPupils),
                                [&](korvo::CPoint pupil) { return std::hypot(x - pupil.x, y - pupil.y) <= 1.5; }))
            << eye << " at " << x << ", " << y;
        m_remover->removeRedEye(corrected.get(), eye);
    }
    const SPixelPlane before = planeOf(*picture);
    const SPixelPlane after = planeOf(*corrected);
    int32_t changedOutside = 0;
    for (int32_t row = 0; row < before.height; ++row) {
        for (int32_t column = 0; column < before.width; ++column) {
            const bool inAnEye =
                std::any_of(std::begin(officerPupils), std::end(officerPupils), [&](korvo::CPoint pupil) {
                    return std::hypot(column - pupil.x, row - pupil.y)
                        <= flatredeye::rimReach * portrait.pupilRadius + 1.0;
                });
            if (before.word(column, row) != after.word(column, row) && !inAnEye)
                ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    for (const korvo::CPoint pupil : officerPupils) {
        const uint8_t* centre = after.pixel(pupil.x, pupil.y);
        EXPECT_LE(centre[redByte], centre[greenByte] + 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DarkenedPortraitScan, testing::ValuesIn(darkenedPortraits),
                         caseName<SDarkenedPortrait>);

// Frames that cut a bright red pupil 13 pixels wide painted into
// portrait-officer-crop.jpg: above, below or at a side.
struct SCuttingFrame {
    const char* name;
    korvo::CRect frame;
};

void PrintTo(const SCuttingFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

const SCuttingFrame cuttingFrames[] = {
    {"24 x 20 from 3 pixels above its centre", {leftPupil.x - 12, leftPupil.y - 3, 24, 20}},
    {"24 x 20 from 5 pixels above its centre", {leftPupil.x - 12, leftPupil.y - 5, 24, 20}},
    {"24 x 20 to 5 pixels below its centre", {leftPupil.x - 12, leftPupil.y - 15, 24, 20}},
    {"24 x 24 from 5 pixels left of its centre", {leftPupil.x - 5, leftPupil.y - 12, 24, 24}},
};

int32_t changedOutside(IRGBAImage& before, IRGBAImage& after, const korvo::CRect& frame)
{
    const SPixelPlane a = planeOf(before);
    const SPixelPlane b = planeOf(after);
    int32_t changed = 0;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            const bool inFrame =
                x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height;
            changed += !inFrame && a.word(x, y) != b.word(x, y) ? 1 : 0;
        }
    }
    return changed;
}

class CuttingFrameScan : public testing::TestWithParam<SCuttingFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: the correction of an eye found in a small frame reached past
// the frame, changing pixels the user had not framed; in place and by the
// redo stream alike.
TEST_P(CuttingFrameScan, correctsNoPixelOutsideTheFrame)
{
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer-crop.jpg");
    ASSERT_TRUE(picture);
    flatredeye::paintPupil(planeOf(*picture), leftPupil.x, leftPupil.y, 6.5, glowOfRed(210.0));
    const korvo::CRect& frame = GetParam().frame;
    m_remover->init(picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), 1);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    m_remover->removeRedEye(corrected.get(), 0);
    EXPECT_EQ(changedOutside(*picture, *corrected, frame), 0);
    ASSERT_EQ(m_remover->writeRedEyeUndoRedo(0, m_services.uri("redo").get(), m_services.uri("undo").get()), 0);
    const P<IRGBAImage> redone = m_remover->handleUndoRedo(picture.get(), m_services.uri("redo").get());
    EXPECT_EQ(changedOutside(*picture, *redone, frame), 0) << "by the redo stream";
}

// Regression: a frame's edge across a pupil was taken for one only above or
// below it, so that a pupil in a turned picture cut off at its side by the
// frame was missed.
TEST_P(CuttingFrameScan, findsThePupilWhicheverWayThePictureIsTurnedOrMirrored)
{
    const P<IRGBAImage> upright = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer-crop.jpg");
    ASSERT_TRUE(upright);
    flatredeye::paintPupil(planeOf(*upright), leftPupil.x, leftPupil.y, 6.5, glowOfRed(210.0));
    for (const bool mirrored : {false, true}) {
        for (int32_t quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
            SCOPED_TRACE(std::string(mirrored ? "mirrored, " : "") + std::to_string(90 * quarterTurns) + " degrees");
            const STurn turn{mirrored, quarterTurns};
            const P<IRGBAImage> picture = turn.pictureOf(*upright);
            const korvo::CRect frame = turn.rectIn(upright->getSize(), GetParam().frame);
            m_remover->init(picture.get());
            ASSERT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), 1);
            const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
            m_remover->removeRedEye(corrected.get(), 0);
            EXPECT_EQ(changedOutside(*picture, *corrected, frame), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, CuttingFrameScan, testing::ValuesIn(cuttingFrames), caseName<SCuttingFrame>);

}
