// What the window model asks of the display (GTK on X11, src/winapi/display
// implements it).
//
// The display starts on the first thread that shows a top-level window and
// serves that thread only; windows of other threads, message-only windows
// and windows that never show are kept by the model alone. Every function
// here is called by the model on the window's own thread, without the
// window table's lock, and does nothing for a window that does not show.
#pragma once

#include "winapi/user32.h"

namespace winapi::display {

// Starts GTK on the calling thread when it has not started; false without
// a display or on another thread than the one it started on.
bool startOnThisThread();
bool isDisplayThread();

// The window became visible or hidden, or was created under a window that
// shows: makes, shows or hides its native window (and, for a top-level
// window, its children's).
void visibilityChanged(HWND window);
// The window's rectangle, style or scroll bars changed: places its native
// window and its children's again and redraws its non-client area.
void geometryChanged(HWND window);
// The window's z-order among its siblings changed.
void stackingChanged(HWND window);
// Called after WM_NCDESTROY: drops the native window; signals that GTK
// emits while it destroys the widget are ignored.
void windowDestroyed(HWND window);
// Paints the update region of the window (and, with `children`, of its
// descendants) now, within a draw of the display; then drops what is left
// of those update regions.
void paintNow(HWND window, bool children);
void textChanged(HWND window);
// What a window's hosted widget (WidgetHost.h) must show anew.
enum class WidgetChange { text, font, enabled, state, style };
// Brings the window's hosted widget, when it has one, up to date.
void hostedWidgetChanged(HWND window, WidgetChange change);
// The tool's tool-tip text changed (ToolTips.h).
void toolTipChanged(HWND tool);
void iconsChanged(HWND window);
void shapeChanged(HWND window);
void opacityChanged(HWND window);
void focusChanged(HWND window);
void activate(HWND window);
// Grabs the pointer for the captor (null releases it).
void captureChanged(HWND captor);
void cursorChanged(HCURSOR cursor);

// The top-level window's menu bar (GetMenu) was set, taken away or changed:
// shows it again from its menu.
void menuBarChanged(HWND window);
// The top-level window was enabled or disabled: its menu bar follows.
void menuBarEnablingChanged(HWND window);
// Opens the top-level window's menu bar from the keyboard: the menu of the
// entry whose mnemonic is the character (case ignored), or the first
// entry's for 0. Without such an entry the window is asked with
// WM_MENUCHAR. Nothing opens when the window shows no enabled bar or the
// entry is not enabled. The window hears WM_INITMENU first, as for a click.
void openMenuBar(HWND window, char32_t mnemonic);
// Shows the menu at the screen point as a context menu of the owner and
// waits until it closes; the chosen command id, 0 for none.
UINT trackPopupMenu(HMENU menu, POINT screen, HWND owner);

// The screen and its work area; false without a running display.
bool screenRects(RECT& screen, RECT& workArea);
// The pointer's screen position; false without a running display.
bool pointerPosition(POINT& point);

unsigned long nativeWindowId(HWND window);

}
