// The display's side of each shown window: its box and, for a top-level
// window, the GtkWindow around it. Display thread only.
#pragma once

#include "winapi/user32.h"

#include <chrono>
#include <gtk/gtk.h>

namespace winapi {

namespace display {
class WidgetHost;
}

class NativeWindow {
public:
    HWND window = nullptr;
    GtkWidget* box = nullptr;
    // Top-level windows only.
    GtkWidget* toplevel = nullptr;
    // The GtkMenuBar of a top-level window's menu, while it has one.
    GtkWidget* menuBar = nullptr;
    // The widget over the client area of a window of a hosting class
    // (WidgetHost.h), and its host.
    GtkWidget* content = nullptr;
    const display::WidgetHost* host = nullptr;
    // The native rectangle last asked of the window manager, and when.
    RECT requested{};
    std::chrono::steady_clock::time_point requestTime{};
    // Where the client area lay in the box at the last placement.
    RECT clientInBox{};
};

namespace display {

NativeWindow* nativeOf(HWND window);
// The native window of the window's top-level window.
NativeWindow* rootNativeOf(HWND window);
// Signals of the GtkWindow of a top-level window (NativeEvents.cpp).
void connectToplevelSignals(NativeWindow& native);
// Places a top-level window's menu bar at its band again (NativeMenus.cpp).
void placeMenuBarOf(HWND window);
// The key event openMenuBar queued to open a menu of a bar from: opens it
// and answers true; false for every other key event (NativeMenus.cpp).
bool openQueuedMenu(const GdkEventKey& event);
// Whether a window manager placed the window elsewhere than asked.
bool isOwnRequest(const NativeWindow& native, const RECT& nativeOnScreen);
// Raises the shown top-level window and gives it the keyboard.
void presentToplevel(GtkWidget* toplevel);

}

}
