/*
 * Wraps solid-colour drawing and the parent's colour query for controls that paint their own
 * background.
 */
#include "winapi/windowing/controls/ControlPainting.h"

namespace winapi {

void fillWithColour(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void frameWithColour(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The brush stays the parent's: callers must not delete it. The parent may also set colours in the
// DC while answering.
HBRUSH parentBrushFor(HWND control, HDC dc, UINT message)
{
    const HWND parent = GetParent(control);
    if (!parent)
        return nullptr;
    return reinterpret_cast<HBRUSH>(
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

}
