// The face finder round an eye, searched over the tests' photos: the man's
// eyes lie in the upper half of the face it finds round them, upright or
// with his face lying on its side or upside down and the search turned
// back; a box at his mouth, the eye with the face round it hidden, the eye
// searched the wrong way round, and a pagoda's storey lie in no face.
#include "redeye/EyeInAFace.h"

#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace imgu;
using namespace redeyetest;

namespace {

struct SFaceCase {
    const char* name;
    const char* fixture;
    // The centre of the box taken for an eye in the upright photo, and its
    // side.
    korvo::CPoint centre;
    int32_t side;
    // How the photo is turned before the search; none: upright.
    std::optional<EPictureTurn> pictureTurn;
    ESearchTurn searchTurn;
    // Whether all but the box is a flat grey when the face is searched for.
    bool faceHidden;
    bool inAFace;
};

void PrintTo(const SFaceCase& face, std::ostream* os)
{
    *os << face.name;
}

// The man's eyes lie at (328, 209) and (442, 211), his face 250 pixels wide,
// his mouth at about (385, 330); the eye finder's boxes round them are about
// 50 pixels across.
const SFaceCase faceCases[] = {
    {"the man's left eye", "man-portrait.jpg", {328, 209}, 50, std::nullopt, ESearchTurn::upright, false, true},
    {"the man's right eye", "man-portrait.jpg", {442, 211}, 50, std::nullopt, ESearchTurn::upright, false, true},
    {"a smaller box round the man's left eye",
     "man-portrait.jpg",
     {328, 209},
     36,
     std::nullopt,
     ESearchTurn::upright,
     false,
     true},
    {"the man's left eye, the photo turned clockwise and searched turned back",
     "man-portrait.jpg",
     {328, 209},
     50,
     EPictureTurn::clockwise,
     ESearchTurn::anticlockwise,
     false,
     true},
    {"the man's right eye, the photo turned anticlockwise and searched turned back",
     "man-portrait.jpg",
     {442, 211},
     50,
     EPictureTurn::anticlockwise,
     ESearchTurn::clockwise,
     false,
     true},
    {"the man's left eye, the photo upside down and searched turned back by half",
     "man-portrait.jpg",
     {328, 209},
     50,
     EPictureTurn::halfTurn,
     ESearchTurn::halfTurn,
     false,
     true},
    {"the man's left eye, the photo turned clockwise and searched upright",
     "man-portrait.jpg",
     {328, 209},
     50,
     EPictureTurn::clockwise,
     ESearchTurn::upright,
     false,
     false},
    {"a box at the man's mouth",
     "man-portrait.jpg",
     {385, 330},
     50,
     std::nullopt,
     ESearchTurn::upright,
     false,
     false},
    {"the man's left eye with his face hidden",
     "man-portrait.jpg",
     {328, 209},
     50,
     std::nullopt,
     ESearchTurn::upright,
     true,
     false},
    {"a storey of a pagoda",
     "hazy-pagoda-storey-crop.jpg",
     {128, 48},
     24,
     std::nullopt,
     ESearchTurn::upright,
     false,
     false},
};

class EyeInAFace : public testing::TestWithParam<SFaceCase> {};

TEST_P(EyeInAFace, holdsTheEyesOfAFaceOnly)
{
    const SFaceCase& face = GetParam();
    const SHaarCascade* faces = faceCascade();
    ASSERT_TRUE(faces);
    korvo::P<korvo::gui::IRGBAImage> picture =
        readJpegPicture(std::string(REDEYE_TEST_DATA_FOLDER "/") + face.fixture);
    ASSERT_TRUE(picture);
    korvo::CPoint centre = face.centre;
    if (face.pictureTurn) {
        centre = pointTurned(centre, picture->getSize(), *face.pictureTurn);
        picture = pictureTurned(*picture, *face.pictureTurn);
    }
    const korvo::CRect eye{centre.x - face.side / 2, centre.y - face.side / 2, face.side, face.side};
    SGreyRegion region = greyRegionOf(constPlaneOf(*picture), faceRegionRound(eye));
    ASSERT_GT(region.rect.width, 0);
    if (face.faceHidden) {
        for (int32_t y = region.rect.y; y < region.rect.y + region.rect.height; ++y) {
            for (int32_t x = region.rect.x; x < region.rect.x + region.rect.width; ++x) {
                if (x < eye.x || y < eye.y || x >= eye.x + eye.width || y >= eye.y + eye.height)
                    region.at(x, y) = 128.0;
            }
        }
    }
    EXPECT_EQ(isEyeOfAFace(faces, region, eye, face.searchTurn), face.inAFace);
}

INSTANTIATE_TEST_SUITE_P(Photos, EyeInAFace, testing::ValuesIn(faceCases), caseName<SFaceCase>);

TEST(EyeInAFace, holdsNoEyeWithoutItsCascade)
{
    const korvo::P<korvo::gui::IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/man-portrait.jpg");
    ASSERT_TRUE(picture);
    const korvo::CRect eye{303, 184, 50, 50};
    EXPECT_FALSE(isEyeOfAFace(nullptr, greyRegionOf(constPlaneOf(*picture), faceRegionRound(eye)), eye,
                              ESearchTurn::upright));
}

}
