/*
 * Describes 32-bit pixels with red at bit 16, green at 8, blue at 0 and alpha at 24, and the DIB
 * header that goes with them.
 */
#include "TopDownDib.h"

namespace korvo::gui::win32 {

P<CRGBAPixelFormat> dibPixelFormat()
{
    return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

BITMAPINFO topDownDibInfo(int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // GDI takes a negative height to mean that the top row comes first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}
