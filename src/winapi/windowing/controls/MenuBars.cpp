// Showing menus: a top-level window's menu bar and context menus, both on
// the display.
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"

#include "winapi/user32.h"

using namespace winapi;

BOOL WINAPI DrawMenuBar(HWND window)
{
    {
        // The locked window goes out of scope with this block, before the display is called.
        LockedWindow locked(window);
        if (!locked) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (locked->parent || !locked->menu) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
    }
    display::menuBarChanged(window);
    return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Sent before the menu shows, so the owner can still adjust its items.
    if (!(flags & TPM_NONOTIFY))
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    const UINT chosen = display::trackPopupMenu(menu, POINT{x, y}, owner);
    // With TPM_RETURNCMD the chosen id is the answer itself, 0 for none, and no WM_COMMAND
    // follows.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen == 0)
        return FALSE;
    // Posted, not sent: the owner handles the command after this call has returned.
    PostMessageW(owner, WM_COMMAND, chosen & 0xFFFFu, 0);
    return TRUE;
}
