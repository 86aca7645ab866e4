// A memory DC with a top-down 32-bit DIB section selected, whose pixels the
// test reads and writes.
#pragma once

#include "support/TopDownDib.h"
#include "winapi/gdi32.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace testsupport {

class MemoryDc {
public:
    MemoryDc(int width, int height, uint32_t fill = 0) : m_width(width), m_height(height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        const BITMAPINFO info = topDownInfo(width, height);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_NE(m_bitmap, nullptr);
        m_bits = static_cast<uint32_t*>(bits);
        m_previous = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i)
            m_bits[i] = fill;
    }
    ~MemoryDc()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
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
    int count(uint32_t colour) const
    {
        int found = 0;
        for (int i = 0; i < m_width * m_height; ++i)
            found += (m_bits[i] & 0xFFFFFFu) == colour ? 1 : 0;
        return found;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    uint32_t* m_bits = nullptr;
};

}
