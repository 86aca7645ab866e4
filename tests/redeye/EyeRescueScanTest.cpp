// Scans of real photos for the rescue of pupils inside eyes: a real-like red
// pupil painted into an eye of a real face (man-portrait.jpg,
// face-closeup.jpg), upright, lying on its side or upside down, which the
// strict pupil check refuses or finds only a piece of, is found inside the
// eye that the eye finder finds round it, also where the band test finds no
// face beside it, and its correction stays in the pupil; lights under a
// skyline at dusk, lit girders of a bridge at night, red seats and red
// shirts, which pass the looser checks of a pupil inside an eye, lie in no
// eye and stay as they are.
#include "redeye/EyeRescue.h"
#include "redeye/RedEyeRemover.h"

#include "JpegTestPicture.h"
#include "RealRedEyePainter.h"
#include "RedEyeTestSupport.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "support/RecordingLogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

struct SPaintedPupil {
    double x;
    double y;
    double radius;
    uint64_t look;
};

struct SRescueCase {
    const char* name;
    const char* fixture;
    double scale; // of the photo as it is scanned, whole
    // The quality the photo is saved again as a JPEG at (4:2:0) once the
    // pupil is painted; 0: not saved again.
    int resavedQuality;
    // The pupil painted, which the scan must find; none: the scan finds no
    // eye.
    std::optional<SPaintedPupil> pupil;
    // How the photo is turned once painted and saved (a camera held on its
    // side); none: upright.
    std::optional<EPictureTurn> turn;
    // How the photo and its copy saved again are decoded.
    EJpegDecoding decoding = EJpegDecoding::accurate;
};

void PrintTo(const SRescueCase& rescue, std::ostream* os)
{
    *os << rescue.name;
}

// The man's eyes lie at (328, 209) and (442, 211), his face 250 pixels wide:
// pupils of 3 % of it, in looks whose shallow red and reddish iris the
// strict check refuses.
const SRescueCase rescueCases[] = {
    {"a real-like pupil in the man's left eye", "man-portrait.jpg", 1.0, 0, SPaintedPupil{328, 209, 3.75, 5},
     std::nullopt},
    {"a real-like pupil in the man's right eye", "man-portrait.jpg", 1.0, 0, SPaintedPupil{442, 211, 3.75, 5},
     std::nullopt},
    {"a larger real-like pupil in the man's right eye", "man-portrait.jpg", 1.0, 0, SPaintedPupil{442, 211, 5.0, 5},
     std::nullopt},
    // The JPEG smears the pupil's red into the iris round it, which the
    // rescued area must not carry into its correction.
    {"a larger real-like pupil in the man's left eye saved again at quality 75", "man-portrait.jpg", 1.0, 75,
     SPaintedPupil{328, 209, 6.5, 11}, std::nullopt},
    // The close-up's left eye at 1280 pixels (scaled by 1.6) lies at
    // (572.8, 132.8), the face 832 pixels wide: a pupil of 3 % of it, saved
    // as the camera saves it, whose pale glow the pixel classes take for
    // skin but for a piece of its deeper red.
    {"a real-like pale pupil in the close-up's left eye", "face-closeup.jpg", 1.6, 92,
     SPaintedPupil{572.8, 132.8, 12.5, 6}, std::nullopt},
    // A pupil whose pale glow the pixel classes take for skin but for an
    // arc of its deeper edge under the lid, whose rows end in that glow: in
    // the close-up's left eye at (358, 83) at its own size, its face 520
    // pixels wide, a pupil of 3 % of it.
    {"a pale pupil of 3 % of the close-up's face in its left eye", "face-closeup.jpg", 1.0, 92,
     SPaintedPupil{358, 83, 7.8, 0x959527681be25409}, std::nullopt},
    // A pupil of 1 % of the close-up's face at 1280 pixels, 8.3 pixels
    // across, in the left eye: the bands beside its red end in the wide
    // iris round it, so the band test finds no face beside it, which the
    // eye found round it shows.
    {"a pupil of 1 % of the close-up's face whose bands end in its iris", "face-closeup.jpg", 1.6, 92,
     SPaintedPupil{572.8, 132.8, 4.16, 25}, std::nullopt},
    // Pupils of 7 % of the man's face, which fill a larger share of their
    // eye than the pupils above: the eye found is four of their widths.
    {"a pupil of 7 % of the face in the man's left eye", "man-portrait.jpg", 1.0, 0, SPaintedPupil{328, 209, 9.0, 1},
     std::nullopt},
    {"a pupil of 7 % of the face in the man's left eye in another look", "man-portrait.jpg", 1.0, 0,
     SPaintedPupil{328, 209, 9.0, 4}, std::nullopt},
    // The man's face lying on its side, as a camera held on its side shows
    // it: the eye is found with the search turned back.
    {"a real-like pupil in the man's left eye, the photo turned clockwise", "man-portrait.jpg", 1.0, 0,
     SPaintedPupil{328, 209, 3.75, 5}, EPictureTurn::clockwise},
    {"a real-like pupil in the man's right eye, the photo turned anticlockwise", "man-portrait.jpg", 1.0, 0,
     SPaintedPupil{442, 211, 3.75, 5}, EPictureTurn::anticlockwise},
    // The close-up's face upside down (a child lying on its back, seen from
    // above its head), its left eye at 1280 pixels with a pupil of 3 % of
    // the face: the eye is found with the search turned back by half.
    {"a real-like pupil in the close-up's left eye, the photo upside down", "face-closeup.jpg", 1.6, 92,
     SPaintedPupil{572.8, 132.8, 12.48, 0x959527681be25409}, EPictureTurn::halfTurn,
     EJpegDecoding::asThePictureLoader},
    // The close-up's right pupil, 2 % of the face, read as the program reads
    // a photo: its glow joins the skin lit red round it in one area of the
    // skin's size; its deep-red core is the pupil.
    {"a real-like pupil joined to the close-up's ruddy skin", "face-closeup.jpg", 1.0, 92,
     SPaintedPupil{585, 170, 5.2, 0x959524681bf25408ull}, std::nullopt, EJpegDecoding::asThePictureLoader},
    {"a real-like pupil joined to the close-up's ruddy skin in another look", "face-closeup.jpg", 1.0, 92,
     SPaintedPupil{585, 170, 5.2, 0x959524681be25408ull}, std::nullopt, EJpegDecoding::asThePictureLoader},
    // The close-up's right eye at 1280 pixels (scaled by 1.6) lies at
    // (936, 272): a pupil of 3 % of the face, saved as the camera saves it,
    // whose area holds little more than its glow and its soft edge, so that
    // the area's rim is as red as its glow; its deep-red core, most of that
    // area, is the pupil.
    {"a real-like pupil that is most of its area in the close-up's right eye", "face-closeup.jpg", 1.6, 92,
     SPaintedPupil{936, 272, 12.48, 0x959527681bf25408ull}, std::nullopt, EJpegDecoding::asThePictureLoader},
    // The officer's right eye scaled by 1.5 lies at (459, 279), her face
    // 285 pixels wide: a pupil of 3 % of it, saved as the camera saves it,
    // whose red hides the eye round it from the eye finder but for a box of
    // less than four of its widths once its red is toned down; her face round
    // it lets that eye count.
    {"a real-like pupil in the officer's right eye, found in her face", "portrait-officer.jpg", 1.5, 92,
     SPaintedPupil{459, 279, 4.275, 0x482565411eaca7c9}, std::nullopt},
    // The officer's left eye at 1280 pixels (scaled by 1280 / 600) lies at
    // (473.6, 405.3), her face 405 pixels wide: a pupil of 2 % of it, saved
    // as the camera saves it, read as the program reads a photo, whose
    // outline catch lights and her lids bite into and whose rim her iris,
    // lit reddish by the flash, shares with it; a deep red, it passes inside
    // her eye with a pupil's looser outline and rim.
    {"a real-like pupil of 2 % of the officer's face in her left eye", "portrait-officer.jpg", 1280.0 / 600.0, 92,
     SPaintedPupil{473.6, 405.33, 4.053, 0x482566411e8ca7c8}, std::nullopt, EJpegDecoding::asThePictureLoader},
    // The close-up's left eye at 1280 pixels, read as the program reads a
    // photo: the area rescued round the pupil takes in the iris the flash
    // lit reddish round it; trimmed to the pupil's deeper red, its
    // correction leaves that iris.
    {"a real-like pupil in the close-up's left eye trimmed to its glow", "face-closeup.jpg", 1.6, 92,
     SPaintedPupil{572.8, 132.8, 12.48, 0x959527681bf25409}, std::nullopt, EJpegDecoding::asThePictureLoader},
};

// Photos without red eyes whose red things pass the looser checks of a
// pupil inside an eye; a suite of its own, as each scan is of a whole photo.
const SRescueCase photosWithoutPupils[] = {
    // Pale reds, round and ringed darker, that pass the looser checks.
    {"the girders of a bridge at night at its own size", "night-bridge.jpg", 1.0, 0, std::nullopt, std::nullopt},
    {"the girders of a bridge at night scaled to 1280 pixels", "night-bridge.jpg", 1.25, 0, std::nullopt,
     std::nullopt},
    // Red seats in the shade of a concert stage, and red shirts, whose
    // deeper reds grow into pale red light round them.
    {"the red seats behind a concert stage at its own size", "lamp-concert.jpg", 1.0, 0, std::nullopt, std::nullopt},
    {"the red seats behind a concert stage scaled to 1280 pixels", "lamp-concert.jpg", 1280.0 / 1024.0, 0,
     std::nullopt, std::nullopt},
    {"musicians in red shirts scaled to 1280 pixels", "mariachi.jpg", 1.25, 0, std::nullopt, std::nullopt},
    // Lights on a waterfront under a skyline at dusk, without the face
    // beside them: the eye finder takes the dark round one for an eye,
    // which shows no face beside the light either.
    {"lights under a skyline at dusk scaled to 1280 pixels", "dusk-skyline.jpg", 1.25, 0, std::nullopt,
     std::nullopt},
};

P<IRGBAImage> scaledPhoto(const char* fixture, double scale, EJpegDecoding decoding)
{
    const P<IRGBAImage> photo = readJpegPicture(std::string(REDEYE_TEST_DATA_FOLDER "/") + fixture, decoding);
    if (!photo || scale == 1.0)
        return photo;
    const korvo::CSize size = photo->getSize();
    const korvo::CSize scaled{static_cast<int32_t>(std::lround(size.width * scale)),
                              static_cast<int32_t>(std::lround(size.height * scale))};
    return korvo::gui::createRGBAImageFromScan(
        korvo::gui::createScalingScan(photo->mustCreateScan(imagetest::workingFormat().get(), nullptr, nullptr),
                                      scaled),
        *imagetest::workingFormat());
}

class EyeRescueScan : public testing::TestWithParam<SRescueCase> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

TEST_P(EyeRescueScan, findsThePupilInsideAnEyeAndNothingElse)
{
    const SRescueCase& rescue = GetParam();
    P<IRGBAImage> picture = scaledPhoto(rescue.fixture, rescue.scale, rescue.decoding);
    ASSERT_TRUE(picture);
    const realredeye::SRealEyeLook look = realredeye::drawRealEyeLook(rescue.pupil ? rescue.pupil->look : 0);
    if (rescue.pupil)
        realredeye::paintRealRedEye(planeOf(*picture), rescue.pupil->x, rescue.pupil->y, rescue.pupil->radius, look);
    if (rescue.resavedQuality > 0)
        picture = resavedAsJpeg(*picture, rescue.resavedQuality, rescue.decoding);
    ASSERT_TRUE(picture);
    std::optional<SPaintedPupil> pupil = rescue.pupil;
    if (rescue.turn) {
        if (pupil) {
            const korvo::CPoint turned = pointTurned(
                {static_cast<int32_t>(pupil->x), static_cast<int32_t>(pupil->y)}, picture->getSize(), *rescue.turn);
            pupil->x = turned.x;
            pupil->y = turned.y;
        }
        picture = pictureTurned(*picture, *rescue.turn);
    }
    const korvo::CSize size = picture->getSize();
    m_remover->init(picture.get());
    const int32_t count = m_remover->doRedEyeScan(0, 0, size.width, size.height, nullptr);
    ASSERT_EQ(count, pupil ? 1 : 0);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < count; ++eye)
        m_remover->removeRedEye(corrected.get(), eye);
    if (!pupil) {
        EXPECT_TRUE(bytesOf(*corrected) == bytesOf(*picture));
        return;
    }
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    m_remover->getRedEyeInfo(0, x, y, radius);
    // A large pupil's glow, lit off its middle, may lie a little aside.
    EXPECT_LE(std::hypot(x - pupil->x, y - pupil->y), std::max(2.0, pupil->radius / 4.0));
    // The glow's soft edge, two pixels more (where the glow's red runs on
    // in a strict pupil's correction or in a re-saved JPEG's chroma, coded
    // at half resolution), and a pixel of rounding.
    const double reach = pupil->radius * (1.0 + look.edgeWidth / 2.0) + 3.0;
    const SPixelPlane before = planeOf(*picture);
    const SPixelPlane after = planeOf(*corrected);
    int32_t changedOutside = 0;
    int32_t changedInside = 0;
    for (int32_t row = 0; row < before.height; ++row) {
        for (int32_t column = 0; column < before.width; ++column) {
            const bool changed = before.word(column, row) != after.word(column, row);
            const bool outside = std::hypot(column - pupil->x, row - pupil->y) > reach;
            changedOutside += changed && outside ? 1 : 0;
            changedInside += changed && !outside ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 0);
}

INSTANTIATE_TEST_SUITE_P(Photos, EyeRescueScan, testing::ValuesIn(rescueCases), caseName<SRescueCase>);
INSTANTIATE_TEST_SUITE_P(PhotosWithoutPupils, EyeRescueScan, testing::ValuesIn(photosWithoutPupils),
                         caseName<SRescueCase>);

// Without its cascade the eye finder rescues nothing (eyeCascade() is null),
// and reading it says so in one line of the log.
TEST(EyeRescue, saysOnceThatItsCascadeIsMissing)
{
    const P<testsupport::CRecordingLogManager> log = korvo::adopt(new testsupport::CRecordingLogManager);
    const P<korvo::ILogManager> previous = std::exchange(korvo::ILogManager::global, log);
    const std::optional<SHaarCascade> missing = readEyeCascade("/nonexistent/haarcascade_eye.xml");
    korvo::ILogManager::global = previous;
    EXPECT_FALSE(missing);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries.front().rfind("redEye: ", 0), 0u);
    EXPECT_NE(log->entries.front().find("Red pupils are found without it."), std::string::npos);
}

}
