// user32: mouse, keyboard, focus, capture and cursors.
//
// Input from the display becomes messages of the thread that shows the
// window, after the posted messages. The layer's own rules:
// - Mouse messages go to the window under the cursor (the deepest visible,
//   enabled window), also the moves and the release after a press; with
//   SetCapture every mouse message goes to the captor, wherever the cursor
//   is. Input to a disabled top-level window is dropped.
// - Double clicks: on a window whose class has CS_DBLCLKS, a second press
//   of the same button within 500 ms and 4 pixels of the first is a
//   WM_xBUTTONDBLCLK (down, up, double click, up).
// - TrackMouseEvent(TME_LEAVE) gives one WM_MOUSELEAVE when the cursor
//   leaves the window, none while a window has the capture.
// - The wheel's WM_MOUSEWHEEL and WM_MOUSEHWHEEL go where the other mouse
//   messages go (the window under the cursor, or the captor), not to the
//   focus window; DefWindowProc hands them on to the parent.
// - Keys go to the focus window; Tab is a key like the others and moves no
//   focus by itself.
// - GetKeyState and GetCursorPos answer as of the input message retrieved
//   last.
#pragma once

// Included by winapi/user32.h.

#define WM_SETCURSOR 0x0020u
#define WM_NCHITTEST 0x0084u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_SYSKEYDOWN 0x0104u
#define WM_SYSKEYUP 0x0105u
#define WM_SYSCHAR 0x0106u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_RBUTTONDBLCLK 0x0206u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_MBUTTONDBLCLK 0x0209u
#define WM_MOUSEWHEEL 0x020Au
#define WM_XBUTTONDOWN 0x020Bu
#define WM_XBUTTONUP 0x020Cu
#define WM_XBUTTONDBLCLK 0x020Du
#define WM_MOUSEHWHEEL 0x020Eu
#define WM_CAPTURECHANGED 0x0215u
#define WM_MOUSELEAVE 0x02A3u

#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u
#define MK_XBUTTON1 0x0020u
#define MK_XBUTTON2 0x0040u

#define XBUTTON1 0x0001u
#define XBUTTON2 0x0002u
#define WHEEL_DELTA 120

#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTBORDER 18

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_CAPITAL 0x14
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

#define LOWORD(value) (static_cast<WORD>(static_cast<DWORD_PTR>(value) & 0xFFFFu))
#define HIWORD(value) (static_cast<WORD>((static_cast<DWORD_PTR>(value) >> 16) & 0xFFFFu))
#define MAKELPARAM(low, high)                                                                                       \
    (static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(low)))                            \
                                            | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))))
#define MAKEWPARAM(low, high) (static_cast<WPARAM>(static_cast<DWORD>(MAKELPARAM(low, high))))
#define MAKELRESULT(low, high) (static_cast<LRESULT>(static_cast<DWORD>(MAKELPARAM(low, high))))
#define GET_X_LPARAM(lParam) (static_cast<int>(static_cast<int16_t>(LOWORD(lParam))))
#define GET_Y_LPARAM(lParam) (static_cast<int>(static_cast<int16_t>(HIWORD(lParam))))
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<int16_t>(HIWORD(wParam)))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#define GET_XBUTTON_WPARAM(wParam) (HIWORD(wParam))

// Focus: WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one
// (each with the other in wParam). A disabled window or one of another
// thread is refused.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus();

// WM_CAPTURECHANGED (lParam the new captor) goes to the window losing the
// capture.
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture();
HWND WINAPI GetCapture();

#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// TME_LEAVE only (TME_HOVER is refused with ERROR_NOT_SUPPORTED). When the
// cursor is not over the window already, WM_MOUSELEAVE comes at once.
BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track);

BOOL WINAPI GetCursorPos(LPPOINT point);

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// The system's cursors only (a null module and an IDC_ name), shared for
// the life of the process; ERROR_RESOURCE_NAME_NOT_FOUND otherwise.
HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name);
// The cursor shown over the program's windows from now on; answers the
// previous one. The default handling of WM_SETCURSOR (sent before each
// mouse message to the window under the cursor, asking its parents first)
// sets the class cursor over the client area and the arrow elsewhere.
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
