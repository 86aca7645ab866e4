// WM_DEVICECHANGE for the top-level windows of a thread.
//
// The platform sends device changes to every top-level window. Here a
// thread watches the mount table while it has a top-level window; mounts
// that come or go become volume arrivals and removals, sent to that
// thread's top-level windows from its message wait.
#pragma once

#include "winapi/user32.h"

#include <vector>

namespace winapi {

// Called by the window table on the window's own thread.
void topLevelWindowCreated();
void topLevelWindowDestroyed();

// Supplied by the window table: the live top-level windows of the calling
// thread, in creation order.
std::vector<HWND> topLevelWindowsOfThread();

}
