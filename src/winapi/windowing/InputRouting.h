// Input from the display made into messages of the thread that shows the
// windows, by the layer's own rules (see winapi/user32/input.h). The
// display calls these on its thread; they post input messages to that
// thread's queue.
#pragma once

#include "winapi/windowing/MessageQueue.h"

namespace winapi {

enum class MouseButton { left, right, middle, extra1, extra2 };

// The state with an input event: MK_ flags of the buttons and keys held
// after the event, and whether Alt is held.
struct InputModifiers {
    UINT keyFlags = 0;
    bool alt = false;
};

void pointerMoved(POINT screen, const InputModifiers& modifiers);
// `time` is the display's time of the event in milliseconds.
void buttonChanged(MouseButton button, bool down, POINT screen, const InputModifiers& modifiers, DWORD time);
// `delta` in WHEEL_DELTA units.
void wheelTurned(int delta, bool horizontal, POINT screen, const InputModifiers& modifiers);
// The cursor left every window of the program.
void pointerLeft();
// A key on the display window of `topLevel`. `virtualKey` is the specific
// key (VK_LSHIFT rather than VK_SHIFT).
void keyChanged(HWND topLevel, int virtualKey, bool down, UINT scanCode, bool extended, char32_t character,
                const InputModifiers& modifiers);

// A key that a hosted widget took on the display: no message, but the key
// table follows it, so that GetKeyState still knows Shift and the like.
void keyTakenByWidget(int virtualKey, bool down);

// The modifiers the display reports with a key event on `topLevel`. GTK
// hands some key events elsewhere (a menu holding the keyboard gets the
// release of the Alt that opened it; a window closed before the release
// came gets none): a Shift, Control or left Alt the key table holds that is
// no longer held is let go first, as a key-up message ahead of the key's.
void modifiersReported(HWND topLevel, const InputModifiers& modifiers);

// An input message without a key change (scroll bars).
void postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Called by the queue when it hands out an input message: the key table,
// the cursor position and the key's character follow it.
void inputMessageRetrieved(const InputMessage& message);
// The character of the key message retrieved last, for TranslateMessage;
// 0 when `message` is not that message or makes none.
char32_t characterOfKeyMessage(const MSG& message);

}
