// The model's side of painting: update regions, the WM_PAINT that the
// queue answers, and the paint sessions that BeginPaint takes from the
// display's draw.
#pragma once

#include "winapi/gdi/Region.h"
#include "winapi/windowing/MessageQueue.h"

struct _cairo;

namespace winapi {

// Called by the display while it draws: sends WM_PAINT to the window with
// `cairo` (origin at the client area's corner) and `clientRegion` (client
// coordinates) as what BeginPaint hands out. The region joins the update
// region first.
void paintInDraw(HWND window, _cairo* cairo, const Region& clientRegion);

// A shown window of the calling thread that the filter takes and that has
// an update region; null when there is none.
HWND windowNeedingPaint(const MessageFilter& filter);

// The update regions to paint now, in the root's coordinates, of the
// window and (with `children`) its shown descendants; the parts that do
// not show are dropped from the update regions.
Region regionToPaint(HWND window, bool children);
// Drops the update regions left after painting (parts that did not show
// are painted by the display when they show).
void dropUpdateRegions(HWND window, bool children);

}
