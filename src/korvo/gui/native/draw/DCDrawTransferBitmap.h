// A memory DC with a top-down 32-bit DIB section of its own, which a drawing
// keeps for its blended transfers; both go when it goes.
#pragma once

#include "winapi/gdi32.h"

#include <cstdint>

namespace korvo::gui::win32 {

class TransferBitmap {
public:
    TransferBitmap(HDC compatible, int32_t width, int32_t height);
    ~TransferBitmap();
    TransferBitmap(const TransferBitmap&) = delete;
    TransferBitmap& operator=(const TransferBitmap&) = delete;

    HDC dc() const { return m_dc; }
    uint8_t* bits() const { return m_bits; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t stride() const { return m_width * 4; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    uint8_t* m_bits;
    int32_t m_width;
    int32_t m_height;
};

}
