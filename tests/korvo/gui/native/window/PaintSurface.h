// A window's paint into memory, as the display's draw hands it over: a
// cairo image surface filled with one colour, painted through WM_PAINT for
// a part of the client area, its pixels read back as 0x00RRGGBB.
#pragma once

#include "winapi/windowing/Painting.h"
#include "winapi/windows.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace nativetest {

class CPaintSurface {
public:
    CPaintSurface(int width, int height, uint32_t fill)
        : m_width(width)
        , m_pixels(static_cast<size_t>(width * height), fill)
    {
        m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pixels.data()),
                                                        CAIRO_FORMAT_RGB24, width, height, width * 4);
        m_cairo = cairo_create(m_surface);
    }
    ~CPaintSurface()
    {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    CPaintSurface(const CPaintSurface&) = delete;
    CPaintSurface& operator=(const CPaintSurface&) = delete;

    // Sends WM_PAINT for the part (client coordinates); errors pass out.
    void paint(HWND window, const RECT& part)
    {
        winapi::paintInDraw(window, m_cairo, winapi::Region(part));
        cairo_surface_flush(m_surface);
    }
    uint32_t at(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)] & 0xFFFFFFu; }
    cairo_t* cairo() const { return m_cairo; }

private:
    int m_width;
    std::vector<uint32_t> m_pixels;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
};

// A COLORREF (0x00BBGGRR) as the surface stores it.
constexpr uint32_t surfaceColour(uint32_t colorref)
{
    return (colorref & 0xFFu) << 16 | (colorref & 0xFF00u) | (colorref >> 16 & 0xFFu);
}

}
