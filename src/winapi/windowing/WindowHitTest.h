// Finding the window under a screen point, as mouse input does.
#pragma once

#include "winapi/windowing/WindowTable.h"

namespace winapi {

struct HitTest {
    // The deepest visible and enabled window under the point; null when
    // none of the program's windows is there.
    HWND window = nullptr;
    // HTCLIENT, HTVSCROLL, HTHSCROLL, HTBORDER or HTCAPTION.
    int code = HTNOWHERE;
    // The top-level window under the point is disabled.
    bool disabledTopLevel = false;
};

// The table's lock must be held.
HitTest hitTest(WindowTable& table, POINT screen);
// The hit-test code of a point within a window.
int hitTestCode(WindowTable& table, const Window& window, POINT screen);

// The first child in z-order whose rectangle holds the point (parent's
// client coordinates), skipping by the CWP_ flags.
HWND childFromPoint(WindowTable& table, const std::vector<HWND>& children, POINT point, UINT flags);

}
