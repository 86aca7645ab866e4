// The trackbars the layer draws: tick marks on the screen.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include "winapi/comctl32.h"

using namespace displaytest;

namespace {

// A 214 x 30 trackbar (a channel of 200 pixels) at (20, 20) of a top-level
// window at (100, 100).
class Trackbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_top = m_class.topLevel(RECT{100, 100, 500, 400});
        m_bar = CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 20, 20, 214, 30,
                                m_top, nullptr, nullptr, nullptr);
        ASSERT_NE(m_bar, nullptr);
        SendMessageW(m_bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&m_channel));
        SendMessageW(m_bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&m_thumb));
    }

    void TearDown() override { DestroyWindow(m_top); }

    // The pixels of the tick row that differ from the background, read
    // along the channel.
    int tickPixelsShown() const
    {
        POINT origin{m_channel.left, m_thumb.bottom + 3};
        ClientToScreen(m_bar, &origin);
        const int width = m_channel.right - m_channel.left;
        const ScreenArea row = screenArea(m_x.display(), origin.x, origin.y, width, 1);
        const uint32_t background = screenPixel(m_x.display(), origin.x - 3, origin.y);
        int marked = 0;
        for (int x = 0; x < row.width; ++x)
            marked += row.at(x, 0) != background ? 1 : 0;
        return marked;
    }

    TestWindowClass m_class{u"Test.Trackbar"};
    XTestInput m_x;
    HWND m_top = nullptr;
    HWND m_bar = nullptr;
    RECT m_channel{};
    RECT m_thumb{};
};

// Guards against ticks drawn for a frequency of 0 or less and against more
// than one mark per pixel.
TEST_F(Trackbar, drawsTheTickMarksItCounts)
{
    const struct {
        LPARAM maximum;
        WPARAM frequency;
        int shown;
    } cases[] = {
        {100, 10, 11}, {100, 0, 0}, {100, static_cast<WPARAM>(-3), 0}, {32767, 1, 200}, {100, 50, 3},
    };
    for (const auto& each : cases) {
        SendMessageW(m_bar, TBM_SETRANGEMAX, TRUE, each.maximum);
        SendMessageW(m_bar, TBM_SETTICFREQ, each.frequency, 0);
        EXPECT_EQ(SendMessageW(m_bar, TBM_GETNUMTICS, 0, 0), each.shown) << each.frequency;
        EXPECT_TRUE(pumpUntil([&] { return tickPixelsShown() == each.shown; }))
            << each.maximum << " every " << each.frequency << ": " << tickPixelsShown();
    }
}

}
