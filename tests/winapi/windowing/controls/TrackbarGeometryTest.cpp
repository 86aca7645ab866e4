// Where a trackbar's thumb, channel and tick marks lie.
#include "winapi/windowing/controls/TrackbarGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using winapi::TrackbarGeometry;
using winapi::TrackbarRange;

namespace {

TEST(TrackbarGeometry, mapsEveryPositionToAPixelAndBack)
{
    // The cases cover a negative minimum, a range of two neighbours and a range of the single
    // position 0. Each bar has more pixels than positions, without which the way back could not be
    // exact.
    const struct {
        int along;
        TrackbarRange range;
    } cases[] = {{211, {0, 100}}, {211, {-50, 50}}, {400, {0, 7}}, {120, {10, 11}}, {60, {0, 0}}};
    for (const auto& each : cases) {
        const TrackbarGeometry geometry(each.along, 30, false, true, each.range);
        // Starts below every pixel, so the first comparison holds for any first pixel.
        int previous = INT_MIN;
        for (int position = each.range.minimum; position <= each.range.maximum; ++position) {
            const int pixel = geometry.pixelOf(position);
            // Pixels must rise strictly: if two positions shared one, positionAt could give back
            // just one of them.
            EXPECT_GT(pixel, previous) << each.along << " " << position;
            EXPECT_EQ(geometry.positionAt(pixel), position) << each.along << " " << position;
            previous = pixel;
        }
        // Pixels beyond the channel hold the position within the range.
        EXPECT_EQ(geometry.positionAt(-1000), each.range.minimum);
        EXPECT_EQ(geometry.positionAt(each.along + 1000), each.range.maximum);
    }
}

TEST(TrackbarGeometry, keepsTheThumbOnTheChannelForPositionsOutsideTheRange)
{
    const TrackbarGeometry geometry(200, 30, false, true, TrackbarRange{0, 10});
    // Positions outside the range take the pixel of the nearer end, so the thumb cannot leave the
    // channel.
    EXPECT_EQ(geometry.pixelOf(-5), geometry.pixelOf(0));
    EXPECT_EQ(geometry.pixelOf(INT_MAX), geometry.pixelOf(10));
    const RECT channel = geometry.channelRect();
    const RECT first = geometry.thumbRect(0);
    const RECT last = geometry.thumbRect(10);
    EXPECT_GE(first.left, 0);
    EXPECT_LE(last.right, 200);
    EXPECT_EQ(first.right - first.left, TrackbarGeometry::thumbBreadth);
    // Half a thumb in from its left edge is the thumb's middle. The channel must reach past that
    // middle at both ends of the range.
    EXPECT_LT(channel.left, first.left + TrackbarGeometry::thumbBreadth / 2);
    EXPECT_GT(channel.right, last.left + TrackbarGeometry::thumbBreadth / 2);
}

TEST(TrackbarGeometry, laysAVerticalBarOutDownwards)
{
    // The two bars differ in the direction flag alone, so the vertical thumb must be the
    // horizontal one with x and y exchanged.
    const TrackbarGeometry horizontal(200, 30, false, true, TrackbarRange{0, 10});
    const TrackbarGeometry vertical(200, 30, true, true, TrackbarRange{0, 10});
    const RECT across = horizontal.thumbRect(4);
    const RECT down = vertical.thumbRect(4);
    EXPECT_EQ(down.top, across.left);
    EXPECT_EQ(down.bottom, across.right);
    EXPECT_EQ(down.left, across.top);
    EXPECT_EQ(down.right, across.bottom);
    // The coordinate along the bar is y for a vertical bar and x for a horizontal one; the other
    // is ignored.
    EXPECT_EQ(vertical.alongOf(POINT{3, 77}), 77);
    EXPECT_EQ(horizontal.alongOf(POINT{3, 77}), 3);
}

TEST(TrackbarGeometry, putsATickEveryFrequencyAndAtBothEnds)
{
    const TrackbarGeometry geometry(214, 30, false, true, TrackbarRange{0, 100});
    std::vector<int> expected;
    // Eleven marks, from 0 to 100 in steps of 10.
    for (int position = 0; position <= 100; position += 10)
        expected.push_back(geometry.pixelOf(position));
    EXPECT_EQ(geometry.tickPixels(10, true), expected);
    // A frequency that does not divide the range still ends at the maximum.
    const std::vector<int> thirties{geometry.pixelOf(0), geometry.pixelOf(30), geometry.pixelOf(60),
                                    geometry.pixelOf(90), geometry.pixelOf(100)};
    EXPECT_EQ(geometry.tickPixels(30, true), thirties);
    // With the second argument false the frequency gives no marks in between, and the two ends
    // remain.
    const std::vector<int> ends{geometry.pixelOf(0), geometry.pixelOf(100)};
    EXPECT_EQ(geometry.tickPixels(10, false), ends);
}

// Guards against a frequency of 0 or less looping for ever or drawing marks.
TEST(TrackbarGeometry, drawsNoTicksForAFrequencyOfZeroOrLess)
{
    const TrackbarGeometry geometry(200, 30, false, true, TrackbarRange{0, 100});
    for (const int frequency : {0, -1, -32767, INT_MIN}) {
        EXPECT_TRUE(geometry.tickPixels(frequency, true).empty()) << frequency;
        // Even the two end marks are left out, so the frequency is tested also when automatic
        // ticks are off.
        EXPECT_TRUE(geometry.tickPixels(frequency, false).empty()) << frequency;
    }
}

// Guards against marks drawn over each other and against work that grows
// with the range instead of the width.
TEST(TrackbarGeometry, drawsAtMostOneTickPerPixel)
{
    // Each case asks for more marks than the 200 pixel wide bar has pixels; 0 to 500 by 2 asks for
    // 251. The span from INT_MIN to INT_MAX does not fit an int, so the geometry needs wider
    // arithmetic, and stepping a plain int by the frequency would overflow near INT_MAX.
    const struct {
        TrackbarRange range;
        int frequency;
    } cases[] = {{{0, 32767}, 1}, {{0, INT_MAX}, 1}, {{INT_MIN, INT_MAX}, 3}, {{-1000, 1000}, 7}, {{0, 500}, 2}};
    for (const auto& each : cases) {
        const TrackbarGeometry geometry(200, 30, false, true, each.range);
        const std::vector<int> pixels = geometry.tickPixels(each.frequency, true);
        // Stops the test here, since front() and back() need at least one element.
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels.front(), geometry.pixelOf(each.range.minimum));
        EXPECT_EQ(pixels.back(), geometry.pixelOf(each.range.maximum));
        // A step of exactly 1 rules out both a mark drawn twice and a gap between marks.
        for (size_t i = 1; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], pixels[i - 1] + 1) << each.range.maximum << " at " << i;
    }
}

}
