/*
 * Keeps a control's font as a window property, so control procedures can pass every message here
 * first and need no font field of their own.
 */
#include "winapi/windowing/controls/ControlFonts.h"

#include "winapi/windowing/Display.h"

namespace winapi {

namespace {

constexpr const char16_t* fontProperty = u"winapi.ControlFont";

}

bool handleControlFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SETFONT) {
        // The handle itself is kept, not a copy, so the font must outlive its use. It is stored
        // before the display is told, so controlFont already gives the new one.
        if (wParam)
            SetPropW(window, fontProperty, reinterpret_cast<HANDLE>(wParam));
        else
            RemovePropW(window, fontProperty);
        display::hostedWidgetChanged(window, display::WidgetChange::font);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(controlFont(window));
        return true;
    }
    return false;
}

HFONT controlFont(HWND window)
{
    return static_cast<HFONT>(GetPropW(window, fontProperty));
}

}
