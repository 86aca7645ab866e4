// The display scripts/with-xvfb starts for the window tests, as their typing
// needs it: a key held down is one press. With the server's auto-repeat, a
// test stalled by a loaded machine between a key's press and its release
// typed the key many times (Tab walked past the control it was meant for).
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <memory>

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

// Another client writing the keyboard extension's controls back unchanged
// turned the display's auto-repeat on (the server took it from RepeatKeys,
// which Xvfb's -r leaves on), and every later typing test with it.
TEST(TestDisplay, repeatsNoKeyAfterAClientWritesTheKeyboardControls)
{
    enum class InputWhenWritten { open, closed };
    const struct {
        const char* name;
        InputWhenWritten input;
    } cases[] = {
        {"while the test's input is open", InputWhenWritten::open},
        {"after the test's input has closed", InputWhenWritten::closed},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        auto input = std::make_unique<displaytest::XTestInput>();
        if (example.input == InputWhenWritten::closed)
            input.reset();

        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        XkbDescPtr keyboard = XkbGetMap(other, 0, XkbUseCoreKbd);
        ASSERT_NE(keyboard, nullptr);
        ASSERT_EQ(XkbGetControls(other, XkbAllControlsMask, keyboard), Success);
        EXPECT_TRUE(XkbSetControls(other, XkbSlowKeysMask, keyboard));
        XkbFreeKeyboard(keyboard, 0, True);
        XKeyboardState state{};
        XGetKeyboardControl(other, &state);
        XCloseDisplay(other);
        EXPECT_EQ(state.global_auto_repeat, AutoRepeatModeOff);
    }
}

}
