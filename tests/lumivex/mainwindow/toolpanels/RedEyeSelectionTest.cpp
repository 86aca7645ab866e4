/*
 * Checks the plain arithmetic behind a red-eye frame with tables of inputs and expected results.
 * Two mouse points become an ordered rectangle inside the picture; further rules then decide
 * whether that rectangle is too small to scan or so large that the user is asked first. A last
 * test covers the radius of a circle given by its centre and a point on its rim. The functions
 * take and return plain values, so no window or picture file is needed.
 */
#include "lumivex/mainwindow/toolpanels/RedEyeSelection.h"

#include <gtest/gtest.h>

namespace {

using lvx::CImagePoint;
using lvx::SRedEyeSelection;

TEST(RedEyeSelection, isOrderedAndKeptInsideThePicture)
{
    const struct {
        CImagePoint press;
        CImagePoint current;
        SRedEyeSelection expected;
    } cases[] = {
        {{10, 20}, {110, 220}, {10, 20, 110, 220}}, {{110, 220}, {10, 20}, {10, 20, 110, 220}},
        {{110, 20}, {10, 220}, {10, 20, 110, 220}}, {{-30, -5}, {50, 60}, {0, 0, 50, 60}},
        {{50, 60}, {900, 700}, {50, 60, 400, 300}}, {{-10, 500}, {500, -10}, {0, 0, 400, 300}},
    };
    for (const auto& each : cases) {
        // Each axis is ordered and clamped by itself: press {-10, 500} with current {500, -10}
        // gives x from -10 to 500, cut to 0 to 400, and y likewise to 0 to 300.
        const SRedEyeSelection selection = lvx::selectionBetween(each.press, each.current, {400, 300});
        EXPECT_EQ(selection.left, each.expected.left);
        EXPECT_EQ(selection.top, each.expected.top);
        EXPECT_EQ(selection.right, each.expected.right);
        EXPECT_EQ(selection.bottom, each.expected.bottom);
    }
}

// Regression: a frame of 19 x 18 pixels drawn tight round a small pupil was
// ignored.
TEST(RedEyeSelection, sidesOfEightPixelsOrLessAreNotScanned)
{
    const struct {
        double width;
        double height;
        bool tooSmall;
    } cases[] = {
        {8, 100, true},    {100, 8, true},  {8.5, 8.5, false}, {9, 9, false},    {0, 0, true},
        {300, 7.99, true}, {19, 18, false}, {24, 24, false},   {20, 100, false},
    };
    // The limit is exclusive and one short side is enough: 8 is too small, 8.5 is not, and 300 x
    // 7.99 fails on its height. The offset of 5 makes sure that sides are measured, not right and
    // bottom edges.
    for (const auto& each : cases)
        EXPECT_EQ(lvx::isTooSmallToScan({5, 5, 5 + each.width, 5 + each.height}), each.tooSmall)
            << each.width << " x " << each.height;
}

TEST(RedEyeSelection, onlyAreasAboveTheLimitInWholePixelsAreAskedAbout)
{
    const struct {
        double width;
        double height;
        bool asked;
    } cases[] = {
        {1000, 641, true},
        {800, 800, false},
        {1000, 640, false},
        // 640000.9 counts as 640000.
        {1000, 640.0009, false},
        {1000, 640.001, true},
        {21, 21, false},
    };
    // The area counts, not the sides: 1000 x 641 is 641000 and asks, while 800 x 800 is exactly
    // 640000 and does not.
    for (const auto& each : cases)
        EXPECT_EQ(lvx::needsLargeAreaQuestion({0, 0, each.width, each.height}), each.asked)
            << each.width << " x " << each.height;
}

TEST(RedEyeSelection, theCircleRadiusIsTheDistanceToTheRim)
{
    EXPECT_EQ(lvx::circleRadius({10, 10}, {13, 14}), 5.0);
    EXPECT_EQ(lvx::circleRadius({10, 10}, {10, 10}), 0.0);
    // Both differences are negative here, -6 and -8, and still give the positive radius 10.
    EXPECT_EQ(lvx::circleRadius({10, 10}, {4, 2}), 10.0);
}

}
