// Small drawing steps shared by the layer's drawn controls.
#pragma once

#include "winapi/user32.h"

namespace winapi {

void fillWithColour(HDC dc, const RECT& rect, COLORREF colour);
void frameWithColour(HDC dc, const RECT& rect, COLORREF colour);
// The brush the parent answers to `message` (a WM_CTLCOLOR* message) for
// the control, or null when it leaves the colours alone.
HBRUSH parentBrushFor(HWND control, HDC dc, UINT message);

}
