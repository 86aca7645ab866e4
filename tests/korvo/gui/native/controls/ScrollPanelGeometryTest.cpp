// The native scroll panel's arithmetic: the view the bars leave and the
// panel's size limits with room for them.
#include "korvo/gui/native/controls/ScrollPanelGeometry.h"
#include "korvo/gui/widgets/ScrollPanel.h"

#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <limits>

using korvo::CSize;
using korvo::gui::SLayoutSize;
using namespace korvo::gui;
using namespace korvo::gui::win32;

namespace {

// Read from the system, as the expected sizes below have to follow the bars and arrows of the
// machine the tests run on.
const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
// An arrow's extent along its own bar: height on the vertical one, width on the horizontal one.
// The minimum sizes below leave room for two of them.
const int arrowLength = GetSystemMetrics(SM_CYVSCROLL);
const int arrowWidth = GetSystemMetrics(SM_CXHSCROLL);
constexpr int32_t highest = std::numeric_limits<int32_t>::max();

TEST(ScrollPanelGeometry, viewLosesTheBarsTheContentNeeds)
{
    struct Case {
        const char* name;
        int32_t mode;
        CSize content;
        CSize top;
        CSize view;
    };
    const CSize outer{400, 300};
    // A bar takes room from the other direction. Content of 1000 x 300 in 400 x 300 needs the
    // horizontal bar, which leaves only 300 - barHeight for a height of 300, so the vertical bar
    // follows. With 390 x 1000 it is the other way round. The header's height comes off the view,
    // and its width of 500 calls for a horizontal bar though the content is only 100 wide.
    const Case cases[] = {
        {"fits", scrollModeBoth, {400, 300}, {0, 0}, {400, 300}},
        {"wide content, second pass adds the vertical bar",
         scrollModeBoth,
         {1000, 300},
         {0, 0},
         {400 - barWidth, 300 - barHeight}},
        {"high content, second pass adds the horizontal bar",
         scrollModeBoth,
         {390, 1000},
         {0, 0},
         {400 - barWidth, 300 - barHeight}},
        {"wide header alone", scrollModeBoth, {100, 100}, {500, 20}, {400, 280 - barHeight}},
        {"header height", scrollModeVertical, {100, 100}, {0, 50}, {400, 250}},
        {"horizontal mode ignores height", scrollModeHorizontal, {100, 1000}, {0, 0}, {400, 300}},
        {"vertical mode ignores width", scrollModeVertical, {1000, 100}, {0, 0}, {400, 300}},
        {"no mode", scrollModeNone, {1000, 1000}, {0, 0}, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollViewSize(c.mode, outer, c.content, c.top), c.view);
    }
}

TEST(ScrollPanelGeometry, sizeLimitsPerTypeAndMode)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t type;
        SLayoutSize content;
        SLayoutSize top;
        SLayoutSize limit;
    };
    const SLayoutSize content{300, 200, true, true};
    const SLayoutSize top{250, 20, true, false};
    // Preferred and minimum sizes take the larger width, 300 of 300 and 250, and add the heights,
    // 200 + 20 = 220. A direction that scrolls needs room for two arrows instead of its content:
    // in vertical mode the minimum height is the header's 20 plus the arrows, while the width
    // keeps 300 plus the bar. The maximum takes the smaller width, 250, and a content width of -1
    // sets no limit. At the range's end highest - 5 + 20 would overflow, so the sum stops at
    // highest.
    const Case cases[] = {
        {"preferred ignores the mode", scrollModeVertical, sizeTypePreferred, content, top, {300, 220, true, true}},
        {"minimum without bars", scrollModeNone, sizeTypeMinimum, content, top, {300, 220, true, true}},
        {"minimum, vertical",
         scrollModeVertical,
         sizeTypeMinimum,
         content,
         top,
         {300 + barWidth, 20 + 2 * arrowLength, true, false}},
        {"minimum, horizontal",
         scrollModeHorizontal,
         sizeTypeMinimum,
         content,
         top,
         {2 * arrowWidth, 220 + barHeight, true, true}},
        {"minimum, both",
         scrollModeBoth,
         sizeTypeMinimum,
         content,
         top,
         {barWidth + 2 * arrowWidth, barHeight + 2 * arrowLength + 20, true, false}},
        {"maximum, the narrower header wins", scrollModeBoth, sizeTypeMaximum, content, top, {250, 200, true, true}},
        {"maximum, unlimited content width",
         scrollModeBoth,
         sizeTypeMaximum,
         {-1, 200, false, true},
         top,
         {250, 200, true, true}},
        {"maximum, unlimited content height",
         scrollModeBoth,
         sizeTypeMaximum,
         {300, -1, true, true},
         {-1, 20, false, true},
         {300, 19, false, true}},
        // Regression: heights at the integer range's end overflowed their sum.
        {"preferred, a height at the range's end stays there",
         scrollModeNone,
         sizeTypePreferred,
         {300, highest - 5, true, true},
         top,
         {300, highest, true, true}},
        {"minimum, horizontal, a height at the range's end stays there",
         scrollModeHorizontal,
         sizeTypeMinimum,
         {300, highest, true, true},
         top,
         {2 * arrowWidth, highest, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollPanelSizeLimit(c.mode, c.type, c.content, c.top), c.limit);
    }
}

TEST(ScrollPanelGeometry, lineStepTruncatesAndNeverIsZero)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct SCase {
        const char* name;
        double factor;
        int32_t viewExtent;
        int32_t step;
    };
    // The step is the factor's share of the view: 0.1 * 283 = 28.3 gives 28, and 0.001 * 283 =
    // 0.283 would give 0, with which scrolling by a line would not move, so it becomes 1. Infinity
    // times a view of 0 is not a number, which gives 1 as well; infinite or huge products stop at
    // the end of the int32_t range.
    const SCase cases[] = {
        {"truncated", 0.1, 283, 28},
        {"below one pixel", 0.001, 283, 1},
        {"no view", 0.5, 0, 1},
        // Regression: factors that are not finite turned into integers unchecked.
        {"an infinite factor", infinity, 283, highest},
        {"a factor of minus infinity", -infinity, 283, std::numeric_limits<int32_t>::min()},
        {"a factor that is not a number", std::numeric_limits<double>::quiet_NaN(), 283, 1},
        {"an infinite factor and no view", infinity, 0, 1},
        {"a factor beyond the range", 1e300, 283, highest},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollLineStep(c.factor, c.viewExtent), c.step);
    }
}

}
