/*
 * Sets up a memory DC with a 32-bit bitmap whose pixels the tests read directly, and takes both
 * down again.
 */
#include "MemoryDc.h"

#include <gtest/gtest.h>

namespace gditest {

BITMAPINFO topDownInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so row y starts at index y × width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

MemoryDc::MemoryDc(int width, int height, uint32_t fill) : m_width(width), m_height(height)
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

MemoryDc::~MemoryDc()
{
    // The bitmap must leave the DC before it is deleted; m_bits points into it and ends with it.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

// Ignores the top byte, so `colour` must have it clear to match.
int MemoryDc::count(uint32_t colour) const
{
    int found = 0;
    for (int i = 0; i < m_width * m_height; ++i)
        found += (m_bits[i] & 0xFFFFFFu) == colour ? 1 : 0;
    return found;
}

}
