// The 32-bit top-down DIBs the drawing classes make: their header and the
// pixel format of their rows.
#pragma once

#include "korvo/gui/image/RGBAPixelFormat.h"

#include "winapi/gdi32.h"

#include <cstdint>

namespace korvo::gui::win32 {

// Bytes B, G, R, A, as the DIB rows hold them.
P<CRGBAPixelFormat> dibPixelFormat();
// A top-down 32-bit DIB of the size, without a palette.
BITMAPINFO topDownDibInfo(int32_t width, int32_t height);

}
