// The eye finder's cascade read from Debian's opencv-data and searched over
// the tests' photos: it finds the eyes of real faces where they are, and
// nothing in photos without faces; those of a face lying on its side when
// the search turns the region back; the one round a point when only the
// windows holding it are weighed; and the cascade reader's refusals of
// broken files.
#include "redeye/CascadeSearch.h"

#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

struct SEyePhoto {
    const char* fixture;
    // The eyes the search must find, marked by their pupils' centres; none
    // in a photo without a face.
    std::vector<korvo::CPoint> eyes;
};

void PrintTo(const SEyePhoto& photo, std::ostream* os)
{
    *os << photo.fixture;
}

const SEyePhoto eyePhotos[] = {
    // The right eye of the officer before the flag; her left eye, in the
    // shadow of her cap, is found by no search of this cascade.
    {"portrait-officer.jpg", {{306, 186}}},
    {"man-portrait.jpg", {{328, 209}, {442, 211}}},
    {"astronaut-face-crop.jpg", {{74, 59}, {116, 62}}},
    {"night-bridge.jpg", {}},
    {"hazy-pagoda-storey-crop.jpg", {}},
};

bool contains(const korvo::CRect& box, korvo::CPoint point)
{
    return point.x >= box.x && point.y >= box.y && point.x < box.x + box.width && point.y < box.y + box.height;
}

class EyeSearch : public testing::TestWithParam<SEyePhoto> {};

TEST_P(EyeSearch, findsEachMarkedEyeAndNothingElse)
{
    const SHaarCascade cascade = readHaarCascade(eyeCascadePath);
    const korvo::P<korvo::gui::IRGBAImage> picture =
        readJpegPicture(std::string(REDEYE_TEST_DATA_FOLDER "/") + GetParam().fixture);
    ASSERT_TRUE(picture);
    const SConstPixelPlane pixels = constPlaneOf(*picture);
    const std::vector<SCascadeObject> found =
        findWithCascade(cascade, pixels, {0, 0, pixels.width, pixels.height}, {});
    ASSERT_EQ(found.size(), GetParam().eyes.size());
    for (const korvo::CPoint eye : GetParam().eyes) {
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                [&](const SCascadeObject& object) { return contains(object.box, eye); }),
                  1)
            << "the eye at " << eye.x << ", " << eye.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Photos, EyeSearch, testing::ValuesIn(eyePhotos));

TEST(EyeSearch, findsAnEyeInASearchRegionAroundIt)
{
    // A search of a region round one eye only, at window sizes of an eye:
    // the region's edges do not hide it.
    const SHaarCascade cascade = readHaarCascade(eyeCascadePath);
    const korvo::P<korvo::gui::IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/man-portrait.jpg");
    ASSERT_TRUE(picture);
    const std::vector<SCascadeObject> found =
        findWithCascade(cascade, constPlaneOf(*picture), {380, 150, 120, 120}, {40.0, 90.0, 1.1, 3});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(contains(found[0].box, {442, 211}));
}

struct STurnedPortrait {
    const char* name;
    EPictureTurn pictureTurn;
    ESearchTurn searchTurn;
};

void PrintTo(const STurnedPortrait& portrait, std::ostream* os)
{
    *os << portrait.name;
}

const STurnedPortrait turnedPortraits[] = {
    {"turned clockwise, searched turned back anticlockwise", EPictureTurn::clockwise, ESearchTurn::anticlockwise},
    {"turned anticlockwise, searched turned back clockwise", EPictureTurn::anticlockwise, ESearchTurn::clockwise},
    {"upside down, searched turned back by half", EPictureTurn::halfTurn, ESearchTurn::halfTurn},
};

class TurnedEyeSearch : public testing::TestWithParam<STurnedPortrait> {};

// The cascade knows upright eyes only: a face lying on its side or upside
// down is found by a search that turns the region back, its eyes given
// where they lie in the picture searched.
TEST_P(TurnedEyeSearch, findsTheEyesOfATurnedFaceWhereTheyLie)
{
    const SHaarCascade cascade = readHaarCascade(eyeCascadePath);
    const korvo::P<korvo::gui::IRGBAImage> portrait = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/man-portrait.jpg");
    ASSERT_TRUE(portrait);
    const korvo::CSize size = portrait->getSize();
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureTurned(*portrait, GetParam().pictureTurn);
    const SConstPixelPlane pixels = constPlaneOf(*picture);
    const korvo::CRect whole{0, 0, pixels.width, pixels.height};
    SCascadeSearch search;
    search.turn = GetParam().searchTurn;
    const std::vector<SCascadeObject> found = findWithCascade(cascade, pixels, whole, search);
    ASSERT_EQ(found.size(), 2u);
    for (const korvo::CPoint eye : {korvo::CPoint{328, 209}, korvo::CPoint{442, 211}}) {
        const korvo::CPoint turned = pointTurned(eye, size, GetParam().pictureTurn);
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                [&](const SCascadeObject& object) { return contains(object.box, turned); }),
                  1)
            << "the eye at " << eye.x << ", " << eye.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Photos, TurnedEyeSearch, testing::ValuesIn(turnedPortraits));

struct SSearchRoundAPoint {
    const char* name;
    // How the man's portrait is turned before it is searched; none: upright.
    std::optional<EPictureTurn> pictureTurn;
    ESearchTurn searchTurn;
    // The eye searched round and the other one, in the upright portrait.
    korvo::CPoint eye;
    korvo::CPoint otherEye;
};

void PrintTo(const SSearchRoundAPoint& search, std::ostream* os)
{
    *os << search.name;
}

const SSearchRoundAPoint searchesRoundAPoint[] = {
    {"the left eye, upright", std::nullopt, ESearchTurn::upright, {328, 209}, {442, 211}},
    {"the right eye, upright", std::nullopt, ESearchTurn::upright, {442, 211}, {328, 209}},
    {"the left eye, turned clockwise", EPictureTurn::clockwise, ESearchTurn::anticlockwise, {328, 209}, {442, 211}},
    {"the right eye, turned anticlockwise",
     EPictureTurn::anticlockwise,
     ESearchTurn::clockwise,
     {442, 211},
     {328, 209}},
    {"the left eye, upside down", EPictureTurn::halfTurn, ESearchTurn::halfTurn, {328, 209}, {442, 211}},
};

class EyeSearchRoundAPoint : public testing::TestWithParam<SSearchRoundAPoint> {};

// A search round a point weighs only the windows that hold it: of the
// man's eyes it finds the one round the point, where the search of the
// whole portrait finds it, and not the other.
TEST_P(EyeSearchRoundAPoint, findsTheEyeRoundThePointAsTheWholeSearchDoes)
{
    const SSearchRoundAPoint& round = GetParam();
    const SHaarCascade cascade = readHaarCascade(eyeCascadePath);
    const korvo::P<korvo::gui::IRGBAImage> portrait = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/man-portrait.jpg");
    ASSERT_TRUE(portrait);
    const korvo::CSize size = portrait->getSize();
    const auto turned = [&](korvo::CPoint point) {
        return round.pictureTurn ? pointTurned(point, size, *round.pictureTurn) : point;
    };
    const korvo::P<korvo::gui::IRGBAImage> picture =
        round.pictureTurn ? pictureTurned(*portrait, *round.pictureTurn) : portrait;
    const SConstPixelPlane pixels = constPlaneOf(*picture);
    const korvo::CRect whole{0, 0, pixels.width, pixels.height};
    SCascadeSearch search;
    search.turn = round.searchTurn;
    const korvo::CPoint eye = turned(round.eye);
    const std::vector<SCascadeObject> all = findWithCascade(cascade, pixels, whole, search);
    const auto eyeInAll = std::find_if(all.begin(), all.end(),
                                       [&](const SCascadeObject& object) { return contains(object.box, eye); });
    ASSERT_NE(eyeInAll, all.end());

    search.heldPoint = SPicturePoint{double(eye.x), double(eye.y)};
    const std::vector<SCascadeObject> found = findWithCascade(cascade, pixels, whole, search);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].box, eyeInAll->box);
    EXPECT_FALSE(contains(found[0].box, turned(round.otherEye)));
}

INSTANTIATE_TEST_SUITE_P(Photos, EyeSearchRoundAPoint, testing::ValuesIn(searchesRoundAPoint));

struct SBrokenCascade {
    const char* name;
    const char* text;
};

void PrintTo(const SBrokenCascade& cascade, std::ostream* os)
{
    *os << cascade.name;
}

#define CASCADE_START                                                                                               \
    "<?xml version=\"1.0\"?><opencv_storage><cascade><stageType>BOOST</stageType><featureType>HAAR</featureType>"   \
    "<height>4</height><width>4</width>"
#define ONE_STAGE                                                                                                   \
    "<stages><_><stageThreshold>0</stageThreshold><weakClassifiers><_><internalNodes>0 -1 0 0.5</internalNodes>"    \
    "<leafValues>-1 1</leafValues></_></weakClassifiers></_></stages>"
#define ONE_FEATURE "<features><_><rects><_>0 0 2 4 -1.</_><_>2 0 2 4 1.</_></rects></_></features>"

const SBrokenCascade brokenCascades[] = {
    {"no XML", "not a cascade"},
    {"no cascade", "<?xml version=\"1.0\"?><opencv_storage></opencv_storage>"},
    {"other features",
     "<?xml version=\"1.0\"?><opencv_storage><cascade><stageType>BOOST</stageType><featureType>LBP</featureType>"
     "<height>4</height><width>4</width>" ONE_STAGE ONE_FEATURE "</cascade></opencv_storage>"},
    {"no stages", CASCADE_START ONE_FEATURE "</cascade></opencv_storage>"},
    {"a missing feature",
     CASCADE_START
     "<stages><_><stageThreshold>0</stageThreshold><weakClassifiers><_><internalNodes>0 -1 1 0.5</internalNodes>"
     "<leafValues>-1 1</leafValues></_></weakClassifiers></_></stages>" ONE_FEATURE "</cascade></opencv_storage>"},
    {"a missing leaf",
     CASCADE_START
     "<stages><_><stageThreshold>0</stageThreshold><weakClassifiers><_><internalNodes>0 -2 0 0.5</internalNodes>"
     "<leafValues>-1 1</leafValues></_></weakClassifiers></_></stages>" ONE_FEATURE "</cascade></opencv_storage>"},
    {"a node pointing back",
     CASCADE_START
     "<stages><_><stageThreshold>0</stageThreshold><weakClassifiers><_><internalNodes>1 -1 0 0.5 1 0 0 0.5"
     "</internalNodes><leafValues>-1 1</leafValues></_></weakClassifiers></_></stages>" ONE_FEATURE
     "</cascade></opencv_storage>"},
    {"a rectangle outside the window",
     CASCADE_START ONE_STAGE
     "<features><_><rects><_>0 0 2 5 -1.</_></rects></_></features></cascade></opencv_storage>"},
    {"a tilted feature",
     CASCADE_START ONE_STAGE
     "<features><_><rects><_>0 0 2 4 -1.</_></rects><tilted>1</tilted></_></features></cascade></opencv_storage>"},
    {"a number it cannot read",
     CASCADE_START ONE_STAGE
     "<features><_><rects><_>0 0 2 x4 -1.</_></rects></_></features></cascade></opencv_storage>"},
};

class BrokenCascade : public testing::TestWithParam<SBrokenCascade> {};

TEST_P(BrokenCascade, isRefusedWithTheFileNamed)
{
    const testsupport::TemporaryFolder folder;
    const std::string path = folder.file("cascade.xml");
    std::ofstream(path) << GetParam().text;
    try {
        readHaarCascade(path);
        FAIL() << "read";
    } catch (const korvo::CError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenCascade, testing::ValuesIn(brokenCascades));

TEST(BrokenCascade, aMissingFileIsRefused)
{
    const testsupport::TemporaryFolder folder;
    EXPECT_THROW(readHaarCascade(folder.file("none.xml")), korvo::CError);
}

TEST(HaarCascade, aSmallValidCascadeIsRead)
{
    const testsupport::TemporaryFolder folder;
    const std::string path = folder.file("cascade.xml");
    std::ofstream(path) << CASCADE_START ONE_STAGE ONE_FEATURE "</cascade></opencv_storage>";
    const SHaarCascade cascade = readHaarCascade(path);
    EXPECT_EQ(cascade.windowWidth, 4);
    ASSERT_EQ(cascade.stages.size(), 1u);
    ASSERT_EQ(cascade.features.size(), 1u);
    EXPECT_EQ(cascade.features[0].rectCount, 2);
    EXPECT_EQ(cascade.features[0].rects[1].x, 2);
    EXPECT_DOUBLE_EQ(cascade.features[0].rects[1].weight, 1.0);
}

}
