// The test that tells red pupils from other red areas of a face and of what
// lies beside it: the glow against the ring around the area, the roundness,
// the size against the frame and the rim on both sides, wherever the area
// lies in the frame. Each case names the check that must refuse it, in the
// order the checks run.
#include "redeye/PupilCheck.h"

#include "redeye/EyeRescue.h"

#include "PortraitTestSupport.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

constexpr SColour dimPupil{125, 30, 32};
constexpr SColour shadedRed{120, 20, 22};
// Reds that the pixel test takes for a pupil's but whose red excess is less
// than 0.6 of their red: a pink dress, a red lamp seen through haze.
constexpr SColour pinkCloth{172, 82, 80};
constexpr SColour hazyLamp{118, 58, 50};

// The check that refuses an area, or none: a pupil.
using ORefusal = std::optional<EPupilCheck>;
constexpr ORefusal aPupil = std::nullopt;

std::string nameOf(ORefusal refusal)
{
    if (!refusal)
        return "a pupil, refused by no check";
    switch (*refusal) {
    case EPupilCheck::eyeSized:
        return "refused: not eye-sized";
    case EPupilCheck::deepRed:
        return "refused: not a deep red";
    case EPupilCheck::rimInTheBuffer:
        return "refused: no rim in the buffer";
    case EPupilCheck::darkerAtItsRowsEnds:
        return "refused: not darker at its rows' ends";
    case EPupilCheck::glowAboveItsRim:
        return "refused: glows too little above its rim";
    case EPupilCheck::filledOutline:
        return "refused: holes in its outline";
    case EPupilCheck::roundOutline:
        return "refused: not round";
    case EPupilCheck::ringedAllAround:
        return "refused: not ringed all around";
    case EPupilCheck::glowAgainstItsRing:
        return "refused: glows too little against its ring";
    }
    return "refused by an unknown check";
}

// Whether painted pixels join the area or only lie around it.
enum class EPaint { area, around };

// A buffer of 40 x 40 pixels and the area of the pixels painted into it.
struct SScene {
    SScene() : pixels(size_t(width) * height * 4), area(korvo::adopt(new CPixelArea(width, height))) {}

    SPixelPlane plane() { return planeOf(pixels.data(), width, height); }
    SConstPixelPlane constPlane() const { return planeOf(pixels.data(), width, height); }

    void fill(SColour colour) { fillRect(plane(), {0, 0, width, height}, colour); }
    // The pixels within the radius of the centre, from the row on.
    void paintDisk(korvo::CPoint centre, int32_t radius, SColour colour, EPaint part, int32_t fromRow = -1000)
    {
        for (int32_t y = std::max(centre.y - radius, fromRow); y <= centre.y + radius; ++y) {
            for (int32_t x = centre.x - radius; x <= centre.x + radius; ++x) {
                const int32_t dx = x - centre.x;
                const int32_t dy = y - centre.y;
                if (dx * dx + dy * dy <= radius * radius && isInside(plane(), x, y))
                    paint(x, y, colour, part);
            }
        }
    }
    void paintRect(korvo::CRect rect, SColour colour, EPaint part)
    {
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
                paint(x, y, colour, part);
        }
    }
    void paint(int32_t x, int32_t y, SColour colour, EPaint part)
    {
        plane().setWord(x, y, wordOf(colour));
        if (part == EPaint::area)
            area->addPoint(y * width + x, x, y);
    }
    // Every channel of every pixel times the factor.
    void dim(double factor)
    {
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (i % 4 != alphaByte)
                pixels[i] = static_cast<uint8_t>(std::lround(pixels[i] * factor));
        }
    }

    std::string refusal() { return nameOf(refusingPupilCheck(*area, constPlane(), {1024, 768})); }

    // The scene mirrored left to right when asked, then turned clockwise by
    // quarter turns: its pixels and its area's points.
    SScene turned(bool mirrored, int32_t quarterTurns) const
    {
        SScene result;
        const auto place = [&](int32_t x, int32_t y) {
            if (mirrored)
                x = width - 1 - x;
            for (int32_t turn = 0; turn < quarterTurns; ++turn)
                std::tie(x, y) = std::pair{height - 1 - y, x};
            return korvo::CPoint{x, y};
        };
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const korvo::CPoint to = place(x, y);
                result.plane().setWord(to.x, to.y, constPlane().word(x, y));
            }
        }
        for (const SAreaPoint& point : area->getPoints()) {
            const korvo::CPoint to = place(point.x, point.y);
            result.area->addPoint(to.y * width + to.x, to.x, to.y);
        }
        return result;
    }

    // Calls check with the scene mirrored or not and turned by each number
    // of quarter turns, traced.
    template <typename Check>
    void forEachTurning(Check check) const
    {
        for (const bool mirrored : {false, true}) {
            for (int32_t quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
                SCOPED_TRACE(std::string(mirrored ? "mirrored, " : "") + std::to_string(90 * quarterTurns)
                             + " degrees");
                SScene scene = turned(mirrored, quarterTurns);
                check(scene, quarterTurns);
            }
        }
    }

    static constexpr int32_t width = 40;
    static constexpr int32_t height = 40;
    std::vector<uint8_t> pixels;
    korvo::P<CPixelArea> area;
};

struct SPupilCase {
    const char* name;
    void (*paint)(SScene& scene);
    // The check that must refuse the area: a row fails when another one
    // refuses it, or none.
    ORefusal refusedBy;
};

void PrintTo(const SPupilCase& c, std::ostream* os)
{
    *os << c.name;
}

const SPupilCase pupilCases[] = {
    {"a red disk in a brown iris",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 5, pupil, EPaint::area);
     },
     aPupil},
    // A red disk without an iris ring meets brighter skin at its rim.
    {"a red disk straight on pale skin",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 5, pupil, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a dim red disk in a brown iris",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 5, dimPupil, EPaint::area);
     },
     aPupil},
    // The rim of a small dim pupil catches a pale fleck of the iris on one
    // side: lighter than the glow there, darker on the whole.
    {"a dim red disk in a brown iris with a pale fleck beside it",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 8, brownIris, EPaint::around);
         scene.paintRect({23, 17, 2, 7}, {140, 124, 110}, EPaint::around);
         scene.paintDisk({20, 20}, 3, dimPupil, EPaint::area);
     },
     aPupil},
    // A catch light up left in a pupil a few pixels wide, at its rim: lighter
    // than the glow on one side of its rows and of its columns.
    {"a small red area in a dark iris, a catch light at its rim",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 6, {55, 30, 12}, EPaint::around);
         scene.paintRect({18, 19, 1, 1}, {159, 107, 101}, EPaint::around);
         scene.paintRect({19, 19, 1, 1}, {229, 156, 152}, EPaint::around);
         scene.paint(20, 19, {104, 22, 18}, EPaint::area);
         scene.paint(18, 20, {104, 24, 19}, EPaint::area);
         scene.paint(19, 20, {206, 42, 40}, EPaint::area);
         scene.paint(20, 20, {103, 22, 18}, EPaint::area);
     },
     aPupil},
    {"a red disk in a brown iris around a catch light",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::around);
         scene.paintDisk({18, 18}, 1, catchLight, EPaint::around);
         for (int32_t y = 14; y <= 26; ++y) {
             for (int32_t x = 14; x <= 26; ++x) {
                 const bool inPupil = (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 36;
                 const bool inLight = (x - 18) * (x - 18) + (y - 18) * (y - 18) <= 1;
                 if (inPupil && !inLight)
                     scene.area->addPoint(y * SScene::width + x, x, y);
             }
         }
     },
     aPupil},
    // A flash close by leaves a catch light a quarter of the pupil: a hole
    // in its red, but no stripe between blocks.
    {"a red disk in a brown iris around a large catch light",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::around);
         scene.paintDisk({19, 19}, 3, catchLight, EPaint::around);
         for (int32_t y = 14; y <= 26; ++y) {
             for (int32_t x = 14; x <= 26; ++x) {
                 const bool inPupil = (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 36;
                 const bool inLight = (x - 19) * (x - 19) + (y - 19) * (y - 19) <= 9;
                 if (inPupil && !inLight)
                     scene.area->addPoint(y * SScene::width + x, x, y);
             }
         }
     },
     aPupil},
    {"a red disk in a brown iris with its upper half under a lid",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around, 20);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::area, 20);
     },
     aPupil},
    {"a dark red disk among pale skin",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 5, mouthShadow, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a dark red wedge between lips and teeth",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintRect({4, 14, 32, 12}, lips, EPaint::around);
         scene.paintRect({16, 17, 20, 6}, teeth, EPaint::around);
         for (int32_t column = 0; column < 10; ++column)
             scene.paintRect({6 + column, 20 - column / 3, 1, 1 + 2 * (column / 3)}, mouthShadow, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a bar of red four times as long as high",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintRect({14, 18, 12, 3}, pupil, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a red disk in a brown iris, cut off by the frame's top",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 3}, 14, brownIris, EPaint::around);
         scene.paintDisk({20, 3}, 7, pupil, EPaint::area);
     },
     aPupil},
    // Regression: a pink dress that a wide frame cut off above passed for a
    // pupil that a frame tight round it cuts off.
    {"a red disk in a brown iris, cut off by the top of a frame six times its width",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 2}, 7, brownIris, EPaint::around);
         scene.paintDisk({20, 2}, 3, pupil, EPaint::area);
     },
     EPupilCheck::roundOutline},
    // Regression: a red area in the corner of a frame drawn tight round a
    // painted pupil passed for a second pupil.
    {"a red disk in a brown iris, cut off in the frame's upper right corner",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({34, 1}, 10, brownIris, EPaint::around);
         scene.paintDisk({34, 1}, 5, pupil, EPaint::area);
     },
     EPupilCheck::roundOutline},
    {"a red stripe of a flag, cut off by the frame's top and bottom",
     [](SScene& scene) {
         scene.fill(flagWhite);
         scene.paintRect({9, 0, 1, SScene::height}, flagSeam, EPaint::around);
         scene.paintRect({26, 0, 1, SScene::height}, flagSeam, EPaint::around);
         scene.paintRect({10, 0, 16, SScene::height}, flagRed, EPaint::area);
     },
     EPupilCheck::rimInTheBuffer},
    // Nothing around it lies in the buffer: nothing tells it for a pupil.
    {"a dark red square that fills the buffer",
     [](SScene& scene) {
         scene.paintRect({0, 0, SScene::width, SScene::height}, mouthShadow, EPaint::area);
     },
     EPupilCheck::rimInTheBuffer},
    // Red things that the frame closes off inside it.
    {"a red stripe between white stripes, closed off by a dark hat and shoulder",
     [](SScene& scene) {
         scene.fill(flagWhite);
         scene.paintRect({0, 4, SScene::width, 8}, darkCloth, EPaint::around);
         scene.paintRect({0, 28, SScene::width, 8}, darkCloth, EPaint::around);
         scene.paintRect({9, 12, 1, 16}, flagSeam, EPaint::around);
         scene.paintRect({26, 12, 1, 16}, flagSeam, EPaint::around);
         scene.paintRect({10, 12, 16, 16}, flagRed, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a slanting red stripe between a white stripe and a dark shoulder",
     [](SScene& scene) {
         scene.fill(flagWhite);
         for (int32_t y = 10; y < 30; ++y) {
             for (int32_t x = 0; x < SScene::width; ++x) {
                 const int32_t across = x - (y - 10) / 2;
                 if (across >= 24 || y >= 28)
                     scene.paint(x, y, darkCloth, EPaint::around);
                 else if (across >= 10)
                     scene.paint(x, y, flagRed, EPaint::area);
             }
         }
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a red shirt between a white collar and a dark jacket",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintRect({0, 20, SScene::width, 20}, darkCloth, EPaint::around);
         scene.paintRect({8, 12, 6, 16}, flagWhite, EPaint::around);
         scene.paintRect({14, 12, 14, 16}, {170, 25, 35}, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a lip among skin",
     [](SScene& scene) {
         scene.fill(paleSkin);
         for (int32_t y = 17; y <= 23; ++y) {
             for (int32_t x = 10; x <= 30; ++x) {
                 const double u = (x - 20) / 10.5;
                 const double v = (y - 20) / 3.5;
                 if (u * u + v * v <= 1.0)
                     scene.paint(x, y, lips, EPaint::area);
             }
         }
     },
     EPupilCheck::deepRed},
    {"a red letter O on white paper",
     [](SScene& scene) {
         scene.fill(flagWhite);
         for (int32_t y = 13; y <= 27; ++y) {
             for (int32_t x = 13; x <= 27; ++x) {
                 const int32_t squared = (x - 20) * (x - 20) + (y - 20) * (y - 20);
                 if (squared <= 49 && squared > 16)
                     scene.paint(x, y, pupil, EPaint::area);
             }
         }
     },
     EPupilCheck::darkerAtItsRowsEnds},
    {"a shaded red ball before a white shirt",
     [](SScene& scene) {
         scene.fill(flagWhite);
         scene.paintDisk({20, 20}, 8, shadedRed, EPaint::area);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::around);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    // Round, darker at its rim and glowing: nothing in the area itself tells
    // it from a large pupil in a dark iris; the white and skin beside an eye
    // do (EyeSelectionTest.cpp).
    {"a shaded red ball before a dark coat",
     [](SScene& scene) {
         scene.fill(darkCloth);
         scene.paintDisk({20, 20}, 11, shadedRed, EPaint::area);
         scene.paintDisk({20, 20}, 9, pupil, EPaint::around);
     },
     aPupil},
    // Regression: pale reds, round and ringed dark, passed for pupils in
    // night scenes and crowds: a retina throws back a deep red.
    {"a pink disk in a brown iris",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 12, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 5, pinkCloth, EPaint::area);
     },
     EPupilCheck::deepRed},
    {"a hazy red lamp before a dark sky",
     [](SScene& scene) {
         scene.fill(darkCloth);
         scene.paintDisk({20, 20}, 4, hazyLamp, EPaint::area);
     },
     EPupilCheck::deepRed},
    // Regression: a red chair seat seen through the slats of its back, lit
    // on one side, passed for a pupil: a large pupil's rim is darker than its
    // glow on both sides.
    {"a large red disk in a brown iris, a pale crescent at its left",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 10, brownIris, EPaint::around);
         scene.paintDisk({19, 20}, 5, {215, 200, 190}, EPaint::around);
         scene.paintDisk({20, 20}, 5, pupil, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds},
    // Regression: red seats in the shade of a dim hall passed for pupils: a
    // pupil's glow is clearly redder than its rim.
    {"a dark red disk ringed by a darker red",
     [](SScene& scene) {
         scene.fill({150, 120, 90});
         scene.paintDisk({20, 20}, 10, {60, 25, 20}, EPaint::around);
         scene.paintDisk({20, 20}, 5, {85, 25, 22}, EPaint::area);
     },
     EPupilCheck::glowAboveItsRim},
    // Round and ringed dark, but its red is two blocks round a pale bar
    // across it: the sign's, a ribbon's blocks round a white stripe.
    {"a no-entry sign's red disk round its white bar",
     [](SScene& scene) {
         scene.fill(darkCloth);
         scene.paintDisk({20, 20}, 8, pupil, EPaint::area);
         scene.area = korvo::adopt(new CPixelArea(SScene::width, SScene::height));
         scene.paintRect({14, 18, 13, 5}, flagWhite, EPaint::around);
         for (int32_t y = 12; y <= 28; ++y) {
             for (int32_t x = 12; x <= 28; ++x) {
                 if ((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 64 && (y < 18 || y > 22 || x < 14 || x > 26))
                     scene.area->addPoint(y * SScene::width + x, x, y);
             }
         }
     },
     EPupilCheck::filledOutline},
    // Round, darker right at its rows' and columns' ends, but a line round
    // it is no iris: a pixel further out the pale paper is as light as the
    // red.
    {"a red dot outlined thinly in black on pale paper",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 7, darkCloth, EPaint::around);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::area);
     },
     EPupilCheck::ringedAllAround},
    // Deep, round and ringed darker, but dull beside the light around it: a
    // shaded red thing before a white, not a retina throwing back the flash.
    {"a dull red disk in a narrow dark ring before bright white",
     [](SScene& scene) {
         scene.fill(flagWhite);
         scene.paintDisk({20, 20}, 8, darkCloth, EPaint::around);
         scene.paintDisk({20, 20}, 5, {80, 30, 28}, EPaint::area);
     },
     EPupilCheck::glowAgainstItsRing},
    // Regression: a frame drawn tight round a pupil, less than twice its
    // width, found nothing.
    {"a red disk in a brown iris that spans more than half the frame",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 19, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 11, pupil, EPaint::area);
     },
     aPupil},
    // A red thing that fills most of the frame is what the user framed
    // inside it: a patch of cloth, a sign.
    {"a red disk in a brown iris that spans three quarters of the frame",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 19, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 15, pupil, EPaint::area);
     },
     EPupilCheck::eyeSized},
    {"a red disk in a brown iris, nearly half as wide as the frame",
     [](SScene& scene) {
         scene.fill(darkCloth);
         scene.paintDisk({20, 20}, 19, brownIris, EPaint::around);
         scene.paintDisk({20, 20}, 9, pupil, EPaint::area);
     },
     aPupil},
};

class PupilCheck : public testing::TestWithParam<SPupilCase> {};

TEST_P(PupilCheck, tellsPupilsFromOtherRedAreas)
{
    SScene scene;
    GetParam().paint(scene);
    EXPECT_EQ(scene.refusal(), nameOf(GetParam().refusedBy));
}

TEST_P(PupilCheck, answersTheSameInADarkerPicture)
{
    SScene scene;
    GetParam().paint(scene);
    scene.dim(0.6);
    EXPECT_EQ(scene.refusal(), nameOf(GetParam().refusedBy));
}

// Regression: a lid or a frame's edge across a pupil was judged only above
// or below it, and the rim beside it only left and right of it, so that a
// pupil turned with its picture was missed, and a red thing judged
// differently.
TEST_P(PupilCheck, answersTheSameWhicheverWayThePictureIsTurnedOrMirrored)
{
    SScene scene;
    GetParam().paint(scene);
    scene.forEachTurning([](SScene& turned, int32_t) { EXPECT_EQ(turned.refusal(), nameOf(GetParam().refusedBy)); });
}

INSTANTIATE_TEST_SUITE_P(Areas, PupilCheck, testing::ValuesIn(pupilCases), caseName<SPupilCase>);

// Which lids cover the eye: a pixel lies under the upper one above its
// edge, which bows down towards the eye's corners, and under the lower one
// below its edge, which bows up.
struct SLids {
    bool upper = true;
    bool lower = false;
    SColour cover = paleSkin;
};
bool isUnderALid(SLids lids, int32_t x, int32_t y)
{
    const double bow = (x - 20) * (x - 20) / 20.0;
    return (lids.upper && y < 16 + bow) || (lids.lower && y > 24 - bow);
}
// A red pupil in a brown iris on pale skin, the lids' skin, lit by the
// flash, over both where they cover them (or on what else covers them).
void paintEyeUnderLids(SScene& scene, SLids lids)
{
    scene.fill(lids.cover);
    for (int32_t y = 0; y < SScene::height; ++y) {
        for (int32_t x = 0; x < SScene::width; ++x) {
            const int32_t squared = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            if (squared <= 12 * 12 && !isUnderALid(lids, x, y))
                scene.paint(x, y, squared <= 6 * 6 ? pupil : brownIris,
                            squared <= 6 * 6 ? EPaint::area : EPaint::around);
        }
    }
}

// Inside an eye the lid's lit skin beside a pupil's rim is told from a rim
// lit all round, however the lid curves; the strict check leaves out only a
// lid's straight edge.
struct SLidCase {
    const char* name;
    void (*paint)(SScene& scene);
    ORefusal refusedStrictly;
    ORefusal refusedInAnEye;
};

void PrintTo(const SLidCase& c, std::ostream* os)
{
    *os << c.name;
}

const SLidCase lidCases[] = {
    {"a red disk in a brown iris under a lid curved along its top",
     [](SScene& scene) {
         paintEyeUnderLids(scene, {true, false});
     },
     EPupilCheck::darkerAtItsRowsEnds, aPupil},
    {"a red disk in a brown iris between lids curved above and below",
     [](SScene& scene) {
         paintEyeUnderLids(scene, {true, true});
     },
     EPupilCheck::darkerAtItsRowsEnds, aPupil},
    // The end of a red sleeve, a glove below it: lit as a lid, as deep a
    // red as the glow.
    {"a red disk in a brown iris under red cloth curved along its top",
     [](SScene& scene) {
         paintEyeUnderLids(scene, {true, false, {230, 40, 40}});
     },
     EPupilCheck::darkerAtItsRowsEnds, EPupilCheck::darkerAtItsRowsEnds},
    {"a red disk in a brown iris under no lid",
     [](SScene& scene) {
         paintEyeUnderLids(scene, {false, false});
     },
     aPupil, aPupil},
    {"a red disk lit all round by pale skin",
     [](SScene& scene) {
         scene.fill(paleSkin);
         scene.paintDisk({20, 20}, 6, pupil, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds, EPupilCheck::darkerAtItsRowsEnds},
    // Lit beside one end of its rows and of its columns alike: a lamp lit
    // from a corner, no lid.
    {"a red disk in a brown iris lit from its upper left",
     [](SScene& scene) {
         scene.fill(paleSkin);
         for (int32_t y = 0; y < SScene::height; ++y) {
             for (int32_t x = 0; x < SScene::width; ++x) {
                 if (x + y >= 40)
                     scene.paint(x, y, brownIris, EPaint::around);
             }
         }
         scene.paintDisk({20, 20}, 6, pupil, EPaint::area);
     },
     EPupilCheck::darkerAtItsRowsEnds, EPupilCheck::darkerAtItsRowsEnds},
};

class PupilUnderLids : public testing::TestWithParam<SLidCase> {};

TEST_P(PupilUnderLids, tellsALidsEdgeFromARimLitAllRound)
{
    SScene scene;
    GetParam().paint(scene);
    scene.forEachTurning([](SScene& turned, int32_t quarterTurns) {
        const bool sideways = quarterTurns % 2 == 1;
        const SPupilLimits& inItsEye = sideways ? pupilInATurnedEyeLimits : pupilInAnEyeLimits;
        const SPupilLimits& acrossItsEye = sideways ? pupilInAnEyeLimits : pupilInATurnedEyeLimits;
        EXPECT_EQ(turned.refusal(), nameOf(GetParam().refusedStrictly));
        EXPECT_EQ(nameOf(refusingPupilCheck(*turned.area, turned.constPlane(), {1024, 768}, inItsEye)),
                  nameOf(GetParam().refusedInAnEye));
        // Lit skin where the eye's lids cannot be is no lid's edge.
        EXPECT_EQ(nameOf(refusingPupilCheck(*turned.area, turned.constPlane(), {1024, 768}, acrossItsEye)),
                  nameOf(GetParam().refusedStrictly));
    });
}

INSTANTIATE_TEST_SUITE_P(Areas, PupilUnderLids, testing::ValuesIn(lidCases), caseName<SLidCase>);

// A red oval of the half axes across and down at the middle of a brown
// iris on pale skin, but for its corner up right of the point (x, y) (a
// catch light's bite, a lid's curve), where the iris shows.
void paintBittenOval(SScene& scene, double across, double down, korvo::CPoint bite, SColour glow,
                     SColour iris = brownIris)
{
    scene.fill(paleSkin);
    scene.paintDisk({20, 20}, 13, iris, EPaint::around);
    for (int32_t y = 0; y < SScene::height; ++y) {
        for (int32_t x = 0; x < SScene::width; ++x) {
            const double u = (x - 20) / across;
            const double v = (y - 20) / down;
            if (u * u + v * v <= 1.0 && (x <= bite.x || y >= bite.y))
                scene.paint(x, y, glow, EPaint::area);
        }
    }
}

// Reds a lamp or painted wood shows, whose red excess is less than half
// their red; a reddish iris lit by the flash beside a pupil, its red excess
// 0.65 of the pupil's (170), and a redder one, 0.75 of it.
constexpr SColour paintedWood{200, 110, 100};
constexpr SColour reddishIris{170, 60, 50};
constexpr SColour redderIris{180, 52, 40};

// Inside an eye a red whose excess is at least half its red may show a real
// pupil's outline, bitten by catch lights and a lid's curve, and a rim that
// the flash lights reddish; a shallower red, or one stretched along a side,
// is held to the round outline and the dark rim that the eye finder would
// otherwise be asked about round every lamp and painted beam.
struct SInAnEyeCase {
    const char* name;
    void (*paint)(SScene& scene);
    ORefusal refusedStrictly;
    bool passesInAnEye;
};

void PrintTo(const SInAnEyeCase& c, std::ostream* os)
{
    *os << c.name;
}

const SInAnEyeCase inAnEyeCases[] = {
    {"a deep red disk in a brown iris, bitten at a corner",
     [](SScene& scene) {
         paintBittenOval(scene, 7.0, 7.0, {20, 19}, pupil);
     },
     EPupilCheck::roundOutline, true},
    {"a painted wood's red disk in a brown iris, bitten at a corner",
     [](SScene& scene) {
         paintBittenOval(scene, 7.0, 7.0, {20, 19}, paintedWood);
     },
     EPupilCheck::deepRed, false},
    {"a deep red oval in a brown iris, bitten at a corner",
     [](SScene& scene) {
         paintBittenOval(scene, 10.0, 6.0, {21, 19}, pupil);
     },
     EPupilCheck::roundOutline, false},
    {"a deep red disk in a reddish iris",
     [](SScene& scene) {
         paintBittenOval(scene, 6.0, 6.0, {40, 0}, pupil, reddishIris);
     },
     EPupilCheck::glowAboveItsRim, true},
    {"a deep red disk in a redder iris",
     [](SScene& scene) {
         paintBittenOval(scene, 6.0, 6.0, {40, 0}, pupil, redderIris);
     },
     EPupilCheck::glowAboveItsRim, false},
};

class PupilInAnEye : public testing::TestWithParam<SInAnEyeCase> {};

TEST_P(PupilInAnEye, holdsOnlyADeepRedToAPupilsLooserOutlineAndRim)
{
    SScene scene;
    GetParam().paint(scene);
    scene.forEachTurning([](SScene& turned, int32_t quarterTurns) {
        const EEyeLids lids = quarterTurns % 2 == 1 ? EEyeLids::leftAndRight : EEyeLids::aboveAndBelow;
        EXPECT_EQ(turned.refusal(), nameOf(GetParam().refusedStrictly));
        EXPECT_EQ(passesInAnEye(*turned.area, turned.constPlane(), {1024, 768}, lids), GetParam().passesInAnEye);
    });
}

INSTANTIATE_TEST_SUITE_P(Areas, PupilInAnEye, testing::ValuesIn(inAnEyeCases), caseName<SInAnEyeCase>);

TEST(PupilMeasures, measureTheAreaItsRingAndItsShape)
{
    SScene scene;
    scene.fill({100, 60, 40});
    scene.paintDisk({20, 20}, 4, {200, 50, 20}, EPaint::area);
    EXPECT_DOUBLE_EQ(meanRedExcessOf(*scene.area, scene.constPlane()), 150.0);
    double around = 0.0;
    ASSERT_TRUE(meanRedAround(*scene.area, scene.constPlane(), around));
    EXPECT_DOUBLE_EQ(around, 100.0);
    EXPECT_NEAR(elongationOf(*scene.area), 1.0, 1e-9);

    // A row of four unit squares: variances 16/12 across and 1/12 down.
    SScene row;
    row.paintRect({10, 10, 4, 1}, pupil, EPaint::area);
    EXPECT_NEAR(elongationOf(*row.area), 4.0, 1e-9);
}

// Eye-sized: the area's box spans at most two thirds of the frame's (the
// buffer's, 40 pixels a side) longer side, whichever way it lies, however
// small against the picture; an area the frame cuts off at most a twentieth
// of the picture's longer side.
TEST(PupilMeasures, tellWhetherTheAreaIsEyeSizedInTheFrame)
{
    const struct {
        korvo::CRect box;
        korvo::CSize picture;
        bool sized;
    } cases[] = {
        {{5, 5, 26, 26}, {1024, 768}, true},   {{5, 5, 27, 3}, {1024, 768}, false},
        {{5, 5, 3, 27}, {768, 1024}, false},   {{10, 10, 20, 20}, {200, 150}, true},
        {{0, 10, 10, 10}, {200, 150}, true},   {{0, 10, 11, 11}, {150, 200}, false},
        {{10, 29, 11, 11}, {200, 150}, false}, {{0, 0, 40, 40}, {1024, 768}, false},
    };
    for (const auto& each : cases) {
        SScene scene;
        scene.paintRect(each.box, pupil, EPaint::area);
        EXPECT_EQ(isEyeSizedIn(*scene.area, scene.constPlane(), each.picture), each.sized)
            << each.box.width << " x " << each.box.height << " at (" << each.box.x << ", " << each.box.y << ") in "
            << each.picture.width << " x " << each.picture.height;
    }
}

// The rim is the pixel before each row's first point (the left side) and
// the one after its last (the right side) where they lie in the buffer:
// neither the pixels above and below the area nor a hole in it.
TEST(PupilMeasures, takeTheRimAlongTheRows)
{
    SScene scene;
    scene.fill({250, 250, 250});
    scene.paintRect({9, 10, 1, 4}, {100, 0, 0}, EPaint::around);
    scene.paintRect({16, 10, 1, 4}, {40, 0, 0}, EPaint::around);
    for (int32_t y = 10; y < 14; ++y) {
        for (int32_t x = 10; x < 16; ++x) {
            if (x != 12 || y != 11)
                scene.paint(x, y, pupil, EPaint::area);
        }
    }
    double left = 0.0;
    double right = 0.0;
    ASSERT_TRUE(meanRedAtRim(*scene.area, scene.constPlane(), left, right));
    EXPECT_DOUBLE_EQ(left, 100.0);
    EXPECT_DOUBLE_EQ(right, 40.0);
    EXPECT_DOUBLE_EQ(meanRedOf(*scene.area, scene.constPlane()), 200.0);

    // At the buffer's left edge only the right end of each row counts, for
    // both sides.
    SScene atTheEdge;
    atTheEdge.fill({250, 250, 250});
    atTheEdge.paintRect({0, 5, 4, 3}, pupil, EPaint::area);
    atTheEdge.paintRect({4, 5, 1, 3}, {60, 0, 0}, EPaint::around);
    ASSERT_TRUE(meanRedAtRim(*atTheEdge.area, atTheEdge.constPlane(), left, right));
    EXPECT_DOUBLE_EQ(left, 60.0);
    EXPECT_DOUBLE_EQ(right, 60.0);

    SScene alone;
    alone.paintRect({0, 0, SScene::width, SScene::height}, pupil, EPaint::area);
    EXPECT_FALSE(meanRedAtRim(*alone.area, alone.constPlane(), left, right));
}

// The ring lies past the area's radius (half its box's diagonal, from the
// centre of the box) up to twice that and a pixel more; the area's corners
// lie on the radius.
TEST(PupilMeasures, takeTheRingBetweenTheRadiusAndTwiceIt)
{
    SScene scene;
    scene.paintRect({18, 18, 4, 4}, pupil, EPaint::area);
    // Box 18..21: centre 19.5, radius squared (3 * 3 + 3 * 3) / 4.
    const double inner = 4.5;
    const double outer = 2 * std::sqrt(inner) + 1;
    for (int32_t y = 0; y < SScene::height; ++y) {
        for (int32_t x = 0; x < SScene::width; ++x) {
            const double squared = (x - 19.5) * (x - 19.5) + (y - 19.5) * (y - 19.5);
            if (squared > inner && squared <= outer * outer)
                scene.paint(x, y, {90, 0, 0}, EPaint::around);
        }
    }
    double around = 0.0;
    ASSERT_TRUE(meanRedAround(*scene.area, scene.constPlane(), around));
    EXPECT_DOUBLE_EQ(around, 90.0);

    // Wholly outside a buffer of the area's own size.
    SScene alone;
    alone.paintRect({0, 0, SScene::width, SScene::height}, pupil, EPaint::area);
    EXPECT_FALSE(meanRedAround(*alone.area, alone.constPlane(), around));
}

// A deep red of the light given (red, and a fifth of it in green and blue).
SColour deepRedOfLight(double red)
{
    const auto level = static_cast<uint8_t>(std::lround(red));
    const auto dark = static_cast<uint8_t>(std::lround(red / 5.0));
    return {level, dark, dark};
}

// The light of a deep-red disk of the radius at the middle of the scene, by
// how far each pixel lies from the middle along the rows and from the
// middle itself.
enum class EDiskLight { even, brightestAtItsMiddle, litFromTheLeft, evenWithACatchLight };

SScene diskLit(int32_t radius, EDiskLight light)
{
    SScene scene;
    scene.fill(brownIris);
    const korvo::CPoint middle{20, 20};
    for (int32_t y = middle.y - radius; y <= middle.y + radius; ++y) {
        for (int32_t x = middle.x - radius; x <= middle.x + radius; ++x) {
            const double along = double(x - middle.x) / radius;
            const double away = std::hypot(x - middle.x, y - middle.y) / radius;
            if (away > 1.0)
                continue;
            double red = 200.0;
            if (light == EDiskLight::brightestAtItsMiddle)
                red = 240.0 - 90.0 * away;
            else if (light == EDiskLight::litFromTheLeft)
                red = 175.0 - 75.0 * along;
            const bool catchLight = light == EDiskLight::evenWithACatchLight
                && std::hypot(x - middle.x + radius / 2, y - middle.y + radius / 2) <= radius / 4.0;
            scene.paint(x, y, catchLight ? SColour{250, 240, 235} : deepRedOfLight(red), EPaint::area);
        }
    }
    return scene;
}

// A pupil's glow, even or brightest at its middle, does not slope across
// it, whichever way the picture lies; light falling on red cloth from one
// side does, unless the area is too small to tell. A pale catch light is no
// part of the glow's light.
TEST(PupilMeasures, tellLightFallingAcrossClothFromAPupilsGlow)
{
    const struct {
        const char* name;
        int32_t radius;
        EDiskLight light;
        bool shaded;
    } cases[] = {
        {"an even glow", 8, EDiskLight::even, false},
        {"a glow brightest at its middle", 8, EDiskLight::brightestAtItsMiddle, false},
        {"an even glow with a catch light", 8, EDiskLight::evenWithACatchLight, false},
        {"red cloth lit from the left", 8, EDiskLight::litFromTheLeft, true},
        {"a small red area lit from the left", 3, EDiskLight::litFromTheLeft, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diskLit(c.radius, c.light).forEachTurning([&](SScene& scene, int32_t) {
            EXPECT_EQ(isShadedAcross(*scene.area, scene.constPlane()), c.shaded);
        });
    }
    // The luma of a deep red is its red's times a factor: the red falls by
    // 75 / 8 a pixel from a mean of 175, over the equivalent radius of the
    // disk's 197 points.
    const SScene lit = diskLit(8, EDiskLight::litFromTheLeft);
    EXPECT_NEAR(lightSlopeAcross(*lit.area, lit.constPlane()),
                75.0 / 8.0 * std::sqrt(197.0 / std::numbers::pi) / 175.0, 0.02);
}

}
