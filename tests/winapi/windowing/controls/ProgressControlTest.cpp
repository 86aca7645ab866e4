// The "msctls_progress32" class's range and position, without a display.
#include "support/QueueTestSupport.h"

#include "winapi/comctl32.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

HWND makeBar()
{
    return CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_POPUP, 0, 0, 100, 10, nullptr, nullptr, nullptr, nullptr);
}

// The set messages answer with the value they replace, so each line also checks what the line
// before it stored.
TEST(ProgressControl, answersThePreviousRangeAndPosition)
{
    onFreshThread([] {
        const HWND bar = makeBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
        // A new bar has the range 0 to 100, packed with the minimum in the low word and the
        // maximum in the high word.
        EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 65535)), MAKELPARAM(0, 100));
        EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 21845, 0), 0);
        EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 65535, 0), 21845);
        // 65535 would come back as -1 if the position were cut to a signed 16-bit value.
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 65535);
        EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 10, 20), MAKELPARAM(0, 65535));
        DestroyWindow(bar);
    });
}

TEST(ProgressControl, keepsThePositionWithinTheRange)
{
    onFreshThread([] {
        const HWND bar = makeBar();
        SendMessageW(bar, PBM_SETRANGE32, 10, 20);
        const struct {
            int asked;
            LRESULT kept;
        } cases[] = {{15, 15}, {25, 20}, {5, 10}, {-3, 10}, {20, 20}};
        for (const auto& each : cases) {
            // The position must be read back as a signed int: -3 taken as unsigned would be huge
            // and end at 20 instead of 10.
            SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(each.asked), 0);
            EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), each.kept) << each.asked;
        }
        // A narrower range pulls the position in.
        SendMessageW(bar, PBM_SETRANGE32, 0, 12);
        // The last case left the position at 20, which the new maximum lowers to 12.
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 12);
        DestroyWindow(bar);
    });
}

}
