// The scroll bars the layer draws, driven with the mouse.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

using namespace displaytest;

namespace {

// A top-level window at (100, 100) with a 200 x 217 child whose vertical
// bar runs from (283, 100) to (300, 317): arrows of 17, a track of 183.
class ScrollBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_top = m_class.topLevel(RECT{100, 100, 500, 400});
        m_panel = m_class.child(m_top, RECT{0, 0, 200, 217}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
        // Positions 0 to 999 are 1000 units; with a page of 100 the highest position the thumb
        // reaches is 999 - 100 + 1 = 900.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
        SetScrollInfo(m_panel, SB_VERT, &info, TRUE);
        ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[m_panel] > 0; }));
        pumpPending();
        // Drops what creation and the first paint recorded, so that a test sees only its own
        // messages.
        testWindows().records.clear();
    }

    void TearDown() override
    {
        DestroyWindow(m_top);
        // Parks the pointer away from the window's area, so that the next test's window doesn't
        // open under it.
        m_x.moveTo(1200, 1000);
        pumpPending();
    }

    std::vector<std::pair<int, int>> scrolls()
    {
        std::vector<std::pair<int, int>> codes;
        // WM_VSCROLL carries the code in the low word and the thumb's position in the high word,
        // read here as a signed 16-bit number.
        for (const Record& record : recordsOf(m_panel, WM_VSCROLL))
            codes.emplace_back(LOWORD(record.wParam), static_cast<int16_t>(HIWORD(record.wParam)));
        return codes;
    }

    // Looks at the last message only. A code left from an earlier action would end the wait at
    // once, so clear the records before waiting for the same code again.
    bool scrolled(int code)
    {
        return pumpUntil([&] {
            const auto codes = scrolls();
            return !codes.empty() && codes.back().first == code;
        });
    }

    TestWindowClass m_class{u"Test.ScrollBar"};
    XTestInput m_x;
    HWND m_top = nullptr;
    HWND m_panel = nullptr;
};

TEST_F(ScrollBar, draggingTheThumbTracksWithoutMovingTheBarsPosition)
{
    // -1 is no position of the bar, so the 0 expected later also proves that the hook saw a
    // tracking message.
    int positionWhileTracking = -1;
    testWindows().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
            positionWhileTracking = GetScrollPos(m_panel, SB_VERT);
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(m_panel, SB_VERT, &info);
            // During the drag the moving value is found in `nTrackPos`, while the bar's own
            // position stays where the program set it.
            EXPECT_EQ(info.nTrackPos, static_cast<int16_t>(HIWORD(wParam)));
        }
        return false;
    };
    // Until the last WM_VSCROLL tracks the thumb to `position`. Each step
    // waits, as the display merges moves that follow each other.
    auto trackedTo = [&](int position) {
        return pumpUntil([&] {
            const auto codes = scrolls();
            return !codes.empty() && codes.back() == std::pair<int, int>{SB_THUMBTRACK, position};
        });
    };
    // The thumb: 183 * 100 / 1000 = 18 pixels from y = 117; the thumb moves
    // along 165 pixels for positions 0 to 900.
    m_x.moveTo(291, 125);
    // Grabs the thumb 8 pixels below its top edge; from here only the distance moved counts.
    m_x.press(1);
    m_x.moveTo(291, 165);
    // 40 pixels down from 125: 36000 / 165 gives 218 in whole numbers.
    ASSERT_TRUE(trackedTo(40 * 900 / 165));
    m_x.moveTo(291, 205);
    ASSERT_TRUE(trackedTo(80 * 900 / 165));
    m_x.release(1);
    ASSERT_TRUE(scrolled(SB_ENDSCROLL));
    const auto codes = scrolls();
    // At least one track message for each of the two moves, then SB_THUMBPOSITION and
    // SB_ENDSCROLL.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(positionWhileTracking, 0) << "the program moves the thumb itself";
    int previous = 0;
    // Stops before those two closing messages; the tracked positions must rise strictly from 0,
    // and `previous` ends as the last of them.
    for (size_t i = 0; i + 2 < codes.size(); ++i) {
        EXPECT_EQ(codes[i].first, SB_THUMBTRACK);
        EXPECT_GT(codes[i].second, previous);
        previous = codes[i].second;
    }
    // 80 pixels of 165 along the track: 80 * 900 / 165 = 436.
    EXPECT_EQ(codes[codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, previous}));
    EXPECT_EQ(previous, 436);
    EXPECT_EQ(codes.back().first, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(m_panel, SB_VERT), 0);
}

TEST_F(ScrollBar, arrowsAndTrackSendLinesAndPages)
{
    struct Case {
        int y;
        int code;
    };
    // With the thumb at the top, from 117 to 135, y = 108 hits the upper arrow (100 to 117), 310
    // the lower one (300 to 317), and 250 the track below the thumb.
    const Case cases[] = {{108, SB_LINEUP}, {310, SB_LINEDOWN}, {250, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        // Otherwise the previous case's SB_ENDSCROLL would satisfy the wait below before this
        // click has arrived.
        testWindows().records.clear();
        m_x.moveTo(291, c.y);
        m_x.click(1);
        ASSERT_TRUE(scrolled(SB_ENDSCROLL)) << c.y;
        EXPECT_EQ(scrolls(), (std::vector<std::pair<int, int>>{{c.code, 0}, {SB_ENDSCROLL, 0}})) << c.y;
    }
    EXPECT_TRUE(messagesOf(m_panel, {WM_LBUTTONDOWN}).empty()) << "the bar is not the client area";
}

TEST_F(ScrollBar, theThumbIsDrawnAtThePositionTheProgramSets)
{
    const uint32_t face = 0xF0F0F0;
    const uint32_t track = 0xC8C8C8;
    EXPECT_EQ(screenPixel(m_x.display(), 291, 125), face);
    EXPECT_EQ(screenPixel(m_x.display(), 291, 250), track);
    SetScrollPos(m_panel, SB_VERT, 900, TRUE);
    // Position 900 moves the thumb the full 165 pixels, to between 282 and 300, so y = 290 turns
    // to the face colour and 125 goes back to track.
    ASSERT_TRUE(pumpUntil([&] { return screenPixel(m_x.display(), 291, 290) == face; }));
    EXPECT_EQ(screenPixel(m_x.display(), 291, 125), track);
}

}
