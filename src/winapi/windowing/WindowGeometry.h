// The geometry of windows: non-client insets and coordinate origins.
//
// A window's rectangle holds, from the outside in: the frame and caption of
// a top-level window, drawn by the display's window manager (the outer
// insets); the menu bar of a top-level window (shown by the display's own
// menu bar widget), borders, edges and scroll bars, drawn by the layer (the
// inner insets); then the client area. A child has no outer insets.
//
//   +---------------- window rectangle ----------------+
//   | outer: frame, caption (top-level only)            |
//   |  +------------ native window ------------------+  |
//   |  | menu bar (top-level only)                   |  |
//   |  | inner: border, edges   +---------------+ |v|  |  |
//   |  |                        |  client area  | |s|  |  |
//   |  |                        +---------------+ |b|  |  |
//   |  |            horizontal scroll bar          |  |  |
//   |  +-------------------------------------------+  |
//   +---------------------------------------------------+
//
// Functions taking a WindowTable expect its lock to be held.
#pragma once

#include "winapi/windowing/WindowTable.h"

namespace winapi {

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The non-client insets AdjustWindowRectEx adds for a style.
Insets frameInsets(DWORD style, DWORD exStyle, bool hasMenu);

Insets outerInsets(const Window& window);
Insets innerInsets(const Window& window);

// The native window's rectangle within the window rectangle.
RECT nativeRectInWindow(const Window& window);
// The client area within the window rectangle.
RECT clientRectInWindow(const Window& window);
// The client area within the native window.
RECT clientRectInNative(const Window& window);
// The menu bar's band within the native window; empty without a bar.
RECT menuBarInNative(const Window& window);

// The edge `extent` (0 when negative) past `start`, stopping at the end of
// the int range.
LONG edgePast(LONG start, int extent);

int width(const RECT& rect);
int height(const RECT& rect);
// The rectangle moved to (0, 0).
RECT atOrigin(const RECT& rect);

// The screen position of the window rectangle's corner and of the client
// area's corner, stopping at the ends of the int range. The desktop's
// client area is the screen.
POINT windowOriginOnScreen(WindowTable& table, const Window& window);
POINT clientOriginOnScreen(WindowTable& table, const Window& window);
POINT clientOriginOnScreen(WindowTable& table, HWND window);

// Positions within the top-level window's native window (the root): the
// window's native window and its client area.
RECT nativeRectInRoot(WindowTable& table, const Window& window);
RECT clientRectInRoot(WindowTable& table, const Window& window);
// The part of the client area that shows, in root coordinates: clipped to
// the parents' client areas, without its visible children and the visible
// siblings above it or above its parents.
Region visibleClientArea(WindowTable& table, const Window& window);

// Whether the window and every parent up to its top-level window are
// visible.
bool isShowing(WindowTable& table, const Window& window);
// The window's top-level window (itself for a top-level window).
Window* rootOf(WindowTable& table, Window& window);

}
