// Mouse input on a window's scroll bars, fed by the input routing.
#pragma once

#include "winapi/user32.h"

namespace winapi {

// A press on a bar: arrows and track post WM_xSCROLL at once, the thumb
// starts to follow the mouse.
void beginScrollBarTracking(HWND window, int bar, POINT screen);
// While a press on a bar lasts, moves and the release belong to it: these
// answer false when no bar is being tracked.
bool scrollBarTrackingMoved(POINT screen);
bool scrollBarTrackingEnded(POINT screen);

// The position the thumb is drawn at: the tracked one while it is dragged.
int drawnScrollPosition(HWND window, int bar);

}
