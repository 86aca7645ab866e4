/*
 * Turns a GDK key event into a Win32 virtual-key code and its extended flag. The event is first
 * reduced to the symbol its key gives with no modifier held. Letters, digits, F keys and keypad
 * digits are then computed from contiguous ranges, and other symbols are looked up in a constant
 * table. A symbol found in neither gives the default result, with code 0. Nothing is kept between
 * calls.
 */
#include "winapi/display/VirtualKeys.h"

#include "winapi/user32.h"

#include <utility>

namespace winapi::display {

namespace {

struct KeyEntry {
    guint symbol;
    int code;
    // Tells apart keys that share a code: Home and KP_Home both give VK_HOME, with true for the
    // first and false for the second. For Enter it is the keypad key that has true.
    bool extended;
};

// Each symbol has one row, so the order of rows does not matter, while a code may recur, as for
// Tab and ISO_Left_Tab. A symbol inside a range that virtualKeyOf computes would never be looked
// up here.
constexpr KeyEntry keyTable[] = {
    {GDK_KEY_BackSpace, VK_BACK, false},
    {GDK_KEY_Tab, VK_TAB, false},
    {GDK_KEY_ISO_Left_Tab, VK_TAB, false},
    {GDK_KEY_Return, VK_RETURN, false},
    {GDK_KEY_KP_Enter, VK_RETURN, true},
    {GDK_KEY_Escape, VK_ESCAPE, false},
    {GDK_KEY_space, VK_SPACE, false},
    {GDK_KEY_Page_Up, VK_PRIOR, true},
    {GDK_KEY_Page_Down, VK_NEXT, true},
    {GDK_KEY_End, VK_END, true},
    {GDK_KEY_Home, VK_HOME, true},
    {GDK_KEY_Left, VK_LEFT, true},
    {GDK_KEY_Up, VK_UP, true},
    {GDK_KEY_Right, VK_RIGHT, true},
    {GDK_KEY_Down, VK_DOWN, true},
    {GDK_KEY_Insert, VK_INSERT, true},
    {GDK_KEY_Delete, VK_DELETE, true},
    {GDK_KEY_KP_Page_Up, VK_PRIOR, false},
    {GDK_KEY_KP_Page_Down, VK_NEXT, false},
    {GDK_KEY_KP_End, VK_END, false},
    {GDK_KEY_KP_Home, VK_HOME, false},
    {GDK_KEY_KP_Left, VK_LEFT, false},
    {GDK_KEY_KP_Up, VK_UP, false},
    {GDK_KEY_KP_Right, VK_RIGHT, false},
    {GDK_KEY_KP_Down, VK_DOWN, false},
    {GDK_KEY_KP_Insert, VK_INSERT, false},
    {GDK_KEY_KP_Delete, VK_DELETE, false},
    {GDK_KEY_Shift_L, VK_LSHIFT, false},
    {GDK_KEY_Shift_R, VK_RSHIFT, false},
    {GDK_KEY_Control_L, VK_LCONTROL, false},
    {GDK_KEY_Control_R, VK_RCONTROL, true},
    {GDK_KEY_Alt_L, VK_LMENU, false},
    {GDK_KEY_Alt_R, VK_RMENU, true},
    {GDK_KEY_ISO_Level3_Shift, VK_RMENU, true},
    {GDK_KEY_Super_L, VK_LWIN, true},
    {GDK_KEY_Super_R, VK_RWIN, true},
    {GDK_KEY_Menu, VK_APPS, true},
    {GDK_KEY_Caps_Lock, VK_CAPITAL, false},
    {GDK_KEY_Num_Lock, VK_NUMLOCK, true},
    {GDK_KEY_Scroll_Lock, VK_SCROLL, false},
    {GDK_KEY_Pause, VK_PAUSE, false},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY, false},
    {GDK_KEY_KP_Add, VK_ADD, false},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT, false},
    {GDK_KEY_KP_Decimal, VK_DECIMAL, false},
    {GDK_KEY_KP_Divide, VK_DIVIDE, true},
    {GDK_KEY_semicolon, VK_OEM_1, false},
    {GDK_KEY_equal, VK_OEM_PLUS, false},
    {GDK_KEY_comma, VK_OEM_COMMA, false},
    {GDK_KEY_minus, VK_OEM_MINUS, false},
    {GDK_KEY_period, VK_OEM_PERIOD, false},
    {GDK_KEY_slash, VK_OEM_2, false},
    {GDK_KEY_grave, VK_OEM_3, false},
    {GDK_KEY_bracketleft, VK_OEM_4, false},
    {GDK_KEY_backslash, VK_OEM_5, false},
    {GDK_KEY_bracketright, VK_OEM_6, false},
    {GDK_KEY_apostrophe, VK_OEM_7, false},
    {GDK_KEY_less, VK_OEM_102, false},
    {GDK_KEY_Back, VK_BROWSER_BACK, true},
    {GDK_KEY_Forward, VK_BROWSER_FORWARD, true},
};

// The modifier state is passed as zero but the event's group is kept, so the active layout still
// decides the symbol. The event needs its window, since the display and its keymap are reached
// through it.
guint unshiftedSymbol(const GdkEventKey& event)
{
    guint symbol = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
    if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, static_cast<GdkModifierType>(0),
                                            event.group, &symbol, nullptr, nullptr, nullptr))
        return symbol;
    // The keymap gave no symbol for this key code, so the event's own is used, which modifiers may
    // have shaped.
    return event.keyval;
}

}

VirtualKey virtualKeyOf(const GdkEventKey& event)
{
    const guint symbol = unshiftedSymbol(event);
    // Letter codes are the ASCII capitals: GDK_KEY_c lies 2 past GDK_KEY_a and gives 'A' + 2,
    // which is 'C'.
    if (symbol >= GDK_KEY_a && symbol <= GDK_KEY_z)
        return {static_cast<int>('A' + (symbol - GDK_KEY_a)), false};
    // A capital, as the fallback to event.keyval can give, gets the same code as its small letter.
    if (symbol >= GDK_KEY_A && symbol <= GDK_KEY_Z)
        return {static_cast<int>('A' + (symbol - GDK_KEY_A)), false};
    if (symbol >= GDK_KEY_0 && symbol <= GDK_KEY_9)
        return {static_cast<int>('0' + (symbol - GDK_KEY_0)), false};
    // GDK_KEY_F5 lies 4 past GDK_KEY_F1 and gives VK_F1 + 4, which is VK_F5.
    if (symbol >= GDK_KEY_F1 && symbol <= GDK_KEY_F24)
        return {static_cast<int>(VK_F1 + (symbol - GDK_KEY_F1)), false};
    if (symbol >= GDK_KEY_KP_0 && symbol <= GDK_KEY_KP_9)
        return {static_cast<int>(VK_NUMPAD0 + (symbol - GDK_KEY_KP_0)), false};
    for (const KeyEntry& entry : keyTable) {
        if (entry.symbol == symbol)
            return {entry.code, entry.extended};
    }
    return {};
}

}
