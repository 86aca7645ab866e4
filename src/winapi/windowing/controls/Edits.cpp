/*
 * Runs the EDIT window class around a hosted widget that does the actual text editing. The window
 * procedure keeps the text, the read-only style and the scroll position in the window itself, then
 * tells the display or the parent what changed. Painting only supplies the background behind the
 * widget.
 */
#include "winapi/windowing/controls/Edits.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"

#include <algorithm>
#include <string>

namespace winapi {

namespace {

DWORD styleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

bool isMultiLine(HWND window)
{
    return (styleOf(window) & ES_MULTILINE) != 0;
}

void setReadOnly(HWND window, bool readOnly)
{
    const DWORD style = styleOf(window);
    const DWORD changed = readOnly ? style | ES_READONLY : style & ~DWORD{ES_READONLY};
    // The style bit is the only record of the read-only state. When it does change, the background
    // must be repainted as well, because paint chooses its colour by this bit.
    if (changed == style)
        return;
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(changed));
    display::hostedWidgetChanged(window, display::WidgetChange::state);
    InvalidateRect(window, nullptr, TRUE);
}

// The pixels one arrow click scrolls.
constexpr int lineStep = 16;

// The position a scroll request asks for, kept within the bar's range.
int scrolledPosition(HWND window, UINT code)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, SB_VERT, &info);
    // A page of at least 1 lets the bound below work when no page size was set.
    const int page = std::max(1, static_cast<int>(info.nPage));
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP:
        position -= lineStep;
        break;
    case SB_LINEDOWN:
        position += lineStep;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // nTrackPos holds the full position, whereas the message itself carries just 16 bits of
        // it.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        break;
    }
    // The last position still shows a full page: with range 0 to 99 and page 20 it is 80, so a
    // page down from 70 asks for 90 and gets 80. The inner max keeps the bounds in order when the
    // page is larger than the range, as std::clamp requires.
    return std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page + 1));
}

// The widget covers the client area; under it the background of the
// parent's colour answer.
void paint(HWND window)
{
    PAINTSTRUCT paintInfo{};
    const HDC dc = BeginPaint(window, &paintInfo);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    // Read-only and disabled controls ask for the static colour, like a label, and fall back to
    // the button face instead of the window colour.
    const bool plain = (styleOf(window) & ES_READONLY) || !IsWindowEnabled(window);
    if (const HBRUSH brush = parentBrushFor(window, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT))
        FillRect(dc, &client, brush);
    else
        fillWithColour(dc, client, GetSysColor(plain ? COLOR_BTNFACE : COLOR_WINDOW));
    EndPaint(window, &paintInfo);
}

LRESULT editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SETTEXT:
        // The default procedure stores the text first, so a parent that reads it on EN_CHANGE gets
        // the new one.
        result = DefWindowProcW(window, message, wParam, lParam);
        // A multi-line control does not report the program's text.
        if (result && !isMultiLine(window))
            notifyEditChange(window);
        return result;
    case EM_SETREADONLY:
        setReadOnly(window, wParam != 0);
        return TRUE;
    case WM_VSCROLL:
        if (isMultiLine(window) && LOWORD(wParam) != SB_ENDSCROLL) {
            // SB_ENDSCROLL asks for no movement and is skipped above. The bar takes the new
            // position before the display is told, so it can be read from there.
            SetScrollPos(window, SB_VERT, scrolledPosition(window, LOWORD(wParam)), TRUE);
            display::hostedWidgetChanged(window, display::WidgetChange::style);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}

void notifyEditChange(HWND window)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    // Cut to 16 bits, since the high word of wParam carries EN_CHANGE.
    const auto id = static_cast<WORD>(GetWindowLongPtrW(window, GWLP_ID));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(window));
}

void addEditClass(WindowTable& table)
{
    table.addSystemClass(WC_EDITW, editProcedure, CS_DBLCLKS);
}

}
