/*
 * Resolves a screen point to a window and a hit-test code in two stages. The first walks the
 * top-level windows in table order and settles on the first one whose rectangle and shape hold the
 * point. The second descends from there through child windows, converting the point to the client
 * coordinates of each window on the way, until no child takes it. The window reached is then
 * measured part by part to produce the code.
 */
#include "winapi/windowing/WindowHitTest.h"

#include "winapi/windowing/WindowGeometry.h"

namespace winapi {

namespace {

// A window without a shape is held by its rectangle alone. The point is relative to the window
// rectangle's corner, not to the client area.
bool shapeHolds(const Window& window, POINT inWindow)
{
    return !window.shape || window.shape->contains(inWindow.x, inWindow.y);
}

}

// Tests the parts from the inside out, so each later test may assume the earlier ones failed.
int hitTestCode(WindowTable& table, const Window& window, POINT screen)
{
    const POINT origin = windowOriginOnScreen(table, window);
    const int x = screen.x - origin.x;
    const int y = screen.y - origin.y;
    if (!containsPoint(atOrigin(window.rect), POINT{x, y}))
        return HTNOWHERE;
    const RECT client = clientRectInWindow(window);
    if (containsPoint(client, POINT{x, y}))
        return HTCLIENT;
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The bars lie just outside the client area. The corner where both meet matches neither test
    // and falls through to HTBORDER.
    if ((window.style & WS_VSCROLL) && x >= client.right && x < client.right + barWidth && y >= client.top
        && y < client.bottom)
        return HTVSCROLL;
    if ((window.style & WS_HSCROLL) && y >= client.bottom && y < client.bottom + barHeight && x >= client.left
        && x < client.right)
        return HTHSCROLL;
    const RECT native = nativeRectInWindow(window);
    if (containsPoint(offsetRect(menuBarInNative(window), native.left, native.top), POINT{x, y}))
        return HTMENU;
    if (containsPoint(native, POINT{x, y}))
        return HTBORDER;
    // Only the outer insets are left here. With native.top at 24, y = 10 gives HTCAPTION and y =
    // 30 beside the native window gives HTBORDER.
    return y < native.top ? HTCAPTION : HTBORDER;
}

HitTest hitTest(WindowTable& table, POINT screen)
{
    HitTest result;
    const Window* topLevel = nullptr;
    for (HWND handle : table.topLevels) {
        const Window* window = table.find(handle);
        if (!window || window->messageOnly || window->destroying || !(window->style & WS_VISIBLE)
            || window->showState == ShowState::minimized)
            continue;
        const POINT origin = windowOriginOnScreen(table, *window);
        const POINT inWindow{screen.x - origin.x, screen.y - origin.y};
        // A point in a cut-out part of the shape goes on to the windows further down the list.
        if (containsPoint(atOrigin(window->rect), inWindow) && shapeHolds(*window, inWindow)) {
            topLevel = window;
            break;
        }
    }
    if (!topLevel)
        return result;
    // A disabled window still covers what lies below it, so the search ends with a null window and
    // only the flag set.
    if (topLevel->style & WS_DISABLED) {
        result.disabledTopLevel = true;
        return result;
    }
    const Window* current = topLevel;
    // Child rectangles are stored in the parent's client coordinates, so the point is converted
    // anew at each level. Disabled and invisible children are passed over, which can leave the
    // parent as the result.
    for (;;) {
        const POINT origin = clientOriginOnScreen(table, *current);
        const RECT client = clientRectInWindow(*current);
        const POINT inClient{screen.x - origin.x, screen.y - origin.y};
        // A point on the current window's border or scroll bar ends the descent, as children show
        // only inside the client area.
        if (!containsPoint(atOrigin(client), inClient))
            break;
        const HWND child = childFromPoint(table, current->children, inClient, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        const Window* next = child ? table.find(child) : nullptr;
        if (!next)
            break;
        current = next;
    }
    result.window = current->handle;
    result.code = hitTestCode(table, *current, screen);
    return result;
}

}
