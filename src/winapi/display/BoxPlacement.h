// Where the boxes of windows go, from the window model.
#pragma once

#include "winapi/user32.h"

#include <gtk/gtk.h>

namespace winapi::display {

// The child's native window in its parent's native window; false when the
// window is gone.
bool childAllocation(HWND child, GtkAllocation& allocation);
// The size of a top-level window's native window.
SIZE naturalSize(HWND window);

}
