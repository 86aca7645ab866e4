// The deep-red cores of red areas: a red pupil inside the ruddy skin joined
// to it is cut out as an area of its own, and a scan of a ruddy face finds
// the pupils its skin swallowed.
#include "redeye/DeepRedCores.h"
#include "redeye/RedEyeRemover.h"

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

// Skin that a flash turns ruddy: its red excess (90) is well below a red
// pupil's (170), but the pixel classes take it for red as well.
constexpr SColour ruddySkin{170, 80, 60};
// Red a little deeper than the ruddy skin's (excess 110): a blush, no pupil.
constexpr SColour blush{190, 80, 70};

// A shadow in a crease of the skin, deeper red than the skin round it
// (excess 105) but far from a pupil's.
constexpr SColour crease{175, 70, 60};

// A band painted over the patch before the disks.
struct SBand {
    korvo::CRect box;
    SColour colour;
};

// A disk painted over the patch.
struct SDisk {
    korvo::CPoint centre;
    int32_t radius;
    SColour colour;
};

// A core found: the centre of its box and its point count.
struct SFoundCore {
    korvo::CPoint centre;
    int32_t points;

    bool operator==(const SFoundCore&) const = default;
};

void PrintTo(const SFoundCore& core, std::ostream* os)
{
    *os << core.points << " points round (" << core.centre.x << ", " << core.centre.y << ")";
}

struct SCoreCase {
    const char* name;
    // The patch of ruddy skin that makes up the whole area.
    korvo::CSize patch;
    // Painted over the patch in their order, over the bands.
    std::vector<SDisk> disks;
    // The cores found, in the order found.
    std::vector<SFoundCore> cores;
    // Painted over the patch first.
    std::vector<SBand> bands = {};
};

void PrintTo(const SCoreCase& coreCase, std::ostream* os)
{
    *os << coreCase.name;
}

// A disk of radius 3 holds 29 pixels, one of radius 4 49, of radius 5 81,
// of radius 6 113.
const SCoreCase coreCases[] = {
    {"a pupil in ruddy skin", {30, 30}, {{{15, 15}, 4, pupil}}, {{{15, 15}, 49}}},
    {"two pupils in ruddy skin, the deeper first",
     {40, 20},
     {{{10, 10}, 3, {230, 50, 50}}, {{30, 10}, 4, pupil}},
     {{{10, 10}, 29}, {{30, 10}, 49}}},
    // The core stops where the crease's shallower red begins: grown into
    // the crease, it would stand too little above the skin round it.
    {"a pupil on a crease of the skin",
     {30, 30},
     {{{15, 15}, 4, pupil}},
     {{{15, 15}, 49}},
     {{{0, 20, 30, 3}, crease}}},
    {"ruddy skin alone", {30, 30}, {}, {}},
    {"a blush barely deeper than the skin", {30, 30}, {{{15, 15}, 5, blush}}, {}},
    // The pupil is most of its area, ringed by a little skin: its core is
    // the whole pupil.
    {"a pupil ringed by a little ruddy skin", {16, 16}, {{{8, 8}, 6, pupil}}, {{{8, 8}, 113}}},
    // The deep part is no pupil in skin but most of the area.
    {"deep red over most of the area", {20, 12}, {{{10, 6}, 9, pupil}}, {}},
    // Once the deep red round it is taken, the skin left inside it grows
    // into a core of its own, no deeper than the red round it.
    {"a spot of skin in deep red", {24, 24}, {{{12, 12}, 20, pupil}, {{12, 12}, 3, ruddySkin}}, {}},
    // An area of at most leastSplitAreaPoints is weighed as it is.
    {"a pupil in a small patch of skin", {14, 14}, {{{7, 7}, 4, pupil}}, {}},
};

class DeepRedCores : public testing::TestWithParam<SCoreCase> {};

TEST_P(DeepRedCores, cutsOutTheDeepRedPartsOfAnArea)
{
    const SCoreCase& coreCase = GetParam();
    const P<IRGBAImage> picture = pictureOf(coreCase.patch.width, coreCase.patch.height, ruddySkin);
    const SPixelPlane plane = planeOf(*picture);
    for (const SBand& band : coreCase.bands)
        fillRect(plane, band.box, band.colour);
    for (const SDisk& disk : coreCase.disks)
        fillDisk(plane, disk.centre.x, disk.centre.y, disk.radius, disk.colour);
    const P<CPixelArea> area = korvo::adopt(new CPixelArea(plane.width, plane.height));
    for (int32_t y = 0; y < plane.height; ++y) {
        for (int32_t x = 0; x < plane.width; ++x)
            area->addPoint(y * plane.width + x, x, y);
    }

    const std::vector<P<CPixelArea>> cores = deepRedCoresOf(*area, constPlaneOf(*picture));
    std::vector<SFoundCore> found;
    for (const P<CPixelArea>& core : cores) {
        EXPECT_EQ(core->state, CPixelArea::stateListed);
        found.push_back(
            {{int32_t(std::lround(core->centreX)), int32_t(std::lround(core->centreY))}, core->getPointCount()});
    }
    EXPECT_EQ(found, coreCase.cores);
}

INSTANTIATE_TEST_SUITE_P(Areas, DeepRedCores, testing::ValuesIn(coreCases), caseName<SCoreCase>);

// A drawn face whose skin is ruddy round its two red eyes (RedEyeTestSupport.h's
// eye), from the brows to the cheeks: the lids touch the pupils above and
// below, so that each pupil's red joins the ruddy skin's. Each pupil is its
// area's deep-red core, whose rim is less red than its glow by how it was
// cut; with no eye the eye finder finds round it (a drawn face shows none),
// no core is taken, framed whole, over the eyes, or tightly over one eye.
struct SRuddyFaceFrame {
    const char* name;
    korvo::CRect frame;
};

void PrintTo(const SRuddyFaceFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

constexpr korvo::CRect ruddyFaceArea{20, 10, 160, 110};
constexpr korvo::CRect ruddyBrowsToCheeks{20, 30, 160, 40};
constexpr int32_t ruddyFacePupilRadius = 4;

const SRuddyFaceFrame ruddyFaceFrames[] = {
    {"the whole picture", {0, 0, 200, 130}},
    {"the eyes", {30, 30, 140, 32}},
    {"the right eye", {122, 34, 36, 24}},
};

class RuddyFaceScan : public testing::TestWithParam<SRuddyFaceFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

TEST_P(RuddyFaceScan, takesNoDeepRedCoreOutsideAnEye)
{
    const P<IRGBAImage> picture = pictureOf(200, 130);
    const SPixelPlane plane = planeOf(*picture);
    fillRect(plane, ruddyFaceArea, skin);
    fillRect(plane, ruddyBrowsToCheeks, ruddySkin);
    for (const korvo::CPoint eye : {korvo::CPoint{60, 46}, korvo::CPoint{140, 46}})
        paintEye(plane, eye.x, eye.y, ruddyFacePupilRadius);
    m_remover->init(picture.get());
    const korvo::CRect& frame = GetParam().frame;
    EXPECT_EQ(m_remover->doRedEyeScan(frame.x, frame.y, frame.width, frame.height, nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, RuddyFaceScan, testing::ValuesIn(ruddyFaceFrames), caseName<SRuddyFaceFrame>);

}
