// Reading back what the X server shows, for window tests.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <gdk/gdk.h>
#include <vector>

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

// The colours 0x00RRGGBB of a screen rectangle, read in one request.
struct ScreenArea {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline ScreenArea screenArea(Display* display, int x, int y, int width, int height)
{
    gdk_display_sync(gdk_display_get_default());
    ScreenArea area;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return area;
    area.width = width;
    area.height = height;
    area.pixels.reserve(static_cast<size_t>(width * height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            area.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu));
    }
    XDestroyImage(image);
    return area;
}

}
