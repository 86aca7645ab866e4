// A memory DC with a top-down 32-bit DIB section selected, for the tests of
// the layer's GDI.
#pragma once

#include "winapi/gdi32.h"

#include <cstdint>

namespace gditest {

class MemoryDc {
public:
    MemoryDc(int width, int height, uint32_t fill = 0);
    ~MemoryDc();
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    // 0xAARRGGBB as the bytes B, G, R, A hold it.
    uint32_t pixel(int x, int y) const { return m_bits[y * m_width + x]; }
    void setPixel(int x, int y, uint32_t value) { m_bits[y * m_width + x] = value; }
    // The low 24 bits only (GDI leaves alpha undefined).
    uint32_t colour(int x, int y) const { return pixel(x, y) & 0xFFFFFFu; }
    // How many pixels have the colour (low 24 bits).
    int count(uint32_t colour) const;

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    uint32_t* m_bits = nullptr;
};

BITMAPINFO topDownInfo(int width, int height);

// A COLORREF (0x00BBGGRR) as the low 24 bits of a pixel (0x00RRGGBB).
constexpr uint32_t asPixel(COLORREF colour)
{
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}
