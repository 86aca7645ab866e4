// The library's key codes as the framework's key ids: the same ids the
// native window system gives for the same keys, so that key triggers match
// whichever window has the focus.
#include "lumivex/shell/wx/WXKeyCodes.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace {

struct SKeyCase {
    const char* name;
    int32_t wxKeyCode;
    int32_t keyID;
};

const SKeyCase keyCases[] = {
    {"F5", WXK_F5, -35},
    {"F1", WXK_F1, -31},
    {"F24", WXK_F24, -54},
    {"Shift", WXK_SHIFT, -3},
    {"Control", WXK_CONTROL, -2},
    {"Alt", WXK_ALT, -4},
    // The library reports letters in capitals; the framework's id is the
    // small letter ("Control+s").
    {"S", 'S', 's'},
    {"A", 'A', 'a'},
    {"Z", 'Z', 'z'},
    {"digit", '7', '7'},
    {"Backspace", WXK_BACK, 8},
    {"Tab", WXK_TAB, 9},
    {"Escape", WXK_ESCAPE, 27},
    {"Space", WXK_SPACE, 32},
    {"Enter", WXK_RETURN, -1},
    {"keypad Enter", WXK_NUMPAD_ENTER, -1},
    {"Delete", WXK_DELETE, -15},
    {"PageDown", WXK_PAGEDOWN, -6},
    {"PageUp", WXK_PAGEUP, -7},
    {"End", WXK_END, -8},
    {"Home", WXK_HOME, -9},
    {"LeftArrow", WXK_LEFT, -10},
    {"RightArrow", WXK_RIGHT, -11},
    {"UpArrow", WXK_UP, -12},
    {"DownArrow", WXK_DOWN, -13},
    {"Insert", WXK_INSERT, -14},
    {"Caps Lock", WXK_CAPITAL, 0},
    {"Num Lock", WXK_NUMLOCK, 0},
    {"keypad 0", WXK_NUMPAD0, 0},
    {"no key", WXK_NONE, 0},
};

TEST(WXKeyCodes, eachKeyHasTheFrameworksIdOrNone)
{
    for (const SKeyCase& key : keyCases)
        EXPECT_EQ(lvx::translateWxKeyCode(key.wxKeyCode), key.keyID) << key.name;
}

}
