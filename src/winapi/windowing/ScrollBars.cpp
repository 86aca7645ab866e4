// The scroll bars of windows: their values, showing them and tracking the
// mouse on them.
#include "winapi/windowing/ScrollBars.h"

#include "winapi/windowing/Display.h"
#include "winapi/windowing/InputRouting.h"
#include "winapi/windowing/ScrollBarGeometry.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>

namespace winapi {

namespace {

// The press being tracked; a null `window` means there is none.
struct Tracking {
    HWND window = nullptr;
    int bar = SB_VERT;
    ScrollBarPart part = ScrollBarPart::none;
    // Where in the thumb it was taken.
    int grabOffset = 0;
};

// Per thread, so a press is followed only by the thread on which it began.
thread_local Tracking tracking;

// Guards the index into a window's `bars`; SB_CTL and SB_BOTH are turned away.
bool validBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

DWORD styleOfBar(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

UINT messageOfBar(int bar)
{
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

// MAKEWPARAM keeps only the low 16 bits of the position; a program with a larger range reads the
// full value through GetScrollInfo. The zero lParam marks a window's own bar rather than a
// control.
void postScroll(HWND window, int bar, int code, int position)
{
    postInputMessage(window, messageOfBar(bar), MAKEWPARAM(code, position), 0);
}

// The layout of a bar and the mouse's offset along it.
bool locate(HWND handle, int bar, POINT screen, ScrollBarLayout& layout, int& offset, int position)
{
    LockedWindow window(handle);
    if (!window)
        return false;
    const RECT rect = scrollBarRect(*window, bar);
    const RECT native = nativeRectInWindow(*window);
    // The bar's rectangle is relative to the native window, and that one to the whole window, so
    // the three offsets add up. With the window at y 100, a native top of 22 and a bar top of 0,
    // the bar starts at 122.
    const POINT origin = windowOriginOnScreen(window.table(), *window);
    const int startX = origin.x + native.left + rect.left;
    const int startY = origin.y + native.top + rect.top;
    const ScrollBar& values = window->bars[bar];
    // The length runs along the bar: height for a vertical one, width for a horizontal one.
    if (bar == SB_VERT) {
        layout = layoutScrollBar(values, height(rect), width(rect), position);
        offset = screen.y - startY;
    } else {
        layout = layoutScrollBar(values, width(rect), height(rect), position);
        offset = screen.x - startX;
    }
    return true;
}

// Returns a copy so callers can compute and post without holding the lock; a window that is gone
// gives default values.
ScrollBar barOf(HWND handle, int bar)
{
    LockedWindow window(handle);
    return window ? window->bars[bar] : ScrollBar{};
}

void setTrackPosition(HWND handle, int bar, int position)
{
    LockedWindow window(handle);
    if (window)
        window->bars[bar].trackPosition = position;
}

// Shows or hides bars (WS_HSCROLL, WS_VSCROLL); the client area changes,
// so WM_SIZE follows.
void showBars(HWND handle, DWORD bars, bool show)
{
    bool changed = false;
    {
        // The block ends the lock before SetWindowPos, which can run the window's own procedure.
        LockedWindow window(handle);
        if (!window)
            return;
        const DWORD style = show ? (window->style | bars) : (window->style & ~bars);
        changed = style != window->style;
        window->style = style;
    }
    // Size and place stay; SWP_FRAMECHANGED alone makes the client area be worked out again. An
    // unchanged style skips this.
    if (changed)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}

void beginScrollBarTracking(HWND window, int bar, POINT screen)
{
    const ScrollBar values = barOf(window, bar);
    ScrollBarLayout layout;
    int offset = 0;
    if (!locate(window, bar, screen, layout, offset, values.position))
        return;
    const ScrollBarPart part = partAt(layout, offset);
    if (part == ScrollBarPart::none)
        return;
    // With the thumb at 92 and a press at 100, the grab offset is 8; it matters only for the
    // thumb. Presses on other parts are recorded too, so that their moves and release are claimed.
    tracking = Tracking{window, bar, part, offset - layout.thumbStart};
    // The UP and DOWN codes have the same values as LEFT and RIGHT, so they serve horizontal bars
    // as well.
    switch (part) {
    case ScrollBarPart::lineBack:
        postScroll(window, bar, SB_LINEUP, 0);
        break;
    case ScrollBarPart::lineForward:
        postScroll(window, bar, SB_LINEDOWN, 0);
        break;
    case ScrollBarPart::pageBack:
        postScroll(window, bar, SB_PAGEUP, 0);
        break;
    case ScrollBarPart::pageForward:
        postScroll(window, bar, SB_PAGEDOWN, 0);
        break;
    case ScrollBarPart::thumb:
        // Starts from the current position, so a release without a move reports that position and
        // not one left from an earlier drag.
        setTrackPosition(window, bar, values.position);
        break;
    case ScrollBarPart::none:
        break;
    }
}

bool scrollBarTrackingMoved(POINT screen)
{
    if (!tracking.window)
        return false;
    // A held arrow or track claims the move but posts nothing more.
    if (tracking.part != ScrollBarPart::thumb)
        return true;
    // The plain position will do for this layout: positionForThumb reads only the lengths, which
    // do not depend on it.
    const ScrollBar values = barOf(tracking.window, tracking.bar);
    ScrollBarLayout layout;
    int offset = 0;
    if (!locate(tracking.window, tracking.bar, screen, layout, offset, values.position))
        return true;
    const int position = positionForThumb(values, layout, offset - tracking.grabOffset);
    // Moves that stay within one position post nothing.
    if (position != values.trackPosition) {
        // Stored before the message is posted, so a handler that asks for SIF_TRACKPOS finds the
        // new value. `position` stays untouched; changing it is up to the program.
        setTrackPosition(tracking.window, tracking.bar, position);
        postScroll(tracking.window, tracking.bar, SB_THUMBTRACK, position);
        display::geometryChanged(tracking.window);
    }
    return true;
}

bool scrollBarTrackingEnded(POINT)
{
    if (!tracking.window)
        return false;
    const Tracking ended = tracking;
    // Cleared before the redraw request, so drawnScrollPosition goes back to the real position.
    // The thumb returns there unless the program sets a new one.
    tracking = Tracking{};
    if (ended.part == ScrollBarPart::thumb) {
        const ScrollBar values = barOf(ended.window, ended.bar);
        postScroll(ended.window, ended.bar, SB_THUMBPOSITION, values.trackPosition);
        display::geometryChanged(ended.window);
    }
    // Comes last, after any SB_THUMBPOSITION, and ends a press on any part.
    postScroll(ended.window, ended.bar, SB_ENDSCROLL, 0);
    return true;
}

int drawnScrollPosition(HWND handle, int bar)
{
    const ScrollBar values = barOf(handle, bar);
    if (tracking.window == handle && tracking.bar == bar && tracking.part == ScrollBarPart::thumb)
        return values.trackPosition;
    return values.position;
}

}

using namespace winapi;

// Returns the position after clamping, which can differ from the one asked for. Fields not named
// in `fMask` keep their values but are still fitted to the new range.
int WINAPI SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info || info->cbSize != sizeof(SCROLLINFO) || !validBar(bar)) {
        SetLastError(bar == SB_CTL ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return 0;
    }
    int position = 0;
    bool scrollable = false;
    bool shown = false;
    {
        LockedWindow window(handle);
        if (!window)
            return 0;
        ScrollBar& values = window->bars[bar];
        if (info->fMask & SIF_RANGE) {
            values.minimum = info->nMin;
            // A maximum below the minimum becomes a range of one position.
            values.maximum = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE)
            values.page = info->nPage;
        if (info->fMask & SIF_POS)
            values.position = info->nPos;
        const long long range = static_cast<long long>(values.maximum) - values.minimum + 1;
        // The page is limited first because largestPosition depends on it. For 0 to 99 with page
        // 10, a requested position of 95 becomes 90.
        values.page = static_cast<UINT>(std::min<long long>(values.page, range));
        values.position = std::clamp(values.position, values.minimum, largestPosition(values));
        position = values.position;
        scrollable = canScroll(values);
        shown = (window->style & styleOfBar(bar)) != 0;
    }
    const bool keepShown = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    // Only a new range or page shows or hides the bar. SIF_DISABLENOSCROLL keeps a visible bar
    // that has nothing to scroll, but does not bring up a hidden one. This runs after the lock's
    // block has ended, as showBars locks again.
    if ((info->fMask & (SIF_RANGE | SIF_PAGE)) && scrollable != shown && !(keepShown && shown))
        showBars(handle, styleOfBar(bar), scrollable);
    else if (redraw)
        display::geometryChanged(handle);
    return position;
}

BOOL WINAPI GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info)
{
    if (!info || info->cbSize != sizeof(SCROLLINFO) || !validBar(bar)) {
        SetLastError(bar == SB_CTL ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    const ScrollBar& values = window->bars[bar];
    // Writes only the fields asked for; the rest of the caller's structure stays as it was.
    if (info->fMask & SIF_RANGE) {
        info->nMin = values.minimum;
        info->nMax = values.maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = values.page;
    if (info->fMask & SIF_POS)
        info->nPos = values.position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = values.trackPosition;
    return TRUE;
}

int WINAPI SetScrollPos(HWND handle, int bar, int position, BOOL redraw)
{
    // Read before the change, since SetScrollInfo returns the new position. It is 0 as well when
    // the window or bar is refused.
    const int previous = GetScrollPos(handle, bar);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(handle, bar, &info, redraw);
    return previous;
}

int WINAPI GetScrollPos(HWND handle, int bar)
{
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    // A failure gives 0, which looks the same as a real position 0; the last error tells more for
    // a bad bar.
    return GetScrollInfo(handle, bar, &info) ? info.nPos : 0;
}

BOOL WINAPI ShowScrollBar(HWND handle, int bar, BOOL show)
{
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Tested before validBar, which refuses SB_BOTH. Both styles go in one call, so the frame
    // changes once.
    if (bar == SB_BOTH) {
        showBars(handle, WS_HSCROLL | WS_VSCROLL, show != FALSE);
        return TRUE;
    }
    if (!validBar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    showBars(handle, styleOfBar(bar), show != FALSE);
    return TRUE;
}
