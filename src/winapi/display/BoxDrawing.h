// Drawing a window's box: the non-client area (borders, edges, scroll
// bars), then WM_PAINT for the part of the client area that shows in the
// draw's clip.
#pragma once

#include "winapi/user32.h"

#include <cairo.h>

namespace winapi::display {

void drawWindow(HWND window, cairo_t* cairo);

}
