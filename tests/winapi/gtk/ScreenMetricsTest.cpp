// The screen's metrics on the display: the screen as the X server has it,
// and its work area for the maximized and full-screen sizes.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "winapi/user32.h"

#include <X11/Xlib.h>

namespace {

TEST(ScreenMetrics, screenSizesAreTheServersAndMaximizedSizesTheWorkArea)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "window tests need an X display: run them through scripts/with-xvfb";
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_GT(workArea.right - workArea.left, 0);
    EXPECT_GT(workArea.bottom - workArea.top, 0);

    const struct {
        int metric;
        int expected;
    } cases[] = {
        {SM_CXSCREEN, screenWidth},
        {SM_CYSCREEN, screenHeight},
        {SM_CXVIRTUALSCREEN, screenWidth},
        {SM_CYVIRTUALSCREEN, screenHeight},
        {SM_CXMAXIMIZED, workArea.right - workArea.left},
        {SM_CYMAXIMIZED, workArea.bottom - workArea.top},
        {SM_CXFULLSCREEN, workArea.right - workArea.left},
        {SM_CYFULLSCREEN, workArea.bottom - workArea.top},
    };
    for (const auto& [metric, expected] : cases) {
        SCOPED_TRACE(metric);
        EXPECT_EQ(GetSystemMetrics(metric), expected);
    }
}

}
