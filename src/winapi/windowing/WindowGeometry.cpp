/*
 * Works out where a window's frame, menu bar, client area and visible part lie. A window's
 * rectangle shrinks by outerInsets to its native rectangle, and that by innerInsets to its client
 * rectangle. The origin functions carry these through the chain of parents to the screen, and the
 * InRoot functions express them relative to the root's native window. Functions that take the
 * WindowTable follow parent handles through it and cope with a parent that is no longer found.
 */
#include "winapi/windowing/WindowGeometry.h"

#include <algorithm>
#include <cstdint>

namespace winapi {

namespace {

bool hasFullCaption(DWORD style)
{
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a nonzero test would take a mere border
    // for a caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

int frameWidth(DWORD style, DWORD exStyle)
{
    // The order decides between overlapping styles. A caption without WS_THICKFRAME carries
    // WS_DLGFRAME and gets the dialog frame; WS_EX_DLGMODALFRAME wins even over WS_THICKFRAME.
    if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME)))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_CAPTION) == WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int edgeWidth(DWORD exStyle)
{
    // The two edges add up: with both styles it is 2 + 1 = 3.
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edge += GetSystemMetrics(SM_CXBORDER);
    return edge;
}

Insets add(Insets a, const Insets& b)
{
    a.left += b.left;
    a.top += b.top;
    a.right += b.right;
    a.bottom += b.bottom;
    return a;
}

// A WS_CAPTION window with a menu gets 3 on each side and 3 + 19 + 19 = 41 at the top.
Insets frameAndCaption(DWORD style, DWORD exStyle, bool hasMenu)
{
    const int frame = frameWidth(style, exStyle);
    Insets insets{frame, frame, frame, frame};
    if (hasFullCaption(style))
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (hasMenu)
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

Insets scrollBars(DWORD style)
{
    Insets insets;
    if (style & WS_VSCROLL)
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

RECT shrink(const RECT& rect, const Insets& insets)
{
    RECT result{rect.left + insets.left, rect.top + insets.top, rect.right - insets.right,
                rect.bottom - insets.bottom};
    // Insets larger than the rectangle leave an empty one, never one with negative size.
    if (result.right < result.left)
        result.right = result.left;
    if (result.bottom < result.top)
        result.bottom = result.top;
    return result;
}

}

// Works from styles alone and leaves scroll bars out.
Insets frameInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    const int edge = edgeWidth(exStyle);
    return add(frameAndCaption(style, exStyle, hasMenu), Insets{edge, edge, edge, edge});
}

// Only a top-level window has its frame and caption outside the native rectangle. The menu is
// passed as false because its bar lies inside.
Insets outerInsets(const Window& window)
{
    if (window.parent || window.messageOnly)
        return {};
    return frameAndCaption(window.style, window.exStyle, false);
}

Insets innerInsets(const Window& window)
{
    const int edge = edgeWidth(window.exStyle);
    Insets insets{edge, edge, edge, edge};
    // A child's frame is counted here, since outerInsets gives nothing for it. Each part must be
    // in exactly one of the two, or the client area shrinks twice.
    if (window.parent)
        insets = add(insets, frameAndCaption(window.style, window.exStyle, false));
    else if (window.menu && !window.messageOnly)
        insets.top += GetSystemMetrics(SM_CYMENU);
    return add(insets, scrollBars(window.style));
}

RECT menuBarInNative(const Window& window)
{
    if (window.parent || window.messageOnly || !window.menu)
        return RECT{};
    const RECT native = nativeRectInWindow(window);
    return RECT{0, 0, width(native), GetSystemMetrics(SM_CYMENU)};
}

LONG edgePast(LONG start, int extent)
{
    // Added in 64 bits and then brought into range, so a far start with a large extent does not
    // overflow. A negative extent counts as 0.
    return withinIntRange(int64_t{start} + std::max(extent, 0));
}

int width(const RECT& rect)
{
    return rect.right - rect.left;
}

int height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

RECT atOrigin(const RECT& rect)
{
    return RECT{0, 0, width(rect), height(rect)};
}

// Relative to the window's top left corner. A 300 by 200 top-level window with WS_CAPTION and a
// menu gives 3, 22, 297, 197; its client rectangle is 3, 41, 297, 197 there and 0, 19, 294, 175 in
// the native window.
RECT nativeRectInWindow(const Window& window)
{
    return shrink(atOrigin(window.rect), outerInsets(window));
}

RECT clientRectInWindow(const Window& window)
{
    return shrink(nativeRectInWindow(window), innerInsets(window));
}

RECT clientRectInNative(const Window& window)
{
    const RECT native = nativeRectInWindow(window);
    return offsetRect(clientRectInWindow(window), -native.left, -native.top);
}

// A child's rectangle is relative to its parent's client area, so this and clientOriginOnScreen
// call each other up to the window without a parent. If a parent is not found, the rectangle is
// taken as it stands.
POINT windowOriginOnScreen(WindowTable& table, const Window& window)
{
    POINT origin{window.rect.left, window.rect.top};
    if (window.parent) {
        if (const Window* parent = table.find(window.parent)) {
            const POINT parentOrigin = clientOriginOnScreen(table, *parent);
            origin.x = withinIntRange(int64_t{origin.x} + parentOrigin.x);
            origin.y = withinIntRange(int64_t{origin.y} + parentOrigin.y);
        }
    }
    return origin;
}

POINT clientOriginOnScreen(WindowTable& table, const Window& window)
{
    const POINT origin = windowOriginOnScreen(table, window);
    const RECT client = clientRectInWindow(window);
    return POINT{withinIntRange(int64_t{origin.x} + client.left), withinIntRange(int64_t{origin.y} + client.top)};
}

POINT clientOriginOnScreen(WindowTable& table, HWND handle)
{
    if (const Window* window = table.find(handle))
        return clientOriginOnScreen(table, *window);
    return POINT{0, 0};
}

// True when the window and each ancestor have WS_VISIBLE and the chain ends in a root that is not
// message-only. A parent that is not found makes it false.
bool isShowing(WindowTable& table, const Window& window)
{
    const Window* current = &window;
    while (current) {
        if (!(current->style & WS_VISIBLE))
            return false;
        if (!current->parent)
            return !current->messageOnly;
        current = table.find(current->parent);
    }
    return false;
}

// Never null: stops at the last window found when a parent is missing.
Window* rootOf(WindowTable& table, Window& window)
{
    Window* current = &window;
    while (current->parent) {
        Window* parent = table.find(current->parent);
        if (!parent)
            break;
        current = parent;
    }
    return current;
}

namespace {

POINT rootNativeOrigin(WindowTable& table, const Window& window)
{
    // The cast only satisfies rootOf's signature; the root is just read here.
    Window* root = rootOf(table, const_cast<Window&>(window));
    const RECT native = nativeRectInWindow(*root);
    return POINT{withinIntRange(int64_t{root->rect.left} + native.left),
                 withinIntRange(int64_t{root->rect.top} + native.top)};
}

bool isVisibleWindow(const Window* window)
{
    // A window being destroyed no longer covers what lies beneath it.
    return window && (window->style & WS_VISIBLE) && !window->destroying;
}

RECT windowRectInRoot(WindowTable& table, const Window& window)
{
    const POINT origin = windowOriginOnScreen(table, window);
    const POINT root = rootNativeOrigin(table, window);
    // Both origins are on the screen, so their difference is the place within the root's native
    // window.
    return offsetRect(atOrigin(window.rect), int64_t{origin.x} - root.x, int64_t{origin.y} - root.y);
}

}

RECT nativeRectInRoot(WindowTable& table, const Window& window)
{
    const RECT outer = windowRectInRoot(table, window);
    const RECT native = nativeRectInWindow(window);
    return offsetRect(native, outer.left, outer.top);
}

RECT clientRectInRoot(WindowTable& table, const Window& window)
{
    const RECT outer = windowRectInRoot(table, window);
    return offsetRect(clientRectInWindow(window), outer.left, outer.top);
}

// Starts with the whole client area and takes away what covers it: first its own visible children,
// then, at each level up, what lies outside the parent's client area and the siblings in front.
// The window's own WS_VISIBLE is not tested.
Region visibleClientArea(WindowTable& table, const Window& window)
{
    Region area(clientRectInRoot(table, window));
    for (HWND handle : window.children) {
        const Window* child = table.find(handle);
        if (isVisibleWindow(child))
            area.subtract(Region(windowRectInRoot(table, *child)));
    }
    const Window* current = &window;
    while (current->parent) {
        const Window* parent = table.find(current->parent);
        if (!parent)
            break;
        area.intersect(Region(clientRectInRoot(table, *parent)));
        for (HWND handle : parent->children) {
            // Children are listed front to back, so those before `current` cover it and those
            // after it do not.
            if (handle == current->handle)
                break;
            const Window* sibling = table.find(handle);
            if (isVisibleWindow(sibling))
                area.subtract(Region(windowRectInRoot(table, *sibling)));
        }
        // The next round treats the parent as the covered window, so windows in front of an
        // ancestor are subtracted too.
        current = parent;
    }
    return area;
}

}
