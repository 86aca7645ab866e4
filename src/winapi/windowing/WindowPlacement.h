// Internal entry points of window placement shared with the display.
#pragma once

#include "winapi/user32.h"

namespace winapi {

// Flags of WINDOWPOS that WM_WINDOWPOSCHANGED carries for its default
// handling: the client area did not move or keep its size, or the window
// was minimized, maximized or restored.
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800u;
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000u;
inline constexpr UINT SWP_STATECHANGED = 0x8000u;

// A top-level window that the display's window manager moved or sized: the
// new native rectangle on the screen. The window's procedure may rewrite
// it in WM_WINDOWPOSCHANGING; the display then follows the result.
void nativeWindowPlaced(HWND window, const RECT& nativeOnScreen);

// Sends WM_SIZE with the window's show state and client size.
void sendSize(HWND window);
// Sends WM_MOVE with the client area's corner in the parent's client
// coordinates (on the screen for a top-level window).
void sendMove(HWND window);

}
