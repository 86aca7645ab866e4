/*
 * Draws a static text control and reports clicks on it to the parent. staticProcedure lets
 * handleControlFont take its messages first, then sends painting to paintStatic and mouse messages
 * to notifyParent. The control keeps no state of its own here: style, text and font are read anew
 * for each paint, so a change needs no more than an invalidation.
 */
#include "winapi/windowing/controls/StaticControl.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"
#include "winapi/windowing/controls/StaticText.h"

#include <vector>

namespace winapi {

namespace {

std::u16string windowText(HWND window)
{
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    // One unit more than the reported length leaves room for the terminator. The string is then
    // cut to what was really copied, which drops the terminator again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    return text;
}

// Fills the background and sets the DC's text colour, from the parent's
// answer to WM_CTLCOLORSTATIC or the system colours.
void paintBackground(HWND window, HDC dc, DWORD style, const RECT& client)
{
    SetTextColor(dc, GetSysColor((style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The default colours are set before the parent is asked, so colours it puts on the DC while
    // answering are not overwritten.
    if (const HBRUSH brush = parentBrushFor(window, dc, WM_CTLCOLORSTATIC))
        FillRect(dc, &client, brush);
    else
        fillWithColour(dc, client, GetSysColor(COLOR_BTNFACE));
}

// A line wider than the client area gets a negative left edge unless it is left-aligned. In 100
// pixels, a 60-pixel line starts at 20 centred and 40 right-aligned; a 120-pixel line starts at
// -10 and -20.
int lineLeft(DWORD style, int clientWidth, int lineWidth)
{
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        return (clientWidth - lineWidth) / 2;
    case SS_RIGHT:
        return clientWidth - lineWidth;
    default:
        return 0;
    }
}

int textWidth(HDC dc, std::u16string_view text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

void paintStatic(HWND window)
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    RECT client{};
    GetClientRect(window, &client);
    paintBackground(window, dc, style, client);

    const HFONT font = controlFont(window);
    // The font has to be in the DC before the metrics are read and the lines are broken, as both
    // measure with the selected font.
    const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::u16string raw = windowText(window);
    // Prefixes go before the breaking, because the line offsets index the string that is measured
    // and drawn.
    const std::u16string text = (style & SS_NOPREFIX) ? raw : withoutPrefixes(raw);
    const bool wrapWords = (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
    const auto lines = breakTextLines(text, client.right, wrapWords,
                                      [dc](std::u16string_view piece) { return textWidth(dc, piece); });
    int top = 0;
    for (const TextLine& line : lines) {
        const std::u16string_view shown = std::u16string_view(text).substr(line.start, line.length);
        const int left = lineLeft(style, client.right, textWidth(dc, shown));
        TextOutW(dc, left, top, shown.data(), static_cast<int>(shown.size()));
        top += metrics.tmHeight;
    }
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(window, &paint);
}

// Without SS_NOTIFY or a parent the click is swallowed. The parent handles the message before
// SendMessageW returns and may destroy the control, so nothing here uses the window afterwards.
void notifyParent(HWND window, WORD code)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const HWND parent = GetParent(window);
    if (!(style & SS_NOTIFY) || !parent)
        return;
    const auto id = static_cast<WORD>(GetWindowLongPtrW(window, GWLP_ID));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
}

LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_PAINT:
        paintStatic(window);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area.
        return TRUE;
    case WM_SETTEXT:
        // The default procedure stores the text first; the repaint then reads the new one.
        result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP:
        notifyParent(window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        notifyParent(window, STN_DBLCLK);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}

void addStaticClass(WindowTable& table)
{
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and STN_DBLCLK would never be
    // sent.
    table.addSystemClass(WC_STATICW, staticProcedure, CS_DBLCLKS);
}

}
