// Reading back what the X server shows, for window tests.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <gdk/gdk.h>

namespace displaytest {

// The colour 0x00RRGGBB at a screen point, after the program's drawing has
// reached the server.
inline uint32_t screenPixel(Display* display, int x, int y)
{
    gdk_display_sync(gdk_display_get_default());
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixel;
}

}
