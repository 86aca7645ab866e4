// Rectangles, coordinate conversions and finding windows by position.
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowHitTest.h"
#include "winapi/windowing/WindowTable.h"

#include <cstdint>

namespace winapi {

namespace {

RECT screenRect()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Each CWP_ flag rules out windows on its own, so one match is enough. With no flags, hidden and
// disabled windows are found as well.
bool skipped(const Window& window, UINT flags)
{
    return ((flags & CWP_SKIPINVISIBLE) && !(window.style & WS_VISIBLE))
        || ((flags & CWP_SKIPDISABLED) && (window.style & WS_DISABLED))
        || ((flags & CWP_SKIPTRANSPARENT) && (window.exStyle & WS_EX_TRANSPARENT));
}

// The client origin of a window or, for null and the desktop, the screen's.
bool originOf(WindowTable& table, HWND handle, POINT& origin)
{
    if (!handle || handle == desktopWindow()) {
        origin = POINT{0, 0};
        return true;
    }
    const Window* window = table.live(handle);
    if (!window)
        return false;
    origin = clientOriginOnScreen(table, *window);
    return true;
}

// A window's rectangle as `measure` gives it, or the screen's for the
// desktop.
template <typename Measure>
BOOL rectOf(HWND handle, LPRECT rect, Measure measure)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The desktop is answered from the screen metrics, without a lookup in the window table.
    if (handle == desktopWindow()) {
        *rect = screenRect();
        return TRUE;
    }
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    *rect = measure(window.table(), *window);
    return TRUE;
}

// Moves a point by the window's client origin, times `direction` (1 from
// client to screen, -1 back).
BOOL moveByClientOrigin(HWND handle, LPPOINT point, int direction)
{
    if (!point)
        return FALSE;
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    POINT origin{};
    // Null is turned away here because originOf would take it for the screen, which
    // MapWindowPoints wants but these conversions don't.
    if (!handle || !originOf(table, handle, origin))
        return FALSE;
    // The sum is made in 64 bits and then held to the int range. With a client origin of x = 100,
    // client x = 10 becomes 110 on the screen, and direction -1 turns 110 back into 10.
    point->x = withinIntRange(point->x + int64_t{direction} * origin.x);
    point->y = withinIntRange(point->y + int64_t{direction} * origin.y);
    return TRUE;
}

}

// Looks at one level only. The list runs from the top of the z-order down, so the first match is
// the uppermost, and a skipped window lets the point through to those below it.
HWND childFromPoint(WindowTable& table, const std::vector<HWND>& children, POINT point, UINT flags)
{
    for (HWND handle : children) {
        const Window* child = table.find(handle);
        if (!child || child->messageOnly || child->destroying || skipped(*child, flags))
            continue;
        if (containsPoint(child->rect, point))
            return handle;
    }
    return nullptr;
}

}

using namespace winapi;

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    return rectOf(handle, rect, [](WindowTable& table, const Window& window) {
        const POINT origin = windowOriginOnScreen(table, window);
        // A child's stored rectangle is relative to its parent, so only its size is used, set at
        // the corner's screen position.
        return RECT{origin.x, origin.y, edgePast(origin.x, width(window.rect)),
                    edgePast(origin.y, height(window.rect))};
    });
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    return rectOf(handle, rect, [](WindowTable&, const Window& window) {
        const RECT client = clientRectInWindow(window);
        return atOrigin(client);
    });
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point)
{
    return moveByClientOrigin(handle, point, 1);
}

BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point)
{
    return moveByClientOrigin(handle, point, -1);
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    POINT fromOrigin{};
    POINT toOrigin{};
    // Null stands for the screen on either side. If either window is missing, no point is changed.
    if (!originOf(table, from, fromOrigin) || !originOf(table, to, toOrigin))
        return 0;
    // One offset serves all the points: origins (100, 50) and (30, 20) give dx = 70 and dy = 30.
    const int64_t dx = int64_t{fromOrigin.x} - toOrigin.x;
    const int64_t dy = int64_t{fromOrigin.y} - toOrigin.y;
    // A null array moves nothing, yet the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x = withinIntRange(points[i].x + dx);
        points[i].y = withinIntRange(points[i].y + dy);
    }
    // Windows with the same origin also give 0, so the last error is cleared to mark this as
    // success.
    SetLastError(ERROR_SUCCESS);
    // The low word holds dx and the high word dy, each cut to 16 bits: 70 and 30 give 30 * 65536 +
    // 70 = 1966150.
    return static_cast<int>(MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Works outward from a wanted client area: {0, 0, 300, 200} with insets of 4, 24, 4 and 4
    // becomes {-4, -24, 304, 204}. No window is needed, only the styles.
    const Insets insets = frameInsets(style, exStyle, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    if (parent == desktopWindow()) {
        if (!containsPoint(screenRect(), point))
            return nullptr;
        // Top-level rectangles are in screen coordinates, which are also the desktop's client
        // coordinates, so the point needs no conversion.
        const HWND found = childFromPoint(table, table.topLevels, point, flags);
        return found ? found : parent;
    }
    const Window* window = table.live(parent);
    if (!window)
        return nullptr;
    const RECT client = clientRectInWindow(*window);
    // Null means the point is outside the parent's client area. Inside it, a point that no child
    // takes yields the parent itself.
    if (!containsPoint(atOrigin(client), point))
        return nullptr;
    const HWND found = childFromPoint(table, window->children, point, flags);
    return found ? found : parent;
}

HWND WINAPI WindowFromPoint(POINT point)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    const HitTest hit = hitTest(table, point);
    // Null both when none of the windows is hit and when the top-level window there is disabled.
    return hit.window;
}
