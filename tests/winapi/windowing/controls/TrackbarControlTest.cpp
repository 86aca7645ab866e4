// The "msctls_trackbar32" class's range, position, ticks and keys, without
// a display.
#include "support/QueueTestSupport.h"

#include "winapi/comctl32.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

using namespace queuetest;

namespace {

// A trackbar of 214 x 30 under a recording parent.
struct TrackbarUnderParent {
    // The bar is created without WS_VISIBLE, so nothing here depends on painting. At 214 pixels
    // wide its channel has 200 pixels, which the tick counts below rely on.
    explicit TrackbarUnderParent(DWORD style = TBS_AUTOTICKS)
    {
        parent = parentClass.create(nullptr);
        bar = CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | style, 0, 0, 214, 30, parent, nullptr, nullptr,
                              nullptr);
        // Drops whatever was recorded while the windows were created, so that scrolls() reports
        // just what a test causes. The list comes from the test support and is no member.
        received.clear();
    }
    // Destroying the parent destroys the bar with it. This body runs before the members go, so the
    // window is gone before parentClass is.
    ~TrackbarUnderParent() { DestroyWindow(parent); }
    TrackbarUnderParent(const TrackbarUnderParent&) = delete;
    TrackbarUnderParent& operator=(const TrackbarUnderParent&) = delete;

    // The (code, position) of each scroll message the parent got.
    std::vector<std::pair<int, int>> scrolls(UINT message = WM_HSCROLL) const
    {
        std::vector<std::pair<int, int>> codes;
        for (const Received& each : received) {
            if (each.window == parent && each.message == message) {
                // A scroll message from a control carries the control's handle in lParam, while a
                // window's own scroll bar sends null there.
                EXPECT_EQ(reinterpret_cast<HWND>(each.lParam), bar);
                codes.emplace_back(LOWORD(each.wParam), HIWORD(each.wParam));
            }
        }
        return codes;
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(bar, message, wParam, lParam);
    }

    RegisteredClass parentClass{u"Test.TrackbarParent"};
    HWND parent = nullptr;
    HWND bar = nullptr;
};

TEST(TrackbarControl, startsAtZeroOfZeroToHundred)
{
    onFreshThread([] {
        const TrackbarUnderParent control;
        ASSERT_NE(control.bar, nullptr);
        EXPECT_EQ(control.send(TBM_GETRANGEMIN), 0);
        EXPECT_EQ(control.send(TBM_GETRANGEMAX), 100);
        EXPECT_EQ(control.send(TBM_GETPOS), 0);
        // The tick frequency starts at 1, so 0 to 100 gives 101 marks, which still fit the 200
        // pixel channel.
        EXPECT_EQ(control.send(TBM_GETNUMTICS), 101);
    });
}

TEST(TrackbarControl, holdsThePositionWithinTheRange)
{
    onFreshThread([] {
        const TrackbarUnderParent control;
        control.send(TBM_SETRANGEMAX, FALSE, 40);
        // Values outside 0 to 40 go to the nearer end instead of being refused: 41 and INT_MAX
        // give 40, -1 gives 0.
        const struct {
            LPARAM asked;
            LRESULT kept;
        } cases[] = {{17, 17}, {40, 40}, {41, 40}, {-1, 0}, {INT_MAX, 40}};
        for (const auto& each : cases) {
            control.send(TBM_SETPOS, TRUE, each.asked);
            EXPECT_EQ(control.send(TBM_GETPOS), each.kept) << each.asked;
        }
        // A smaller maximum pulls the position in.
        control.send(TBM_SETRANGEMAX, FALSE, 12);
        EXPECT_EQ(control.send(TBM_GETPOS), 12);
        // With the range now 5 to 12, asking for 0 gives the new minimum 5.
        control.send(TBM_SETRANGEMIN, FALSE, 5);
        control.send(TBM_SETPOS, FALSE, 0);
        EXPECT_EQ(control.send(TBM_GETPOS), 5);
        // The program's moves are not told to the parent.
        EXPECT_TRUE(control.scrolls().empty());
    });
}

// Guards against a frequency of 0 or less drawing marks (or never ending)
// and against marks drawn over each other.
TEST(TrackbarControl, countsTheTickMarksItDraws)
{
    onFreshThread([] {
        const TrackbarUnderParent control;
        // Frequency 10 marks 0, 10 and so on to 100, which makes 11. A frequency of 1000 passes
        // the maximum at once and leaves the two ends. The -5 travels as an unsigned WPARAM, so
        // the control has to read it as signed to see that it is below zero.
        const struct {
            LPARAM maximum;
            WPARAM frequency;
            LRESULT ticks;
        } cases[] = {
            {100, 10, 11},
            {100, 0, 0},
            {100, static_cast<WPARAM>(-5), 0},
            {100, 1000, 2},
            // The channel of a 214 pixel wide bar has 200 pixels.
            {32767, 1, 200},
        };
        // One bar serves all cases, so each sets both the maximum and the frequency; the minimum
        // stays 0.
        for (const auto& each : cases) {
            control.send(TBM_SETRANGEMAX, FALSE, each.maximum);
            control.send(TBM_SETTICFREQ, each.frequency);
            EXPECT_EQ(control.send(TBM_GETNUMTICS), each.ticks) << each.maximum << " " << each.frequency;
        }
    });
}

TEST(TrackbarControl, drawsOnlyTheEndsWithoutAutomaticTicksAndNoneWithNoTicks)
{
    onFreshThread([] {
        const TrackbarUnderParent endsOnly(0);
        // Without TBS_AUTOTICKS the frequency adds no marks between the ends.
        endsOnly.send(TBM_SETTICFREQ, 10);
        EXPECT_EQ(endsOnly.send(TBM_GETNUMTICS), 2);
        // TBS_NOTICKS wins when both styles are given.
        const TrackbarUnderParent none(TBS_AUTOTICKS | TBS_NOTICKS);
        EXPECT_EQ(none.send(TBM_GETNUMTICS), 0);
    });
}

TEST(TrackbarControl, movesWithTheKeysAndTellsTheParent)
{
    onFreshThread([] {
        const TrackbarUnderParent control;
        control.send(TBM_SETPOS, FALSE, 50);
        // Each position follows from the case before, starting at 50. An arrow moves by 1 and a
        // page by 20, here 50 to 70 and back. An arrow pressed at an end leaves the position alone
        // but is still told to the parent.
        const struct {
            WPARAM key;
            int code;
            int position;
        } cases[] = {
            {VK_RIGHT, TB_LINEDOWN, 51}, {VK_DOWN, TB_LINEDOWN, 52},   {VK_LEFT, TB_LINEUP, 51},
            {VK_UP, TB_LINEUP, 50},      {VK_NEXT, TB_PAGEDOWN, 70},   {VK_PRIOR, TB_PAGEUP, 50},
            {VK_END, TB_BOTTOM, 100},    {VK_RIGHT, TB_LINEDOWN, 100}, {VK_HOME, TB_TOP, 0},
            {VK_LEFT, TB_LINEUP, 0},
        };
        for (const auto& each : cases) {
            received.clear();
            control.send(WM_KEYDOWN, each.key);
            control.send(WM_KEYUP, each.key);
            EXPECT_EQ(control.send(TBM_GETPOS), each.position) << each.key;
            // The key press sends its own code and the key release sends TB_ENDTRACK. Both have 0
            // in the high word, so a parent has to ask for the position with TBM_GETPOS.
            const std::vector<std::pair<int, int>> expected{{each.code, 0}, {TB_ENDTRACK, 0}};
            EXPECT_EQ(control.scrolls(), expected) << each.key;
        }
    });
}

TEST(TrackbarControl, tellsAVerticalBarsMovesAsVerticalScrolls)
{
    onFreshThread([] {
        const TrackbarUnderParent control(TBS_AUTOTICKS | TBS_VERT);
        control.send(WM_KEYDOWN, VK_DOWN);
        // No WM_KEYUP is sent here, so no TB_ENDTRACK follows.
        const std::vector<std::pair<int, int>> expected{{TB_LINEDOWN, 0}};
        EXPECT_EQ(control.scrolls(WM_VSCROLL), expected);
        EXPECT_TRUE(control.scrolls(WM_HSCROLL).empty());
    });
}

TEST(TrackbarControl, keepsItsFont)
{
    onFreshThread([] {
        const TrackbarUnderParent control;
        const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        control.send(WM_SETFONT, reinterpret_cast<WPARAM>(font));
        EXPECT_EQ(control.send(WM_GETFONT), reinterpret_cast<LRESULT>(font));
    });
}

}
