// The eye mask's patches round the eyes' boxes.
#include "redeye/EyeMask.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// Checks how boxes become mask patches and how the patches are laid back into a rectangle. The
// first test feeds eyeMaskOver with boxes and compares the merged patches, their zeroed pixels and
// the patch index kept for each box. The second fills two patches and views them through
// wholeEyeMask, which copies them into one buffer, and bufferPartsOf, which points into them.
struct SPatchCase {
    const char* name;
    std::vector<korvo::CRect> boxes;
    std::vector<korvo::CRect> patches;
    // Runs parallel to boxes: entry i is the index in patches of the patch that holds box i. In
    // the last case the joined patch comes after the untouched one, so the boxes map to 1, 1, 0,
    // 1.
    std::vector<size_t> patchOfBox;
};

TEST(EyeMask, coversTheBoxesWithPatchesThatNeitherOverlapNorTouch)
{
    const SPatchCase cases[] = {
        {"no eyes", {}, {}, {}},
        {"boxes apart", {{0, 0, 2, 2}, {5, 5, 2, 2}}, {{0, 0, 2, 2}, {5, 5, 2, 2}}, {0, 1}},
        {"overlapping boxes", {{0, 0, 3, 3}, {2, 2, 3, 3}}, {{0, 0, 5, 5}}, {0, 0}},
        {"boxes sharing an edge", {{0, 0, 2, 2}, {2, 0, 2, 2}}, {{0, 0, 4, 2}}, {0, 0}},
        {"boxes a pixel apart", {{0, 0, 2, 2}, {3, 0, 2, 2}}, {{0, 0, 2, 2}, {3, 0, 2, 2}}, {0, 1}},
        {"a box joining two", {{0, 0, 2, 2}, {6, 0, 2, 2}, {2, 0, 4, 1}}, {{0, 0, 8, 2}}, {0, 0, 0}},
        {"a patch grown over a box it did not touch",
         {{0, 0, 2, 2}, {10, 0, 2, 2}, {4, 4, 2, 2}, {1, 1, 10, 1}},
         {{4, 4, 2, 2}, {0, 0, 12, 2}},
         {1, 1, 0, 1}},
    };
    for (const SPatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SEyeMask mask = eyeMaskOver(c.boxes);
        std::vector<korvo::CRect> boxes;
        for (const SEyeMaskPatch& patch : mask.patches) {
            boxes.push_back(patch.box);
            EXPECT_EQ(patch.pixels, std::vector<uint8_t>(size_t(patch.box.width) * patch.box.height * 4, 0));
        }
        EXPECT_EQ(boxes, c.patches);
        EXPECT_EQ(mask.patchOfBox, c.patchOfBox);
    }
}

TEST(EyeMask, showsItsPatchesInTheWholeMaskOfTheRectangle)
{
    SEyeMask mask = eyeMaskOver({{11, 21, 2, 1}, {14, 22, 1, 2}});
    ASSERT_EQ(mask.patches.size(), 2u);
    for (SEyeMaskPatch& patch : mask.patches)
        std::fill(patch.pixels.begin(), patch.pixels.end(), uint8_t{255});
    const korvo::CRect rect{10, 20, 6, 4};
    const std::vector<uint8_t> whole = wholeEyeMask(mask.patches, rect);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < rect.height; ++y) {
        std::string row;
        // Both views are relative to the rectangle's corner: the patch at (11, 21) less (10, 20)
        // starts in column 1 of row 1.
        for (int32_t x = 0; x < rect.width; ++x)
            row += whole[(size_t(y) * rect.width + x) * 4 + redByte] == 255 ? '#' : '.';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"......", ".##...", "....#.", "....#."}));

    const std::vector<SBufferPart> parts = bufferPartsOf(mask.patches, rect);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].box, (korvo::CRect{1, 1, 2, 1}));
    // A part borrows its patch's pixels instead of copying them, so the mask must outlive the
    // parts.
    EXPECT_EQ(parts[0].pixels, mask.patches[0].pixels.data());
    EXPECT_EQ(parts[1].box, (korvo::CRect{4, 2, 1, 2}));
}

}
