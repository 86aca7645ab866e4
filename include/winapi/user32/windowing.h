// user32: window styles, placement, relations, properties and text.
//
// A window is a child (WS_CHILD, placed in its parent's client area) or a
// top-level window, which may have an owner: the window passed as parent
// when WS_CHILD is not set. A child's rectangle is kept in its parent's
// client coordinates, a top-level window's on the screen; coordinates are
// 32-bit throughout, also where a message carries only 16 bits.
// A window shows on the display (GTK) once it and its top-level window are
// visible, on the thread that first showed a window; until then, and
// without a display, it is kept only here.
#pragma once

// Included by winapi/user32.h.

#define WS_MINIMIZE 0x20000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW 0x00CF0000u
#define WS_POPUPWINDOW 0x80880000u

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_ACCEPTFILES 0x00000010u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_LAYERED 0x00080000u
#define WS_EX_COMPOSITED 0x02000000u

#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_HWNDPARENT (-8)

#define WM_MOVE 0x0003u
#define WM_SIZE 0x0005u
#define WM_ACTIVATE 0x0006u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_ENABLE 0x000Au
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_SHOWWINDOW 0x0018u
#define WM_GETMINMAXINFO 0x0024u
#define WM_WINDOWPOSCHANGING 0x0046u
#define WM_WINDOWPOSCHANGED 0x0047u
#define WM_NOTIFY 0x004Eu
#define WM_GETICON 0x007Fu
#define WM_SETICON 0x0080u
#define WM_COMMAND 0x0111u
#define WM_SYSCOMMAND 0x0112u
#define WM_INITMENU 0x0116u
#define WM_SIZING 0x0214u
#define WM_ENTERSIZEMOVE 0x0231u
#define WM_EXITSIZEMOVE 0x0232u
#define WM_DROPFILES 0x0233u
#define WM_THEMECHANGED 0x031Au

// wParam of WM_SIZE.
#define SIZE_RESTORED 0u
#define SIZE_MINIMIZED 1u
#define SIZE_MAXIMIZED 2u

// wParam of WM_ACTIVATE.
#define WA_INACTIVE 0u
#define WA_ACTIVE 1u

// wParam of WM_SETICON and WM_GETICON.
#define ICON_SMALL 0u
#define ICON_BIG 1u

#define SC_CLOSE 0xF060u
#define SC_KEYMENU 0xF100u

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOSENDCHANGING 0x0400u

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define GW_HWNDFIRST 0u
#define GW_HWNDLAST 1u
#define GW_HWNDNEXT 2u
#define GW_HWNDPREV 3u
#define GW_OWNER 4u
#define GW_CHILD 5u

#define GA_PARENT 1u
#define GA_ROOT 2u
#define GA_ROOTOWNER 3u

#define CWP_ALL 0x0000u
#define CWP_SKIPINVISIBLE 0x0001u
#define CWP_SKIPDISABLED 0x0002u
#define CWP_SKIPTRANSPARENT 0x0004u

// The lParam of WM_WINDOWPOSCHANGING (the handler may change it; the
// change is applied) and of WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

#define WPF_RESTORETOMAXIMIZED 0x0002u

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// Same-thread messages call the procedure at once. A message to a window
// of another thread waits until that thread retrieves messages (GetMessageW
// or PeekMessageW) and answers it; 0 with ERROR_INVALID_WINDOW_HANDLE for no
// window.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Order of messages: WM_WINDOWPOSCHANGING (its WINDOWPOS may be rewritten),
// then the change, then WM_WINDOWPOSCHANGED, whose default handling sends
// WM_MOVE and WM_SIZE. SWP_SHOWWINDOW and SWP_HIDEWINDOW show and hide.
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// WM_SHOWWINDOW, then SetWindowPos. Answers whether the window was visible.
// A top-level window is minimized to (-32000, -32000) and maximized to the
// work area; its normal rectangle is kept for GetWindowPlacement.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsIconic(HWND window);
BOOL WINAPI IsZoomed(HWND window);
BOOL WINAPI GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL WINAPI BringWindowToTop(HWND window);

// WM_ENABLE; a disabled window loses the focus and gets no input. Answers
// whether it was disabled before.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);

// The parent of a child; the owner of a WS_POPUP top-level window; null
// for other top-level windows.
HWND WINAPI GetParent(HWND window);
HWND WINAPI GetAncestor(HWND window, UINT flags);
// Siblings in z-order (first = top), the owner, or the topmost child.
HWND WINAPI GetWindow(HWND window, UINT command);
BOOL WINAPI IsChild(HWND parent, HWND window);
// Calls the procedure for each top-level window of the process, top first,
// message-only windows left out, until it returns FALSE (then FALSE).
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM parameter);
BOOL WINAPI EnumWindows(WNDENUMPROC procedure, LPARAM parameter);
// The screen's window: parent of the top-level windows, answers the screen
// for its rectangles.
HWND WINAPI GetDesktopWindow();

// Window properties: handles under case-insensitive names (or atoms). They
// stay readable up to and including WM_NCDESTROY and are dropped after it.
BOOL WINAPI SetPropW(HWND window, LPCWSTR name, HANDLE data);
HANDLE WINAPI GetPropW(HWND window, LPCWSTR name);
HANDLE WINAPI RemovePropW(HWND window, LPCWSTR name);

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount);
int WINAPI GetWindowTextLengthW(HWND window);

// Rectangles. GetWindowRect is in screen coordinates, GetClientRect at
// (0, 0). The non-client area (caption, borders, edges, menu bar, scroll
// bars) has the sizes of GetSystemMetrics.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
// Converts `count` points from one window's client coordinates to
// another's (null = the screen).
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
// The child of `parent` (client coordinates) under the point, topmost
// first; `parent` itself when no child qualifies; null outside it.
HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
// The deepest visible and enabled window under a screen point.
HWND WINAPI WindowFromPoint(POINT point);

HMENU WINAPI GetMenu(HWND window);
// The menu bar of a top-level window counts in its non-client area.
BOOL WINAPI SetMenu(HWND window, HMENU menu);

// Shapes and opacity of top-level windows, applied to the display's window
// where the display supports them. The window owns the region from then on
// (null removes the shape). SetLayeredWindowAttributes needs
// WS_EX_LAYERED.
#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u
int WINAPI SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's shape into `region`; RGN_ERROR without one.
int WINAPI GetWindowRgn(HWND window, HRGN region);
BOOL WINAPI SetLayeredWindowAttributes(HWND window, DWORD colourKey, BYTE alpha, DWORD flags);
BOOL WINAPI GetLayeredWindowAttributes(HWND window, DWORD* colourKey, BYTE* alpha, DWORD* flags);

// The foreground window is the active top-level window of the program.
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI GetForegroundWindow();
HWND WINAPI GetActiveWindow();
