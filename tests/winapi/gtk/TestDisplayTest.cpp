// The display scripts/with-xvfb starts for the window tests, as their typing
// needs it: a key held down is one press. With the server's auto-repeat, a
// test stalled by a loaded machine between a key's press and its release
// typed the key many times (Tab walked past the control it was meant for).
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

TEST(TestDisplay, repeatsNoKey)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "window tests need an X display: run them through scripts/with-xvfb";
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    XCloseDisplay(display);
    EXPECT_EQ(state.global_auto_repeat, AutoRepeatModeOff);
}

}
