// Where the X server sends the keyboard. No window manager runs under the
// tests' Xvfb: keys go to the window that holds the server's input focus,
// whatever the program thinks has the focus. A test that types waits until
// its window holds it, or the keys go elsewhere (the window of a test before,
// or no window at all).
#pragma once

#include "support/display/PumpMessages.h"
#include "support/display/XErrorsIgnored.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

// Xlib's macros last, after the layer's headers.
#include <X11/Xlib.h>

namespace displaytest {

// Whether the X input focus is the X window `toplevel` or a window inside it
// (GTK may focus a window of its own inside a top-level).
inline bool xFocusIsIn(Display* display, unsigned long toplevel)
{
    if (toplevel == 0)
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const ::Window root = DefaultRootWindow(display);
    // The focus may be destroyed while we walk up from it.
    const XErrorsIgnored windowsMayGo;
    bool inside = false;
    while (!inside && focus != None && focus != PointerRoot && focus != root) {
        inside = focus == toplevel;
        ::Window focusRoot = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &focusRoot, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        focus = parent;
    }
    return inside;
}

// Whether keys typed now reach the top-level window of `window` (any window
// of the layer).
inline bool keyboardGoesTo(Display* display, HWND window)
{
    return xFocusIsIn(display, winapi::nativeWindowId(GetAncestor(window, GA_ROOT)));
}

// Runs the thread's messages until keys typed reach the window's top-level;
// false when they never did (pumpUntil's bound).
inline bool waitForKeyboard(Display* display, HWND window)
{
    return pumpUntil([&] { return keyboardGoesTo(display, window); });
}

}
