/*
 * Runs a slider as a window procedure: it keeps range, position, tick frequency and drag state per
 * window, paints the bar, and turns mouse and key input into scroll messages for the parent.
 * Painting, hit tests and the rectangle queries build a fresh TrackbarGeometry from the client
 * size, style and range, so no layout is stored that could go stale. Moves by the user pass
 * through moveByUser, which tells the parent, while the TBM_ setters change the state silently. A
 * thumb drag ends with TB_THUMBPOSITION and TB_ENDTRACK; a page click or a moving key leaves
 * TB_ENDTRACK for the release.
 */
#include "winapi/windowing/controls/TrackbarControl.h"

#include "winapi/comctl32.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/windowing/controls/ControlFonts.h"
#include "winapi/windowing/controls/ControlPainting.h"
#include "winapi/windowing/controls/ControlStates.h"
#include "winapi/windowing/controls/TrackbarGeometry.h"

#include <algorithm>

namespace winapi {

namespace {

constexpr int lineSize = 1;
constexpr int pagesPerRange = 5;

struct Trackbar {
    TrackbarRange range;
    int position = 0;
    int frequency = 1;
    // Set from a press on the thumb until the button's release or the loss of the capture; mouse
    // moves count only while it is set.
    bool dragging = false;
    // The cursor's distance along from the thumb's centre when the drag
    // began.
    int dragOffset = 0;
    // A click beside the thumb or a moving key waits for its release.
    bool endTrackPending = false;
};

ControlStates<Trackbar>& trackbars()
{
    // Allocated once and not deleted, so the states are not torn down by static destruction while
    // the process exits.
    static auto* states = new ControlStates<Trackbar>;
    return *states;
}

DWORD styleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

bool isVertical(HWND window)
{
    return (styleOf(window) & TBS_VERT) != 0;
}

bool showsTicks(HWND window)
{
    return (styleOf(window) & TBS_NOTICKS) == 0;
}

TrackbarGeometry geometryOf(HWND window, const Trackbar& bar)
{
    RECT client{};
    GetClientRect(window, &client);
    const bool vertical = isVertical(window);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A vertical bar's range runs along its height, so the two sizes swap places here.
    return TrackbarGeometry(vertical ? height : width, vertical ? width : height, vertical, showsTicks(window),
                            bar.range);
}

std::vector<int> tickPixelsOf(HWND window, const Trackbar& bar)
{
    if (!showsTicks(window))
        return {};
    return geometryOf(window, bar).tickPixels(bar.frequency, (styleOf(window) & TBS_AUTOTICKS) != 0);
}

int heldInRange(const Trackbar& bar, long long position)
{
    // The position comes in 64 bits so that adding a page near INT_MAX cannot overflow before it
    // is held. The range ends are set one at a time and may cross for a while; then the minimum
    // wins: with 10 to 5, position 7 becomes 10.
    return static_cast<int>(
        std::max<long long>(bar.range.minimum, std::min<long long>(position, bar.range.maximum)));
}

int pageSizeOf(const Trackbar& bar)
{
    const long long span = static_cast<long long>(bar.range.maximum) - bar.range.minimum;
    // A fifth of the range, at least 1 so that a page always asks for a move: 0 to 100 gives 20, 0
    // to 3 gives 0 raised to 1.
    return static_cast<int>(std::max(1LL, span / pagesPerRange));
}

void redrawTrackbar(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
}

void notifyParent(HWND window, int code, int position)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    const bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    // The position travels in the high word, which holds 16 bits: 70000 arrives as 4464. A parent
    // with a larger range reads the full value with TBM_GETPOS.
    const WPARAM wParam = MAKEWPARAM(code, carriesPosition ? position : 0);
    SendMessageW(parent, isVertical(window) ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(window));
}

// A move by the user: the thumb goes to the position, the parent hears
// `code`.
void moveByUser(HWND window, Trackbar& bar, long long position, int code)
{
    const int held = heldInRange(bar, position);
    if (held != bar.position) {
        bar.position = held;
        redrawTrackbar(window);
    }
    // Sent even when the thumb could not move, as for a page down at the maximum. The new position
    // is stored first, so a parent that asks for it while handling the message gets the new one.
    notifyParent(window, code, bar.position);
}

void paint(HWND window, Trackbar& bar)
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    // WM_ERASEBKGND paints nothing, so the whole client area is filled here first; otherwise the
    // thumb's old image would stay behind after a move.
    if (const HBRUSH background = parentBrushFor(window, dc, WM_CTLCOLORSTATIC))
        FillRect(dc, &client, background);
    else
        fillWithColour(dc, client, GetSysColor(COLOR_3DFACE));

    const TrackbarGeometry geometry = geometryOf(window, bar);
    const RECT channel = geometry.channelRect();
    fillWithColour(dc, channel, GetSysColor(COLOR_WINDOW));
    frameWithColour(dc, channel, GetSysColor(COLOR_3DSHADOW));
    for (const int pixel : tickPixelsOf(window, bar))
        fillWithColour(dc, geometry.tickRect(pixel), GetSysColor(COLOR_BTNTEXT));

    // Drawn last because the thumb lies over the channel.
    const RECT thumb = geometry.thumbRect(bar.position);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    fillWithColour(dc, thumb, GetSysColor(bar.dragging ? COLOR_3DLIGHT : COLOR_BTNFACE));
    frameWithColour(dc, thumb, GetSysColor(enabled ? COLOR_3DDKSHADOW : COLOR_3DSHADOW));
    EndPaint(window, &paint);
}

bool contains(const RECT& rect, POINT point)
{
    // The right and bottom edges are outside, as usual for a RECT, so touching rectangles never
    // share a point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void pressButton(HWND window, Trackbar& bar, POINT point)
{
    SetFocus(window);
    const TrackbarGeometry geometry = geometryOf(window, bar);
    if (contains(geometry.thumbRect(bar.position), point)) {
        bar.dragging = true;
        // Keeps the thumb from jumping to centre itself on the cursor: with the centre at 50 and a
        // press at 53 the offset is 3, and a move to 63 looks up the position at pixel 60.
        bar.dragOffset = geometry.alongOf(point) - geometry.pixelOf(bar.position);
        // With the capture, moves and the release still arrive when the cursor leaves the window.
        SetCapture(window);
        redrawTrackbar(window);
        return;
    }
    // Only the distance along counts: a press level with the thumb's centre but outside its
    // rectangle is not before it, so it pages down.
    const bool before = geometry.alongOf(point) < geometry.pixelOf(bar.position);
    bar.endTrackPending = true;
    moveByUser(window, bar, static_cast<long long>(bar.position) + (before ? -1 : 1) * pageSizeOf(bar),
               before ? TB_PAGEUP : TB_PAGEDOWN);
}

void drag(HWND window, Trackbar& bar, POINT point)
{
    const TrackbarGeometry geometry = geometryOf(window, bar);
    const int position = geometry.positionAt(geometry.alongOf(point) - bar.dragOffset);
    // Several pixels can map to one position; the parent hears TB_THUMBTRACK only when the
    // position changes.
    if (position != bar.position)
        moveByUser(window, bar, position, TB_THUMBTRACK);
}

void endDrag(HWND window, Trackbar& bar)
{
    // Cleared before anything is sent and before releaseButton gives up the capture: the
    // WM_CAPTURECHANGED that follows then finds no drag and does not end it a second time.
    bar.dragging = false;
    redrawTrackbar(window);
    notifyParent(window, TB_THUMBPOSITION, bar.position);
    notifyParent(window, TB_ENDTRACK, bar.position);
}

void releaseButton(HWND window, Trackbar& bar)
{
    if (bar.dragging) {
        endDrag(window, bar);
        // The parent has just handled two messages and may have moved the capture, which must then
        // stay where it is.
        if (GetCapture() == window)
            ReleaseCapture();
    } else if (bar.endTrackPending) {
        bar.endTrackPending = false;
        notifyParent(window, TB_ENDTRACK, bar.position);
    }
}

// False for a key that does not move the thumb.
bool pressKey(HWND window, Trackbar& bar, WPARAM key)
{
    // Widened so that a step beyond INT_MAX or INT_MIN is held in the range and does not overflow.
    const long long position = bar.position;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        moveByUser(window, bar, position - lineSize, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        moveByUser(window, bar, position + lineSize, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        moveByUser(window, bar, position - pageSizeOf(bar), TB_PAGEUP);
        break;
    case VK_NEXT:
        moveByUser(window, bar, position + pageSizeOf(bar), TB_PAGEDOWN);
        break;
    case VK_HOME:
        moveByUser(window, bar, bar.range.minimum, TB_TOP);
        break;
    case VK_END:
        moveByUser(window, bar, bar.range.maximum, TB_BOTTOM);
        break;
    default:
        return false;
    }
    // Also set when the thumb was already at its end. Repeated key-downs set it again, so a held
    // key gives one TB_ENDTRACK, at its release.
    bar.endTrackPending = true;
    return true;
}

void setPosition(HWND window, Trackbar& bar, LPARAM position, WPARAM redrawNow)
{
    bar.position = heldInRange(bar, position);
    if (redrawNow)
        redrawTrackbar(window);
}

// `end` refers to one of the two ends inside `bar`, so the position is held against the new range
// right after the write: position 50 becomes 30 when the maximum drops to 30.
void setRangeEnd(HWND window, Trackbar& bar, int& end, LPARAM value, WPARAM redrawNow)
{
    end = static_cast<int>(value);
    bar.position = heldInRange(bar, bar.position);
    if (redrawNow)
        redrawTrackbar(window);
}

LRESULT copyRect(const RECT& rect, LPARAM target)
{
    if (auto* out = reinterpret_cast<RECT*>(target))
        *out = rect;
    return 0;
}

POINT pointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LRESULT trackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The last message a window gets. It is handled before the state lookup below, so the dropped
    // state is not asked for again.
    if (message == WM_NCDESTROY) {
        trackbars().drop(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (handleControlFont(window, message, wParam, lParam, result))
        return result;
    // The reference stays in use while the parent handles notifications, so a state must keep its
    // address when other trackbars are added.
    Trackbar& bar = trackbars().of(window);
    switch (message) {
    case TBM_GETPOS:
        return bar.position;
    case TBM_GETRANGEMIN:
        return bar.range.minimum;
    case TBM_GETRANGEMAX:
        return bar.range.maximum;
    case TBM_SETPOS:
        setPosition(window, bar, lParam, wParam);
        return 0;
    case TBM_SETRANGEMIN:
        setRangeEnd(window, bar, bar.range.minimum, lParam, wParam);
        return 0;
    case TBM_SETRANGEMAX:
        setRangeEnd(window, bar, bar.range.maximum, lParam, wParam);
        return 0;
    case TBM_SETTICFREQ:
        bar.frequency = static_cast<int>(static_cast<intptr_t>(wParam));
        redrawTrackbar(window);
        return 0;
    case TBM_GETNUMTICS:
        // Counts the marks as drawn: ticks that share a pixel count once, and TBS_NOTICKS gives 0.
        return static_cast<LRESULT>(tickPixelsOf(window, bar).size());
    case TBM_GETTHUMBRECT:
        return copyRect(geometryOf(window, bar).thumbRect(bar.position), lParam);
    case TBM_GETCHANNELRECT:
        return copyRect(geometryOf(window, bar).channelRect(), lParam);
    case WM_PAINT:
        paint(window, bar);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
    case WM_SIZE:
        redrawTrackbar(window);
        return 0;
    case WM_LBUTTONDOWN:
        pressButton(window, bar, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (bar.dragging)
            drag(window, bar, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        releaseButton(window, bar);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the drag ends at the current position with the same
        // two messages as a release.
        if (bar.dragging && reinterpret_cast<HWND>(lParam) != window)
            endDrag(window, bar);
        return 0;
    case WM_KEYDOWN:
        if (pressKey(window, bar, wParam))
            return 0;
        break;
    case WM_KEYUP:
        if (bar.endTrackPending) {
            bar.endTrackPending = false;
            notifyParent(window, TB_ENDTRACK, bar.position);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addTrackbarClass(WindowTable& table)
{
    table.addSystemClass(TRACKBAR_CLASSW, trackbarProcedure, 0);
}

}
