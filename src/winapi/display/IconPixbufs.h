// Window icons for the display.
#pragma once

#include "winapi/user32.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace winapi::display {

// A new pixbuf of the icon at its size (a PNG image, or a DIB of 32 or 24
// bits with its mask); null for other images and for no icon.
GdkPixbuf* pixbufOfIcon(HICON icon);

}
