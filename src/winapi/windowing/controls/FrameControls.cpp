// DrawFrameControl: the classic push-button face.
#include "winapi/user32.h"

namespace {

void fill(HDC dc, const RECT& rect, int colourIndex)
{
    const HBRUSH brush = CreateSolidBrush(GetSysColor(colourIndex));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on
// the others.
void edge(HDC dc, const RECT& rect, int topLeft, int bottomRight)
{
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners
    // belong to the bottomRight colour. In a 10 by 10 rectangle at 0,0 the top strip covers x 0 to
    // 8 and the right one x 9.
    fill(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    fill(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    fill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    fill(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

RECT inset(const RECT& rect)
{
    return RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
}

}

// Draws the face first and then two nested one-pixel rings over it. Raised rings are light above
// and dark below, pushed ones are dark all round. Any other control type or button kind gets FALSE
// with nothing drawn.
BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    if (!dc || !rect || type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH))
        return FALSE;
    fill(dc, *rect, (state & DFCS_HOT) ? COLOR_3DLIGHT : COLOR_BTNFACE);
    if (state & DFCS_PUSHED) {
        edge(dc, *rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
        edge(dc, inset(*rect), COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    } else {
        edge(dc, *rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        edge(dc, inset(*rect), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    }
    return TRUE;
}
