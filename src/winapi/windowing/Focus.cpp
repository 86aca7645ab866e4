// Keyboard focus and the active (foreground) window.
#include "winapi/windowing/Display.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowTable.h"

namespace winapi {

namespace {

// A window of this thread that may take the focus.
bool mayTakeFocus(HWND handle)
{
    LockedWindow window(handle);
    return window && isOwnThread(*window) && !(window->style & WS_DISABLED) && !window->destroying
        && !window->messageOnly;
}

HWND rootOf(HWND window)
{
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

void activate(HWND topLevel)
{
    ThreadInput& input = threadInput();
    const HWND previous = input.active;
    if (previous == topLevel)
        return;
    // Stored before the messages, so handlers see the new active window and a nested call for the
    // same window returns at once.
    input.active = topLevel;
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(topLevel));
    if (topLevel)
        SendMessageW(topLevel, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

}

}

using namespace winapi;

HWND WINAPI SetFocus(HWND window)
{
    ThreadInput& input = threadInput();
    const HWND previous = input.focus;
    // Null skips this test: it takes the focus away, sends WM_KILLFOCUS to the old window and
    // leaves the active window as it is.
    if (window && !mayTakeFocus(window))
        return nullptr;
    if (window == previous)
        return previous;
    input.focus = window;
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // A procedure may have moved the focus again.
    if (input.focus != window)
        return previous;
    if (window) {
        // The root is activated only after input.focus is set, so the default WM_ACTIVATE handling
        // finds the focus inside the root and does not move it there.
        const HWND root = rootOf(window);
        if (root != input.active)
            activate(root);
        display::focusChanged(window);
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND WINAPI GetFocus()
{
    return threadInput().focus;
}

BOOL WINAPI SetForegroundWindow(HWND window)
{
    // A child window stands for its root, and it is the root that must be enabled, not being
    // destroyed and owned by this thread.
    const HWND root = rootOf(window);
    if (!root || !mayTakeFocus(root))
        return FALSE;
    // If the root is already active this sends nothing, but the display is still asked to activate
    // it.
    activate(root);
    display::activate(root);
    return TRUE;
}

HWND WINAPI GetForegroundWindow()
{
    // Reads the same field as GetActiveWindow, so the two agree.
    return threadInput().active;
}

HWND WINAPI GetActiveWindow()
{
    return threadInput().active;
}
