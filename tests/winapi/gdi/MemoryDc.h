// The memory DC of the tests of the layer's GDI, and their pixel colours.
#pragma once

#include "support/MemoryDc.h"
#include "winapi/gdi32.h"

#include <cstdint>

namespace gditest {

using testsupport::MemoryDc;
using testsupport::topDownInfo;

// A COLORREF (0x00BBGGRR) as the low 24 bits of a pixel (0x00RRGGBB).
constexpr uint32_t asPixel(COLORREF colour)
{
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}
