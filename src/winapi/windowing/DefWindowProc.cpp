// The default handling of window messages.
#include "winapi/linux.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowPlacement.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <cairo.h>
#include <string>

namespace winapi {

namespace {

// Bit 29 of a key message's lParam, set while ALT is held down.
constexpr LPARAM altDownBit = LPARAM{1} << 29;

LRESULT setText(HWND handle, LPCWSTR text)
{
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        // A null text empties the title. The block around this ends the lock before the display is
        // told.
        window->text = text ? std::u16string(text) : std::u16string();
    }
    display::textChanged(handle);
    return TRUE;
}

LRESULT getText(HWND handle, WPARAM capacity, LPWSTR buffer)
{
    if (!buffer || capacity == 0)
        return 0;
    LockedWindow window(handle);
    if (!window) {
        buffer[0] = 0;
        return 0;
    }
    // The capacity includes the terminating null: with 5, the text "Window" is cut to "Wind" and
    // the answer is 4. A capacity of 0 has already returned, so the subtraction cannot wrap.
    const size_t count = std::min<size_t>(window->text.size(), capacity - 1);
    std::copy_n(window->text.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT textLength(HWND handle)
{
    LockedWindow window(handle);
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

// Fills the paint region with the class brush when it is a system colour
// (COLOR_x + 1); answers whether it erased.
LRESULT eraseBackground(HWND handle, HDC dc)
{
    uintptr_t brush = 0;
    {
        LockedWindow window(handle);
        if (!window)
            return 0;
        brush = reinterpret_cast<uintptr_t>(window->windowClass->background);
    }
    cairo_t* cairo = paintCairoContext(dc);
    // 0 means no class brush, and a value above COLOR_MENUBAR + 1 is not a system colour; both
    // answer 0, not erased. COLOR_WINDOW is 5, so a background of 6 passes and asks GetSysColor
    // for 5.
    if (!cairo || brush == 0 || brush > COLOR_MENUBAR + 1)
        return 0;
    const COLORREF colour = GetSysColor(static_cast<int>(brush - 1));
    cairo_save(cairo);
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    // SOURCE replaces the pixels instead of blending over them; the save and restore keep operator
    // and colour from leaking into later drawing on this context.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_restore(cairo);
    return 1;
}

LRESULT setCursor(HWND handle, WPARAM wParam, LPARAM lParam)
{
    HWND parent = nullptr;
    HCURSOR classCursor = nullptr;
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        parent = window->parent;
        classCursor = window->windowClass->cursor;
    }
    // The parent is asked first, and a nonzero answer ends the handling here. A parent that passes
    // the message on to this default asks its own parent in turn. The lock is released by now
    // because the parent's procedure may call back into the window table.
    if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // Hit-test codes are signed 16-bit values: HTERROR is -2 and would read as 65534 without the
    // cast.
    const int hit = static_cast<int16_t>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        // Without a class cursor the current cursor stays, and FALSE tells the sender that nothing
        // was set.
        if (!classCursor)
            return FALSE;
        SetCursor(classCursor);
        return TRUE;
    }
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

LRESULT setIcon(HWND handle, WPARAM which, HICON icon)
{
    HICON previous = nullptr;
    {
        LockedWindow window(handle);
        if (!window)
            return 0;
        // Any value other than ICON_BIG selects the small icon, as in getIcon. The replaced handle
        // goes back to the sender and is not destroyed here.
        HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
        previous = slot;
        slot = icon;
    }
    display::iconsChanged(handle);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT getIcon(HWND handle, WPARAM which)
{
    LockedWindow window(handle);
    if (!window)
        return 0;
    return reinterpret_cast<LRESULT>(which == ICON_BIG ? window->bigIcon : window->smallIcon);
}

// Tells WM_ACTIVATE to leave the focus alone when the window or one of its descendants already has
// it.
bool focusInside(HWND topLevel)
{
    HWND focus = threadInput().focus;
    return focus && (focus == topLevel || IsChild(topLevel, focus));
}

void windowPositionChanged(HWND handle, const WINDOWPOS& position)
{
    if (!(position.flags & SWP_NOCLIENTMOVE))
        sendMove(handle);
    // The SWP_NOCLIENT flags say what did not change, so a missing flag triggers the message. A
    // state change sends the size even when the client size stayed the same.
    if (!(position.flags & SWP_NOCLIENTSIZE) || (position.flags & SWP_STATECHANGED))
        sendSize(handle);
}

}

}

using namespace winapi;

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // An integer resource value in lpszName is not a pointer to text and must not be read as
        // one.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            setText(window, create->lpszName);
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETTEXT:
        return setText(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return getText(window, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return textLength(window);
    case WM_ERASEBKGND:
        return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint validates the update region; without this pair an unhandled WM_PAINT would be
        // asked for again and again.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        if (lParam)
            windowPositionChanged(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SETCURSOR:
        return setCursor(window, wParam, lParam);
    case WM_SETICON:
        return setIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return getIcon(window, wParam);
    case WM_ACTIVATE:
        // SetFocus stores the new focus before it activates the root, so a child being focused is
        // found inside here and the root does not take the focus from it.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window) && !focusInside(window))
            SetFocus(window);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Unhandled wheel messages climb from parent to parent until one handles them; the desktop
        // ends the climb.
        if (const HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
            return SendMessageW(parent, message, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // ALT+F4 becomes SC_CLOSE at the root window, then WM_CLOSE, then DestroyWindow, and a
        // window can step in at each stage. F10 opens the menu bar only without ALT, SHIFT and
        // CTRL; GetKeyState is negative while a key is down.
        if (wParam == VK_F4 && (lParam & altDownBit))
            SendMessageW(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10 && !(lParam & altDownBit) && GetKeyState(VK_SHIFT) >= 0
                 && GetKeyState(VK_CONTROL) >= 0)
            SendMessageW(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        // The character travels in lParam as the mnemonic to open, whereas F10 above sends 0 for
        // the first entry.
        if (lParam & altDownBit)
            SendMessageW(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its id: 0xF063 masks to 0xF060,
        // which is SC_CLOSE.
        if ((wParam & 0xFFF0u) == SC_CLOSE)
            SendMessageW(window, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0u) == SC_KEYMENU)
            display::openMenuBar(window, static_cast<char32_t>(lParam));
        return 0;
    default:
        return 0;
    }
}
