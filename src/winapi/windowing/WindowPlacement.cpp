// SetWindowPos and ShowWindow: placement, z-order, visibility and the
// minimized and maximized states of top-level windows.
#include "winapi/windowing/WindowPlacement.h"

#include "winapi/windowing/Display.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <cstring>

namespace winapi {

namespace {

constexpr int minimizedPosition = -32000;
constexpr int minimizedWidth = 160;
constexpr int minimizedHeight = 28;

// Moves the window within its siblings' list, whose front is the top of the z-order.
void restack(WindowTable& table, Window& window, HWND insertAfter)
{
    auto& siblings = table.siblingsOf(window);
    // The handle leaves the list first, so it can't appear twice, and a window named as its own
    // insertAfter is no longer found and goes to the front.
    std::erase(siblings, window.handle);
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window.handle);
        return;
    }
    auto position = siblings.begin();
    // The special values aren't handles in the list, and all three mean the front here. An
    // insertAfter that isn't a sibling also ends at the front. With siblings A, B, C, placing C
    // after A gives A, C, B.
    if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        const auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (after != siblings.end())
            position = after + 1;
    }
    siblings.insert(position, window.handle);
}

// What apply changed, kept so that placeWindow can tell the display after the table's lock is
// released.
struct Change {
    bool placed = false;
    bool visibility = false;
    bool stacking = false;
    bool redrawWhole = false;
};

// Carries out the request on the table alone, sending no messages, since it runs under the lock.
// It also adds flags to `position`, which WM_WINDOWPOSCHANGED then carries.
Change apply(WindowTable& table, Window& window, WINDOWPOS& position)
{
    Change change;
    const RECT before = window.rect;
    // The stored client area is compared, not one computed now, so that insets altered by a style
    // change since it was stored count as a client change.
    const RECT clientBefore = window.placedClient;
    RECT after = before;
    if (!(position.flags & SWP_NOMOVE))
        after = offsetRect(after, int64_t{position.x} - before.left, int64_t{position.y} - before.top);
    // Sizing follows moving, so the far edges are measured from the new corner: left 10 with cx
    // 100 gives right 110. A negative size becomes 0.
    if (!(position.flags & SWP_NOSIZE)) {
        after.right = edgePast(after.left, position.cx);
        after.bottom = edgePast(after.top, position.cy);
    }
    window.rect = after;
    const RECT clientAfter = clientRectInWindow(window);
    window.placedClient = clientAfter;
    const bool moved = after.left != before.left || after.top != before.top;
    const bool sized = width(after) != width(before) || height(after) != height(before);
    // SWP_FRAMECHANGED counts as placed even when the rectangle stays the same, so the display is
    // told in that case too.
    change.placed = moved || sized || (position.flags & SWP_FRAMECHANGED);
    if (width(clientAfter) == width(clientBefore) && height(clientAfter) == height(clientBefore))
        position.flags |= SWP_NOCLIENTSIZE;
    // The client corner is relative to the window, so an unchanged corner means no client move
    // only if the window itself stayed put.
    if (!moved && clientAfter.left == clientBefore.left && clientAfter.top == clientBefore.top)
        position.flags |= SWP_NOCLIENTMOVE;
    const UINT classStyle = window.windowClass->style;
    // Only a client size change in the direction the class asks for counts: going from 200 to 220
    // wide needs CS_HREDRAW, while CS_VREDRAW alone does nothing.
    change.redrawWhole = (width(clientAfter) != width(clientBefore) && (classStyle & CS_HREDRAW))
        || (height(clientAfter) != height(clientBefore) && (classStyle & CS_VREDRAW));

    if (!(position.flags & SWP_NOZORDER)) {
        restack(table, window, position.hwndInsertAfter);
        change.stacking = true;
    }
    // Visibility is reported only when the style bit flips, so showing a visible window causes no
    // visibility call to the display.
    if ((position.flags & SWP_SHOWWINDOW) && !(window.style & WS_VISIBLE)) {
        window.style |= WS_VISIBLE;
        change.visibility = true;
    }
    if ((position.flags & SWP_HIDEWINDOW) && (window.style & WS_VISIBLE)) {
        window.style &= ~WS_VISIBLE;
        change.visibility = true;
    }
    // The restore rectangle follows the window only in the normal state. ShowWindow sets showState
    // before placing, so a minimized or maximized rectangle never lands here.
    if (window.showState == ShowState::normal && !window.parent)
        window.normalRect = window.rect;
    return change;
}

// Moves, sizes, restacks, shows or hides with the messages around it.
bool placeWindow(HWND handle, WINDOWPOS position)
{
    {
        // The lock covers only this block, because the window procedure called below may itself
        // use the window table.
        LockedWindow window(handle);
        if (!window)
            return false;
        // Fills in the current values so that the procedure sees real coordinates. If it clears
        // SWP_NOMOVE or SWP_NOSIZE without setting new ones, the window stays as it was.
        if (position.flags & SWP_NOMOVE) {
            position.x = window->rect.left;
            position.y = window->rect.top;
        }
        if (position.flags & SWP_NOSIZE) {
            position.cx = width(window->rect);
            position.cy = height(window->rect);
        }
    }
    if (!(position.flags & SWP_NOSENDCHANGING))
        callProcedure(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    // The procedure may have rewritten any field, but the placement stays with the window it was
    // asked for.
    position.hwnd = handle;

    Change change;
    {
        // Looked up again, since the procedure may have destroyed the window while handling the
        // message.
        LockedWindow window(handle);
        if (!window)
            return false;
        change = apply(window.table(), *window, position);
    }
    // The display is called after the lock is released and before WM_WINDOWPOSCHANGED, so the
    // procedure hears of the change once the display knows it.
    if (change.visibility)
        display::visibilityChanged(handle);
    if (change.placed)
        display::geometryChanged(handle);
    if (change.stacking)
        display::stackingChanged(handle);
    if (change.redrawWhole && !(position.flags & SWP_NOREDRAW))
        InvalidateRect(handle, nullptr, TRUE);
    callProcedure(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return true;
}

// Commands not listed here, such as SW_SHOW and SW_RESTORE, bring a top-level window to the front
// and make it the foreground window.
bool activates(int command)
{
    return command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE
        && command != SW_MINIMIZE && command != SW_HIDE;
}

ShowState stateFor(int command, ShowState current)
{
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        return ShowState::minimized;
    case SW_MAXIMIZE:
        return ShowState::maximized;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        return ShowState::normal;
    // SW_SHOW, SW_SHOWNA, SW_HIDE and the like keep the state, so a minimized window that is
    // hidden and shown again is still minimized.
    default:
        return current;
    }
}

// The rectangle a window takes on entering `state`. The normal one is whatever was saved in
// normalRect before the state was left.
RECT rectFor(const Window& window, ShowState state)
{
    switch (state) {
    case ShowState::minimized:
        return RECT{minimizedPosition, minimizedPosition, minimizedPosition + minimizedWidth,
                    minimizedPosition + minimizedHeight};
    case ShowState::maximized: {
        RECT workArea{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        const Insets outer = outerInsets(window);
        return RECT{workArea.left - outer.left, workArea.top - outer.left, workArea.right + outer.right,
                    workArea.bottom + outer.bottom};
    }
    case ShowState::normal:
        break;
    }
    return window.normalRect;
}

}

void sendSize(HWND handle)
{
    RECT client{};
    WPARAM type = SIZE_RESTORED;
    {
        LockedWindow window(handle);
        if (!window)
            return;
        client = clientRectInWindow(*window);
        if (window->showState == ShowState::minimized)
            type = SIZE_MINIMIZED;
        else if (window->showState == ShowState::maximized)
            type = SIZE_MAXIMIZED;
    }
    // A minimized window reports a 0 by 0 client area, whatever its small rectangle would leave.
    if (type == SIZE_MINIMIZED)
        client = RECT{0, 0, 0, 0};
    // Width goes in the low 16 bits and height in the high 16, so larger values are cut. The
    // message is sent after the block above has released the lock.
    SendMessageW(handle, WM_SIZE, type, MAKELPARAM(width(client), height(client)));
}

void sendMove(HWND handle)
{
    POINT origin{};
    {
        LockedWindow window(handle);
        if (!window)
            return;
        const RECT client = clientRectInWindow(*window);
        // The window rectangle is in the parent's client coordinates, or the screen's for a
        // top-level window, so adding the client offset is enough.
        origin = POINT{window->rect.left + client.left, window->rect.top + client.top};
    }
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Grows the native rectangle by the outer insets to get the window rectangle, then places the
// window like any other request.
void nativeWindowPlaced(HWND handle, const RECT& nativeOnScreen)
{
    RECT wanted{};
    {
        LockedWindow window(handle);
        if (!window)
            return;
        const RECT native = nativeRectInWindow(*window);
        // For a 200 by 150 window whose native part is {4, 24, 196, 146}, a native rectangle of
        // {100, 100, 292, 222} gives {96, 76, 296, 226}, again 200 by 150.
        wanted = RECT{nativeOnScreen.left - native.left, nativeOnScreen.top - native.top,
                      nativeOnScreen.right + (width(window->rect) - native.right),
                      nativeOnScreen.bottom + (height(window->rect) - native.bottom)};
        // A report that matches the table ends here, so a placement that began in the program
        // doesn't send its messages a second time.
        if (std::memcmp(&wanted, &window->rect, sizeof wanted) == 0)
            return;
    }
    placeWindow(handle,
                WINDOWPOS{handle, nullptr, wanted.left, wanted.top, width(wanted), height(wanted),
                          SWP_NOZORDER | SWP_NOACTIVATE});
    // A rewritten rectangle goes back to the display.
    display::geometryChanged(handle);
}

}

using namespace winapi;

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return placeWindow(window, WINDOWPOS{window, insertAfter, x, y, width, height, flags}) ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // Without repaint, SWP_NOREDRAW only holds back the invalidation in placeWindow; the move and
    // its messages still happen.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Records the new state under the lock, then lets placeWindow do the moving and showing. The
// result tells whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND handle, int command)
{
    bool wasVisible = false;
    bool stateChanged = false;
    bool topLevel = false;
    RECT target{};
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        topLevel = !window->parent && !window->messageOnly;
        // Children and message-only windows have no minimized or maximized state, so a command
        // such as SW_MAXIMIZE merely shows them.
        const ShowState state = topLevel ? stateFor(command, window->showState) : ShowState::normal;
        stateChanged = state != window->showState;
        if (stateChanged) {
            // Saved only when leaving the normal state. Going from minimized to maximized keeps
            // the older rectangle, so a later restore still finds it.
            if (window->showState == ShowState::normal)
                window->normalRect = window->rect;
            window->showState = state;
            window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if (state == ShowState::minimized)
                window->style |= WS_MINIMIZE;
            if (state == ShowState::maximized)
                window->style |= WS_MAXIMIZE;
        }
        target = rectFor(*window, window->showState);
    }
    // Hiding needs no target rectangle, and a window that is already hidden gets no messages.
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageW(handle, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    if (!wasVisible)
        SendMessageW(handle, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE;
    // Children keep their place in the z-order when shown, as do windows shown without activation.
    if (!topLevel || !activates(command))
        flags |= SWP_NOZORDER;
    // With the state unchanged the target is ignored. This matters for children, whose normalRect
    // apply doesn't keep up to date.
    if (!stateChanged)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    WINDOWPOS position{handle, HWND_TOP, target.left, target.top, width(target), height(target), flags};
    if (stateChanged)
        position.flags |= SWP_STATECHANGED;
    placeWindow(handle, position);
    // Comes after placement, when the window is already visible and in its new state.
    if (topLevel && activates(command))
        SetForegroundWindow(handle);
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND handle)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    const Window* window = table.find(handle);
    // A visible window inside a hidden parent isn't visible. A parent that can't be found ends the
    // loop and counts as hidden too.
    while (window) {
        if (!(window->style & WS_VISIBLE))
            return FALSE;
        if (!window->parent)
            return TRUE;
        window = table.find(window->parent);
    }
    return FALSE;
}

BOOL WINAPI IsIconic(HWND handle)
{
    LockedWindow window(handle);
    return window && window->showState == ShowState::minimized ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND handle)
{
    LockedWindow window(handle);
    return window && window->showState == ShowState::maximized ? TRUE : FALSE;
}

BOOL WINAPI GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    if (!placement) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    switch (window->showState) {
    case ShowState::minimized:
        placement->showCmd = SW_SHOWMINIMIZED;
        break;
    case ShowState::maximized:
        placement->showCmd = SW_SHOWMAXIMIZED;
        break;
    case ShowState::normal:
        placement->showCmd = SW_SHOWNORMAL;
        break;
    }
    placement->ptMinPosition = POINT{minimizedPosition, minimizedPosition};
    placement->ptMaxPosition = POINT{-1, -1};
    // normalRect is kept current for top-level windows only, so a child reports its present
    // rectangle.
    placement->rcNormalPosition = window->parent ? window->rect : window->normalRect;
    return TRUE;
}

BOOL WINAPI BringWindowToTop(HWND window)
{
    // The zeros are ignored because of the flags. The position messages are sent even if the
    // window is already on top.
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
