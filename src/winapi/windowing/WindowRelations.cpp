// Parents, owners, siblings, enabling and the menu bar.
#include "winapi/windowing/Display.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>

namespace winapi {

namespace {

// Climbs parent links only; owner links are not followed, so an owned window is not counted as a
// descendant of its owner. A null window gives false at once, and a handle the table no longer
// knows ends the climb with false. The caller must hold the table's lock.
bool isDescendantOrSelf(WindowTable& table, HWND ancestor, HWND window)
{
    while (window) {
        if (window == ancestor)
            return true;
        const Window* current = table.find(window);
        window = current ? current->parent : nullptr;
    }
    return false;
}

// Message-only windows are kept in the same topLevels list as real top-level windows, so they have
// to be filtered out here. The result is a copy, still top first, which stays usable after the
// caller releases the lock.
const std::vector<HWND> desktopChildren(WindowTable& table)
{
    std::vector<HWND> children;
    for (HWND handle : table.topLevels) {
        const Window* window = table.find(handle);
        if (window && !window->messageOnly)
            children.push_back(handle);
    }
    return children;
}

}

}

using namespace winapi;

HWND WINAPI GetParent(HWND handle)
{
    LockedWindow window(handle);
    if (!window)
        return nullptr;
    if (window->parent)
        return window->parent;
    // A top-level window reports its owner only if it has WS_POPUP. An owned window without that
    // style gives null, although GetWindow with GW_OWNER still finds the owner.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND WINAPI GetAncestor(HWND handle, UINT flags)
{
    LockedWindow window(handle);
    if (!window)
        return nullptr;
    WindowTable& table = window.table();
    switch (flags) {
    case GA_PARENT:
        // A top-level window has no parent stored, so the desktop's pseudo handle stands in for
        // it.
        return window->parent ? window->parent : desktopWindow();
    case GA_ROOT:
    case GA_ROOTOWNER: {
        const Window* current = &*window;
        while (current->parent)
            current = table.find(current->parent);
        // The climb goes up the parents to the root first and then along the owners.
        // CreateWindowExW stores a top-level window as owner, so no parent climb is needed between
        // two owner steps. With child C in popup P owned by W, GA_ROOT gives P and GA_ROOTOWNER
        // gives W.
        if (flags == GA_ROOTOWNER) {
            while (current->owner) {
                const Window* owner = table.find(current->owner);
                // An owner that is no longer in the table ends the climb, and the last window
                // found is the answer.
                if (!owner)
                    break;
                current = owner;
            }
        }
        return current->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetWindow(HWND handle, UINT command)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    // The desktop's pseudo handle has no entry in the table, so it must be answered before live()
    // would report it as an invalid window. Its only relation here is GW_CHILD, the topmost
    // top-level window.
    if (handle == desktopWindow()) {
        const std::vector<HWND> children = desktopChildren(table);
        return command == GW_CHILD && !children.empty() ? children.front() : nullptr;
    }
    const Window* window = table.live(handle);
    if (!window)
        return nullptr;
    if (command == GW_OWNER)
        return window->parent ? nullptr : window->owner;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    // Children are looked up among their parent's children, other windows among the desktop's. A
    // message-only window is missing from the latter list, so self is then end() and both
    // GW_HWNDNEXT and GW_HWNDPREV give null.
    const std::vector<HWND> siblings = window->parent ? table.siblingsOf(*window) : desktopChildren(table);
    const auto self = std::find(siblings.begin(), siblings.end(), handle);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT:
        // The list is top first, so the next window is the one below and the previous one the one
        // above. The end checks must come before the iterator is moved or read.
        return self == siblings.end() || self + 1 == siblings.end() ? nullptr : *(self + 1);
    case GW_HWNDPREV:
        return self == siblings.end() || self == siblings.begin() ? nullptr : *(self - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL WINAPI IsChild(HWND parent, HWND handle)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    const Window* window = table.find(handle);
    // The climb starts at the window's parent, not at the window, so a window is not its own
    // child. A null parent argument matches nothing, because the loop stops before comparing null.
    return window && window->parent && isDescendantOrSelf(table, parent, window->parent) ? TRUE : FALSE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC procedure, LPARAM parameter)
{
    if (!procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> windows;
    {
        WindowTable& table = windowTable();
        const std::lock_guard<std::mutex> lock(table.mutex);
        // The procedure walks this snapshot. Windows created during the walk are not visited, and
        // a handle whose window has since been destroyed may still be passed on.
        windows = desktopChildren(table);
    }
    // Called without the lock: the procedure may create or destroy windows.
    for (HWND window : windows) {
        if (!procedure(window, parameter))
            return FALSE;
    }
    return TRUE;
}

HWND WINAPI GetDesktopWindow()
{
    return desktopWindow();
}

// Changes the style bit under the lock and notes what has to follow, then does the rest unlocked,
// since the message must reach the procedure without the lock. The result is the earlier state:
// TRUE if the window was disabled before the call.
BOOL WINAPI EnableWindow(HWND handle, BOOL enable)
{
    bool wasDisabled = false;
    bool focusInside = false;
    bool captureInside = false;
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
        // Disabling a window also takes the focus from any of its descendants. When the window is
        // being enabled, or nothing has the focus, this stays false.
        focusInside = !enable && isDescendantOrSelf(window.table(), handle, threadInput().focus);
        // A disabled window's children take no mouse input either, and a
        // modal loop that disables its owner must have the mouse.
        captureInside = !enable && isDescendantOrSelf(window.table(), handle, threadInput().capture);
    }
    // True when the state did not change. Disabling a disabled window compares true with true and
    // returns TRUE here, with no WM_ENABLE and no display update.
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (focusInside)
        SetFocus(nullptr);
    if (captureInside)
        ReleaseCapture();
    display::hostedWidgetChanged(handle, display::WidgetChange::enabled);
    display::menuBarEnablingChanged(handle);
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND handle)
{
    LockedWindow window(handle);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

HMENU WINAPI GetMenu(HWND handle)
{
    LockedWindow window(handle);
    // A child window has no menu bar; CreateWindowExW stores its menu argument as the child's id
    // instead.
    return window && !window->parent ? window->menu : nullptr;
}

BOOL WINAPI SetMenu(HWND handle, HMENU menu)
{
    if (menu && !IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        if (window->parent) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Setting the same menu again succeeds without a new frame layout or a display update.
        if (window->menu == menu)
            return TRUE;
        window->menu = menu;
    }
    // The menu bar is part of the frame, so SWP_FRAMECHANGED asks for the client area to be worked
    // out again, while the other flags keep place, size, order and activation. The lock is
    // released by now because the mutex is not recursive.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    display::menuBarChanged(handle);
    return TRUE;
}
