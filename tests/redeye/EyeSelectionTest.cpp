// The test that keeps red areas with white beside them as eyes, and the
// eyes' descriptions.
#include "redeye/CAdvancedRedPixelCollector.h"

#include "RedEyeTestSupport.h"
#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// A classified rectangle drawn as text: 'R' a red pupil pixel, 'W' a white
// one, 'S' a skin pixel, anything else a pixel of no class.
struct SClasses {
    explicit SClasses(const std::vector<std::string>& rows)
        : width(int32_t(rows.front().size()))
        , height(int32_t(rows.size()))
        , classImage(size_t(width) * height * 4)
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                set(x, y, rows[size_t(y)][size_t(x)]);
        }
    }

    void set(int32_t x, int32_t y, char kind)
    {
        const size_t at = (size_t(y) * width + x) * 4;
        for (int i = 0; i < 4; ++i)
            classImage[at + i] = 0;
        classImage[at + alphaByte] = 255;
        if (kind == 'R')
            classImage[at + redByte] = 255;
        if (kind == 'W')
            classImage[at + blueByte] = 255;
        if (kind == 'S')
            classImage[at + greenByte] = 255;
    }

    // The areas' eyes with the skin box, or with skin everywhere.
    korvo::P<CAdvancedRedPixelCollector> select(const SSkinBox& skinBox) const
    {
        korvo::P<CAdvancedRedPixelCollector> collector = korvo::adopt(new CAdvancedRedPixelCollector);
        collector->findAllPixelAreas(classImage.data(), width, height, 4, 1, 1, nullptr);
        collector->selectEyes(classImage.data(), width, height, skinBox);
        return collector;
    }
    korvo::P<CAdvancedRedPixelCollector> select() const { return select({0, 0, width, height, false}); }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> classImage;
};

struct SSelectionCase {
    const char* name;
    std::vector<std::string> rows;
    bool isEye;
};

void PrintTo(const SSelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// A row of the band test: the left band's pixels end next to the area, the
// right band's begin next to it, each band bandWidths areas wide, with a
// column beyond each band.
std::string bandRow(const std::string& left, const std::string& area, const std::string& right, char beyond = '.')
{
    const size_t reach = size_t(bandWidths) * area.size();
    return beyond + std::string(reach - left.size(), '.') + left + area + right
        + std::string(reach - right.size(), '.') + beyond;
}

// The rows with rows of no class above and below them, so many that the
// bands above and below an area of at most three rows lie in the buffer, and
// the buffer is too high for a frame tight round the area: the bands beside
// the area along its rows tell whether it is an eye.
std::vector<std::string> withEmptyRowsAround(const std::vector<std::string>& rows)
{
    const std::vector<std::string> empty(size_t(bandWidths) * 3 + 1, std::string(rows.front().size(), '.'));
    std::vector<std::string> padded = empty;
    padded.insert(padded.end(), rows.begin(), rows.end());
    padded.insert(padded.end(), empty.begin(), empty.end());
    return padded;
}

// The rows mirrored left to right when asked, then turned clockwise by
// quarter turns.
std::vector<std::string> turnedRows(std::vector<std::string> rows, bool mirrored, int32_t quarterTurns)
{
    if (mirrored) {
        for (std::string& row : rows)
            std::reverse(row.begin(), row.end());
    }
    for (int32_t turn = 0; turn < quarterTurns; ++turn) {
        std::vector<std::string> turned(rows.front().size(), std::string(rows.size(), '.'));
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x)
                turned[x][rows.size() - 1 - y] = rows[y][x];
        }
        rows = std::move(turned);
    }
    return rows;
}

// A 2 x 2 area has 4 points, so T = round(0.4) = 0: one pixel of white or
// skin beside it on each side is enough. Bands reach four widths of the area
// to the left of its first column and to the right of its last: a small
// pupil lies in an iris up to eight times as wide.
const SSelectionCase selectionCases[] = {
    {"white on both sides", {bandRow("W", "RR", "W"), bandRow("", "RR", "")}, true},
    {"white on the left only", {bandRow("W", "RR", ""), bandRow("", "RR", "")}, false},
    {"white on the right only", {bandRow("", "RR", "W"), bandRow("", "RR", "")}, false},
    {"white at the far ends of the bands", {bandRow("W.......", "RR", ".......W"), bandRow("", "RR", "")}, true},
    {"white beyond the bands", {bandRow("", "RR", "", 'W'), bandRow("", "RR", "")}, false},
    // The face round an eye whose white does not show.
    {"skin on both sides", {bandRow("S", "RR", "S"), bandRow("", "RR", "")}, true},
    {"skin left, white right", {bandRow("S", "RR", "W"), bandRow("", "RR", "")}, true},
    {"white in the second row", {bandRow("", "RR", ""), bandRow("W", "RR", "W")}, true},
    // The frame cuts the left band off: what it shows is the eye's.
    {"white right of an area the frame cuts off on the left", {".RR.W........", ".RR.........."}, true},
    {"nothing right of an area the frame cuts off on the left", {".RR..........", ".RR.........."}, false},
    // A frame wider than the area, its two bands and its width more
    // (maximumCutBandFrameWidths) is no frame tight round an eye: the band it
    // cuts off shows nothing.
    {"white right of an area the frame of 20 cuts off on the left",
     {".RR.W" + std::string(15, '.'), ".RR" + std::string(17, '.')},
     true},
    {"white right of an area the frame of 21 cuts off on the left",
     {".RR.W" + std::string(16, '.'), ".RR" + std::string(18, '.')},
     false},
    // A band that ends on the frame's first or last column is not cut off.
    {"nothing left of an area whose left band ends on the frame's first column",
     {"........RR.W........", "........RR.........."},
     false},
    {"white left of an area the frame of 21 cuts off on the right",
     {std::string(16, '.') + "W.RR.", std::string(18, '.') + "RR."},
     false},
    // 5 points: T = round(0.5) = 1 (halves round up), so two pixels on each
    // side.
    {"5 points and one white pixel a side", {bandRow("W", "RRRRR", "W")}, false},
    {"5 points and two white pixels a side", {bandRow("WW", "RRRRR", "WW")}, true},
    // 15 points: T = round(1.5) = 2, so three pixels on each side.
    {"15 points and two white pixels a side",
     {bandRow("WW", "RRRRR", "WW"), bandRow("", "RRRRR", ""), bandRow("", "RRRRR", "")},
     false},
    {"15 points and three white pixels a side",
     {bandRow("WW", "RRRRR", "WW"), bandRow("W", "RRRRR", "W"), bandRow("", "RRRRR", "")},
     true},
};

class EyeSelection : public testing::TestWithParam<SSelectionCase> {};

TEST_P(EyeSelection, acceptsAnAreaWithWhiteOnBothSides)
{
    const korvo::P<CAdvancedRedPixelCollector> collector = SClasses(withEmptyRowsAround(GetParam().rows)).select();
    ASSERT_EQ(collector->getAreaCount(), 1);
    EXPECT_EQ(collector->getRedEyeCount(), GetParam().isEye ? 1 : 0);
    EXPECT_EQ(collector->getArea(0).state, GetParam().isEye ? CPixelArea::stateEye : CPixelArea::stateListed);
}

// Regression: the bands were looked for only along the rows, so that an eye
// in a picture turned by a quarter was not one.
TEST_P(EyeSelection, answersTheSameWhicheverWayThePictureIsTurnedOrMirrored)
{
    for (const bool mirrored : {false, true}) {
        for (int32_t quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
            SCOPED_TRACE(std::string(mirrored ? "mirrored, " : "") + std::to_string(90 * quarterTurns) + " degrees");
            const SClasses classes(turnedRows(withEmptyRowsAround(GetParam().rows), mirrored, quarterTurns));
            EXPECT_EQ(classes.select()->getRedEyeCount(), GetParam().isEye ? 1 : 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, EyeSelection, testing::ValuesIn(selectionCases), caseName<SSelectionCase>);

// An eye of 2 x 2 red pixels at the rows, with white pixels beside it on
// the last row only.
void paintEyeAtRows(SClasses& classes, int32_t x, int32_t firstRow)
{
    for (int32_t y = firstRow; y < firstRow + 2; ++y) {
        classes.set(x, y, 'R');
        classes.set(x + 1, y, 'R');
    }
    classes.set(x - 1, firstRow + 1, 'W');
    classes.set(x + 2, firstRow + 1, 'W');
}

TEST(EyeSelectionRows, countsOnlyTheRowsInsideTheSkinBox)
{
    SClasses classes(std::vector<std::string>(200, std::string(40, '.')));
    // The skin from row 100 to row 150: the box is 50 high, rows 100 to 150,
    // its first and last skin rows alike.
    const SSkinBox skinBox{0, 100, 39, 50, false};
    paintEyeAtRows(classes, 3, 120); // white at row 121: inside
    paintEyeAtRows(classes, 10, 149); // white at row 150: the box's last row
    paintEyeAtRows(classes, 17, 150); // white at row 151: past the box
    paintEyeAtRows(classes, 24, 160); // no band rows at all
    paintEyeAtRows(classes, 31, 98); // white at row 99: before the box
    const korvo::P<CAdvancedRedPixelCollector> collector = classes.select(skinBox);
    ASSERT_EQ(collector->getAreaCount(), 5);
    std::vector<int32_t> eyeColumns;
    for (int32_t eye = 0; eye < collector->getRedEyeCount(); ++eye)
        eyeColumns.push_back(int32_t(collector->getRedEyeInfo(eye, 0, 0, 1.0)->centreX - 0.5));
    EXPECT_EQ(eyeColumns, (std::vector<int32_t>{10, 3}));
}

TEST(EyeSelectionRows, countsOnlyTheColumnsInsideTheSkinBox)
{
    // The eye in columns 12 and 13, rows 13 and 14: its bands reach columns 4
    // to 21, and rows 5 to 22, inside the buffer.
    SClasses classes(std::vector<std::string>(30, std::string(30, '.')));
    paintEyeAtRows(classes, 12, 13);
    // The left white pixel (column 11) lies left of the box.
    EXPECT_EQ(classes.select({12, 12, 10, 3, false})->getRedEyeCount(), 0);
    EXPECT_EQ(classes.select({11, 12, 10, 3, false})->getRedEyeCount(), 1);
    // The right band ends at the box's last column (11 + 3 = 14), as the left
    // one begins at its first.
    EXPECT_EQ(classes.select({11, 12, 2, 3, false})->getRedEyeCount(), 0);
    EXPECT_EQ(classes.select({11, 12, 3, 3, false})->getRedEyeCount(), 1);
}

// Regression: an empty skin box made of the start values overflowed instead
// of leaving the bands without rows.
TEST(EyeSelectionRows, acceptsNoEyeWithoutSkin)
{
    const SClasses classes(withEmptyRowsAround({bandRow("W", "RR", "W"), bandRow("", "RR", "")}));
    EXPECT_EQ(classes.select(SSkinBox{})->getRedEyeCount(), 0);
    SSkinBox fromStartValues{2147483647, 2147483647, 0, 0, true};
    EXPECT_EQ(classes.select(fromStartValues)->getRedEyeCount(), 0);
}

// Regression: a frame tight round a small pupil in a wide iris holds no skin
// and found nothing; what it shows is the eye's.
TEST(EyeSelectionRows, acceptsAnEyeWithoutSkinWhoseBandsTheFrameCutsOff)
{
    const SClasses classes({"..W.RR.W..", "....RR...."});
    EXPECT_EQ(classes.select(SSkinBox{})->getRedEyeCount(), 1);
    SSkinBox fromStartValues{2147483647, 2147483647, 0, 0, true};
    EXPECT_EQ(classes.select(fromStartValues)->getRedEyeCount(), 1);
}

TEST(EyeSelectionOrder, numbersTheLastAreaFirst)
{
    const SClasses classes({
        ".W.RR.W...........",
        "...RR.............",
        "...........W.RR.W.",
        ".............RR...",
    });
    const korvo::P<CAdvancedRedPixelCollector> collector = classes.select();
    ASSERT_EQ(collector->getRedEyeCount(), 2);
    EXPECT_DOUBLE_EQ(collector->getRedEyeInfo(0, 0, 0, 1.0)->centreX, 13.5);
    EXPECT_DOUBLE_EQ(collector->getRedEyeInfo(1, 0, 0, 1.0)->centreX, 3.5);
}

// Three eyes by the band test on pale skin: the middle one is a dark red
// shadow, the others glow.
TEST(EyeSelectionPupils, takesBackTheEyesThatAreNoPupilsAndKeepsTheOrderOfTheOthers)
{
    SClasses classes(std::vector<std::string>(4, std::string(27, '.')));
    for (const int32_t x : {4, 13, 22})
        paintEyeAtRows(classes, x, 1);
    std::vector<uint8_t> pixels(classes.classImage.size());
    const SPixelPlane plane = planeOf(pixels.data(), classes.width, classes.height);
    fillRect(plane, {0, 0, classes.width, classes.height}, {228, 190, 168});
    // The pupils lie in a brown iris, the mouth's shadow among skin.
    fillRect(plane, {3, 0, 4, 4}, brownIris);
    fillRect(plane, {21, 0, 4, 4}, brownIris);
    fillRect(plane, {4, 1, 2, 2}, pupil);
    fillRect(plane, {13, 1, 2, 2}, {92, 36, 34});
    fillRect(plane, {22, 1, 2, 2}, pupil);
    const korvo::P<CAdvancedRedPixelCollector> collector = classes.select();
    ASSERT_EQ(collector->getRedEyeCount(), 3);

    collector->rejectNonPupils(pixels.data(), {1024, 768});
    ASSERT_EQ(collector->getRedEyeCount(), 2);
    EXPECT_DOUBLE_EQ(collector->getRedEyeInfo(0, 0, 0, 1.0)->centreX, 22.5);
    EXPECT_DOUBLE_EQ(collector->getRedEyeInfo(1, 0, 0, 1.0)->centreX, 4.5);
    EXPECT_EQ(collector->getArea(1).state, CPixelArea::stateListed);
    EXPECT_EQ(collector->getArea(0).state, CPixelArea::stateEye);
    EXPECT_EQ(collector->getArea(2).state, CPixelArea::stateEye);
}

TEST(EyeDescription, mapsTheCircleToThePictureAndCopiesTheColours)
{
    SClasses classes({"..W.RR.W..", "....RR...."});
    const korvo::P<CAdvancedRedPixelCollector> collector = classes.select();
    ASSERT_EQ(collector->getRedEyeCount(), 1);
    std::vector<uint8_t> pixels(classes.classImage.size());
    const SPixelPlane plane = planeOf(pixels.data(), classes.width, classes.height);
    for (int32_t x = 4; x < 6; ++x) {
        plane.setWord(x, 0, wordOf(pupil));
        plane.setWord(x, 1, wordOf(pupil));
    }
    collector->computeEyeStatistics(pixels.data());

    const korvo::P<SRedEyeInfo> info = collector->getRedEyeInfo(0, 100, 50, 0.5);
    EXPECT_DOUBLE_EQ(info->centreX, (4.5 + 100) / 0.5);
    EXPECT_DOUBLE_EQ(info->centreY, (0.5 + 50) / 0.5);
    EXPECT_DOUBLE_EQ(info->radius, std::sqrt(2.0) / 2 / 0.5);
    EXPECT_NEAR(info->meanRed, 200.0, 1e-9);
    EXPECT_NEAR(info->meanGreen, 30.0, 1e-9);
    EXPECT_NEAR(info->meanBlue, 30.0, 1e-9);
    EXPECT_NEAR(info->meanHue, 180.0, 1e-9);
    EXPECT_NEAR(info->meanSaturation, 85.0, 1e-9);
    EXPECT_EQ(collector->getRedEyePointCount(0), 4);

    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { collector->getRedEyeInfo(1, 0, 0, 1.0); }),
              "CAdvancedRedPixelCollector::getRedEyeInfo - invalid Number");
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { collector->getRedEyePointCount(-1); }),
              "CAdvancedRedPixelCollector::getRedEyePointCount - invalid Number");
}

}
