// The refinement of eyes at full resolution: marking the pixels that match
// an eye, and giving each eye its area.
#include "redeye/CImageModifier.h"

#include "RedEyeTestSupport.h"
#include "redeye/ColourMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// Drives CImageModifier through the steps that refine an eye: marking its pixels in a mask,
// finding the areas of marked pixels, giving an eye one of them and correcting it. The eyes are
// made by hand and added to a modifier, which then knows them by their index in the order added.
// Eyes lie in picture coordinates, while masks and areas are relative to a rectangle, so the calls
// take that rectangle or its corner. Areas must be found before an eye can be given one, and an
// eye without an area is left uncorrected.
korvo::P<SRedEyeInfo> eyeInfo(double centreX, double centreY, double radius, SColour colour = pupil)
{
    korvo::P<SRedEyeInfo> info = korvo::adopt(new SRedEyeInfo);
    info->centreX = centreX;
    info->centreY = centreY;
    info->radius = radius;
    // The hue, saturation and value are measured from the same colour as the red, green and blue
    // means, so that the two descriptions of the eye agree.
    const SPixelMeasures measures = measurePixel(colour.red, colour.green, colour.blue);
    info->meanRed = colour.red;
    info->meanGreen = colour.green;
    info->meanBlue = colour.blue;
    info->meanHue = measures.hue;
    info->meanSaturation = measures.saturation;
    info->meanValue = measures.value;
    return info;
}

// The mask's marked pixels as text rows: '#' marked, '.' not.
std::vector<std::string> marksOf(const std::vector<uint8_t>& mask, int32_t width, int32_t height)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * width + x) * 4;
            // A pixel counts as marked only when its red and its alpha are both 255; one left half
            // written shows as '.' and fails the comparison.
            row += mask[at + redByte] == 255 && mask[at + alphaByte] == 255 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(EyePixelMarks, markThePixelsOfTheEyesColourWithinItsRadius)
{
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(12, 9, sclera);
    const SPixelPlane plane = planeOf(*picture);
    // The pupil's colour reaches beyond the eye's circle on purpose, so that the radius, not the
    // colour, ends the marks at the sides.
    fillRect(plane, {2, 1, 9, 7}, pupil);
    plane.setWord(4, 4, wordOf({200, 120, 30})); // another hue
    plane.setWord(5, 4, wordOf({255, 60, 60})); // within a third of the red, similar hue
    plane.setWord(6, 4, wordOf({120, 15, 15})); // far from the eye's red
    const korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    modifier->addEyeInfo(eyeInfo(6.0, 4.0, 3.0));

    // The rectangle starts at (1, 1) and leaves out the picture's last column.
    const korvo::CRect rect{1, 1, 10, 8};
    // The mask is sized and indexed by the rectangle, not the picture: picture pixel (6, 1) is
    // column 5 of row 0 here.
    std::vector<uint8_t> strictMask(size_t(rect.width) * rect.height * 4);
    modifier->markEyePixels(constPlaneOf(*picture), strictMask.data(), 15.0, true, rect, 0);
    // The circle includes its rim: (6, 1) is exactly 3 from the centre and marked, (8, 2) is about
    // 2.83 away and marked, (9, 2) is about 3.6 away and not. In the fourth row the gaps at
    // columns 3 and 5 are the pixels of another hue and of far darker red.
    const std::vector<std::string> strictMarks = {
        ".....#....", "...#####..", "...#####..", "..#.#.###.",
        "...#####..", "...#####..", ".....#....", "..........",
    };
    EXPECT_EQ(marksOf(strictMask, rect.width, rect.height), strictMarks);

    std::vector<uint8_t> looseMask(strictMask.size());
    modifier->markEyePixels(constPlaneOf(*picture), looseMask.data(), 20.0, false, rect, 0);
    // The loose marking takes in the darker red at column 5, but the pixel of another hue at
    // column 3 stays out.
    EXPECT_EQ(marksOf(looseMask, rect.width, rect.height)[3], "..#.#####.");
}

struct SEyeBoxCase {
    const char* name;
    double centreX;
    double centreY;
    double radius;
    // The box expected, in picture coordinates and already cut to the rectangle. A centre of 6
    // with radius 2.5 spans 3.5 to 8.5 and gives columns 4 to 9. An eye wholly beyond the right
    // edge still gets a box one column wide at that edge, not an empty one.
    korvo::CRect box;
};

// The scan keeps its eye mask only in patches round the eyes' boxes: marking
// into a patch that holds the box must mark what the whole mask gets.
TEST(EyePixelMarks, markTheSamePixelsInAPatchHoldingTheEyesBox)
{
    // The whole picture has the eye's colour, so only the geometry can make the marks differ.
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(14, 11, pupil);
    const korvo::CRect rect{1, 1, 12, 9};
    const SEyeBoxCase cases[] = {
        {"inside the rectangle", 6.0, 5.0, 2.5, {4, 3, 6, 6}},
        {"a centre between pixels", 6.5, 5.5, 2.0, {5, 4, 5, 5}},
        {"cut by the rectangle's left and top", 2.0, 1.5, 3.0, {1, 1, 5, 5}},
        {"cut by the rectangle's right and bottom", 12.0, 9.0, 2.0, {10, 7, 3, 3}},
        {"beyond the rectangle's right", 20.0, 5.0, 2.0, {12, 3, 1, 5}},
    };
    for (const SEyeBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
        modifier->addEyeInfo(eyeInfo(c.centreX, c.centreY, c.radius));
        const korvo::CRect box = modifier->eyeBox(0, rect);
        EXPECT_EQ(box, c.box);
        std::vector<uint8_t> whole(size_t(rect.width) * rect.height * 4);
        modifier->markEyePixels(constPlaneOf(*picture), whole.data(), 20.0, false, rect, 0);
        const std::vector<std::string> wholeMarks = marksOf(whole, rect.width, rect.height);

        // The box itself, and the box grown by a pixel where the rectangle
        // has room.
        const int32_t left = std::max(box.x - 1, rect.x);
        const int32_t top = std::max(box.y - 1, rect.y);
        const korvo::CRect grown{left, top, std::min(box.x + box.width + 1, rect.x + rect.width) - left,
                                 std::min(box.y + box.height + 1, rect.y + rect.height) - top};
        for (const korvo::CRect& patch : {box, grown}) {
            // Cutting to a patch that holds the box must leave the box as it was, or the marks
            // would depend on the patch chosen.
            EXPECT_EQ(modifier->eyeBox(0, patch), box);
            std::vector<uint8_t> marks(size_t(patch.width) * patch.height * 4);
            modifier->markEyePixels(constPlaneOf(*picture), marks.data(), 20.0, false, patch, 0);
            const std::vector<std::string> patchMarks = marksOf(marks, patch.width, patch.height);
            for (int32_t y = 0; y < rect.height; ++y) {
                for (int32_t x = 0; x < rect.width; ++x) {
                    // Goes from the rectangle's coordinates through the picture's to the patch's:
                    // with the rectangle at 1 and the patch at 4, column 3 becomes column 0.
                    const int32_t patchX = x + rect.x - patch.x;
                    const int32_t patchY = y + rect.y - patch.y;
                    const bool inPatch = patchX >= 0 && patchX < patch.width && patchY >= 0 && patchY < patch.height;
                    const char expected = wholeMarks[size_t(y)][size_t(x)];
                    // Inside the patch the marks must agree; outside it the whole mask must have
                    // none, which shows that the patch loses no mark.
                    if (inPatch)
                        EXPECT_EQ(patchMarks[size_t(patchY)][size_t(patchX)], expected) << x << "," << y;
                    else
                        EXPECT_EQ(expected, '.') << x << "," << y;
                }
            }
        }
    }
}

TEST(EyeAreaAssignment, givesEachEyeTheLargestAreaNearItAndEarlierEyesFirst)
{
    // Areas relative to a rectangle at (100, 50): A of 6 points around
    // (101, 50.5), B of 4 around (106.5, 50.5), C of 4 around (116.5, 50.5).
    const std::vector<std::string> rows = {
        "###...##........##",
        "###...##........##",
    };
    // Only the red byte is set here, and that is enough for the areas to be found.
    std::vector<uint8_t> mask(rows.size() * rows.front().size() * 4);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#')
                mask[(y * rows[y].size() + x) * 4 + redByte] = 255;
        }
    }
    const korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    modifier->findAllPixelAreas(mask.data(), 18, 2, 4, 1, 1, nullptr);
    ASSERT_EQ(modifier->getAreaCount(), 3);
    // Eye 0 reaches A and B (within 3 x 3 = 9) and takes A, the larger;
    // eye 1 reaches both as well and takes B; eye 2 (within 1.5) and eye 3
    // reach none.
    modifier->addEyeInfo(eyeInfo(105.0, 50.5, 3.0));
    // Eye 1 is 3 from A and 2.5 from B, so it gets B only because eye 0 already holds A. The order
    // of the assignEyeArea calls below therefore decides the result.
    modifier->addEyeInfo(eyeInfo(104.0, 50.5, 3.0));
    modifier->addEyeInfo(eyeInfo(109.0, 50.5, 0.5));
    modifier->addEyeInfo(eyeInfo(140.0, 60.0, 1.0));

    // The call returns the point count of the area given, or -1 for none; findEyeArea tells which
    // area it was. The corner (100, 50) moves the areas into the eyes' coordinates. A is 4 away
    // from eye 0 and B only 1.5, yet A wins by its size.
    EXPECT_EQ(modifier->assignEyeArea(0, 100, 50), 6);
    EXPECT_EQ(modifier->assignEyeArea(1, 100, 50), 4);
    EXPECT_EQ(modifier->assignEyeArea(2, 100, 50), -1);
    EXPECT_EQ(modifier->assignEyeArea(3, 100, 50), -1);
    EXPECT_EQ(modifier->findEyeArea(0), 0);
    EXPECT_EQ(modifier->findEyeArea(1), 1);
    EXPECT_EQ(modifier->findEyeArea(2), -1);
    EXPECT_EQ(modifier->getArea(0).state, CPixelArea::stateAssignedToEye);
    // An assigned area's state carries its eye: stateAssignedToEye plus the eye's index. C, which
    // no eye reached, stays listed.
    EXPECT_EQ(modifier->getArea(1).state, CPixelArea::stateAssignedToEye + 1);
    EXPECT_EQ(modifier->getArea(2).state, CPixelArea::stateListed);
}

TEST(EyeAreaAssignment, takesTheFirstOfEqualAreas)
{
    const std::vector<std::string> rows = {"##..##", "##..##"};
    std::vector<uint8_t> mask(24 * 4);
    for (size_t y = 0; y < 2; ++y) {
        for (size_t x = 0; x < 6; ++x) {
            if (rows[y][x] == '#')
                mask[(y * 6 + x) * 4 + redByte] = 255;
        }
    }
    const korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    modifier->findAllPixelAreas(mask.data(), 6, 2, 4, 1, 1, nullptr);
    // The eye lies midway between two areas of 4 points, 2 from each centre, so neither size nor
    // distance can settle the choice and the lower index wins.
    modifier->addEyeInfo(eyeInfo(2.5, 0.5, 2.0));
    EXPECT_EQ(modifier->assignEyeArea(0, 0, 0), 4);
    EXPECT_EQ(modifier->findEyeArea(0), 0);
}

TEST(EyeCorrection, doesNothingForAnEyeWithoutArea)
{
    ScopedRedEyeServices services;
    const korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(10, 10, pupil);
    const std::vector<uint8_t> before = bytesOf(*picture);
    const korvo::P<CImageModifier> modifier = korvo::adopt(new CImageModifier);
    modifier->addEyeInfo(eyeInfo(5.0, 5.0, 3.0));
    // No area was ever found or assigned, so both calls must return -1, leave the picture's bytes
    // alone and create neither the undo nor the redo file.
    EXPECT_EQ(modifier->correctEye(0, planeOf(*picture), {0, 0, 10, 10}), -1);
    EXPECT_EQ(modifier->writeEyeUndoRedo(0, constPlaneOf(*picture), services.uri("redo").get(),
                                         services.uri("undo").get(), {0, 0, 10, 10}),
              -1);
    EXPECT_EQ(bytesOf(*picture), before);
    EXPECT_FALSE(services.files->getFile("redo"));
    EXPECT_FALSE(services.files->getFile("undo"));
}

}
