// The input state of one thread: focus, capture, the active window, mouse
// tracking and the state of the input message retrieved last.
#pragma once

#include "winapi/user32.h"

namespace winapi {

struct ThreadInput {
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    // The window that asked for WM_MOUSELEAVE (TrackMouseEvent).
    HWND leaveTracked = nullptr;
    // The window under the cursor as the last mouse input saw it.
    HWND underCursor = nullptr;
    HCURSOR cursor = nullptr;
    // The cursor's screen position as of the input message retrieved last.
    POINT cursorPosition{0, 0};
    bool cursorPositionKnown = false;
    // The last press, for double clicks.
    HWND lastPressWindow = nullptr;
    UINT lastPressButton = 0;
    DWORD lastPressTime = 0;
    POINT lastPressPoint{0, 0};
    bool lastPressWasDoubleClick = false;
};

ThreadInput& threadInput();

// Forgets a destroyed window in the thread's input state.
void forgetWindowInput(HWND window);

}
