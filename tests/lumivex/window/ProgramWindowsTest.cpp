// The test's look at the program's windows survives a window that goes
// away meanwhile: other test programs share the display, and a closing
// program's windows go while the test still asks about them.
#include <gtest/gtest.h>

#include "ProgramWindows.h"

#include <unistd.h>

namespace {

// A shown top-level window of a connection of its own, destroyed again.
Window windowThatWentAway()
{
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return 0;
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 40, 30, 0, 0, 0);
    XMapWindow(other, window);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
    return window;
}

TEST(ProgramWindows, askingAboutAWindowThatWentAwayFindsNothingAndGoesOn)
{
    programtest::CProgramWindows windows;
    const Window gone = windowThatWentAway();
    ASSERT_NE(gone, 0u);

    const programtest::SWindowPicture picture = windows.picture(gone);
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_EQ(windows.processOf(gone), 0);
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_FALSE(windows.screenRect(gone, x, y, width, height));
    EXPECT_EQ(windows.waitForWindow(getpid(), "no such window", std::chrono::seconds(0)), 0u);
}

}
