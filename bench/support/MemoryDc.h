// A memory DC with a top-down 32-bit DIB section selected, for the benchmarks
// that draw into one.
#pragma once

#include "support/TopDownDib.h"
#include "winapi/gdi32.h"

namespace benchsupport {

using testsupport::topDownInfo;

struct MemoryDc {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    MemoryDc(int width, int height)
    {
        const BITMAPINFO info = topDownInfo(width, height);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
    }
    ~MemoryDc()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

}
