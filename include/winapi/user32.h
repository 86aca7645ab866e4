// user32: window classes, windows, the thread's message queue and timers.
//
// Every thread gets its own queue the first time it needs one. A window
// belongs to the thread that created it: its procedure runs only on that
// thread (DispatchMessageW and the messages of creation and destruction),
// while any thread may post to it. Placement, painting, input and scroll
// bars are in the headers of winapi/user32/, included at the end.
#pragma once

#include "winapi/base.h"
#include "winapi/gdi32.h"
#include "winapi/kernel32.h"

struct HWND__;
using HWND = HWND__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;

using ATOM = WORD;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// The lParam of WM_CREATE and WM_NCCREATE.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};

#define MAKEINTATOM(atom) (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(static_cast<WORD>(atom))))

#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<intptr_t>(-3)))

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_COPYDATA 0x004Au
#define WM_NCCREATE 0x0081u
#define WM_NCDESTROY 0x0082u
#define WM_TIMER 0x0113u
#define WM_DEVICECHANGE 0x0219u
#define WM_USER 0x0400u
#define WM_APP 0x8000u

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_TILED WS_OVERLAPPED

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CLASS_HAS_WINDOWS 1412u
#define ERROR_INVALID_INDEX 1413u
#define ERROR_INVALID_THREAD_ID 1444u

// Class names compare case-insensitively (ASCII letters). A second class of
// the same name fails with ERROR_CLASS_ALREADY_EXISTS. The instance handle
// is kept but does not separate classes; extra bytes are not supported. The
// class style (CS_DBLCLKS), cursor and background brush (a system colour
// index plus one) are used.
ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass);
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while a window of the class exists.
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// The parent HWND_MESSAGE makes a message-only window, which never shows;
// a parent without WS_CHILD becomes the owner. The procedure sees
// WM_NCCREATE (FALSE fails the creation), WM_CREATE (-1 destroys the window
// again and fails it), then WM_SIZE and WM_MOVE, and with WS_VISIBLE the
// messages of ShowWindow. CW_USEDEFAULT places a top-level window at
// (0, 0) and sizes it 640 by 480. A child's menu argument is its id.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only on the window's own thread. A visible window is hidden first; the
// owned windows are destroyed; the procedure sees WM_DESTROY, the children
// are destroyed, then it sees WM_NCDESTROY, and only then is the window
// taken off the display. Its timers and the messages posted to it are
// dropped.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
// Sends WM_SETTEXT.
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);

// WM_NCCREATE keeps the title and answers TRUE; WM_CLOSE destroys the
// window; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH serve the title;
// WM_ERASEBKGND fills with the class brush; WM_PAINT validates;
// WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE; WM_SETCURSOR, WM_SETICON,
// WM_GETICON and WM_ACTIVATE as documented; WM_MOUSEWHEEL goes to the
// parent; Alt+F4 (WM_SYSKEYDOWN) closes the top-level window; F10
// (WM_SYSKEYDOWN) and Alt with a character (WM_SYSCHAR) send the top-level
// window SC_KEYMENU, which opens its menu bar's first menu, or the menu
// whose mnemonic is the character (lParam; WM_MENUCHAR when none has it).
// All else 0.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pointer-sized; there is no 32-bit form, which would cut procedures and
// handles. GWLP_WNDPROC, GWLP_USERDATA, GWLP_ID, GWL_STYLE and GWL_EXSTYLE
// can be set; GWLP_HINSTANCE and GWLP_HWNDPARENT (the parent or owner) only
// read. A new style is kept as given (WS_VISIBLE and WS_DISABLED are
// changed through ShowWindow and EnableWindow); a change of the frame
// shows after SetWindowPos with SWP_FRAMECHANGED. Both answer the previous
// value (0 with the last error set on failure; the last error is left
// alone on success).
LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR newValue);
LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index);

// The filter window is null for every message of the thread, or a window
// of the thread; (HWND)-1 takes only thread messages. The range 0, 0 is
// every message; WM_QUIT passes any window filter. Order: posted messages,
// WM_QUIT, ready wait sources, due timers. GetMessageW answers 0 for
// WM_QUIT, -1 for a bad filter window.
BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
// Posts WM_CHAR (WM_SYSCHAR) for a WM_KEYDOWN (WM_SYSKEYDOWN) that makes a
// character; answers whether it did.
BOOL WINAPI TranslateMessage(const MSG* message);
// Calls the window's procedure (or the timer procedure of a WM_TIMER) and
// answers its result; 0 for a message without a live window. WM_PAINT
// paints the window (see winapi/user32/painting.h).
LRESULT WINAPI DispatchMessageW(const MSG* message);

// Any thread; wakes the queue's thread. A null window posts to the calling
// thread's queue.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// ERROR_INVALID_THREAD_ID when the thread has no queue yet.
BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);

// Timers belong to the window's queue and are due on CLOCK_MONOTONIC. A due
// timer yields one WM_TIMER (wParam the id, lParam the timer procedure)
// however late it is; taking it re-arms the timer one interval (at least
// 1 ms) later. Setting an existing id replaces it. Without a window the
// timer belongs to the calling thread and gets a new id.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR idEvent, UINT elapse, TIMERPROC timerFunction);
BOOL WINAPI KillTimer(HWND window, UINT_PTR idEvent);

// Keyboard state. Each thread has its own key table, which follows the
// input messages as they are retrieved (and winapi::setKeyDown); without a
// display no key is ever down. Codes outside 0 to 255 are never down.
using SHORT = int16_t;

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_APPS 0x5D
#define VK_SLEEP 0x5F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_BROWSER_BACK 0xA6
#define VK_BROWSER_FORWARD 0xA7
#define VK_BROWSER_REFRESH 0xA8
#define VK_BROWSER_STOP 0xA9
#define VK_BROWSER_SEARCH 0xAA
#define VK_BROWSER_FAVORITES 0xAB
#define VK_BROWSER_HOME 0xAC
#define VK_VOLUME_MUTE 0xAD
#define VK_VOLUME_DOWN 0xAE
#define VK_VOLUME_UP 0xAF
#define VK_MEDIA_NEXT_TRACK 0xB0
#define VK_MEDIA_PREV_TRACK 0xB1
#define VK_MEDIA_STOP 0xB2
#define VK_MEDIA_PLAY_PAUSE 0xB3
#define VK_LAUNCH_MAIL 0xB4
#define VK_LAUNCH_MEDIA_SELECT 0xB5
#define VK_LAUNCH_APP1 0xB6
#define VK_LAUNCH_APP2 0xB7

// The high bit (a negative result) is set while the key is down; the low
// bit of GetKeyState flips each time the key goes down.
SHORT WINAPI GetKeyState(int virtualKey);
SHORT WINAPI GetAsyncKeyState(int virtualKey);

// ---- Clipboard formats ----

#define CF_TEXT 1u
#define CF_UNICODETEXT 13u
#define CF_HDROP 15u

// Registered formats are numbered from 0xC000 on. Names compare ignoring the
// case of ASCII letters and keep their first spelling; registering a name
// again gives the same number. Names have no length limit. An empty name
// fails with ERROR_INVALID_PARAMETER, a full table with
// ERROR_NOT_ENOUGH_MEMORY.
UINT WINAPI RegisterClipboardFormatW(LPCWSTR formatName);
// Copies the registered name, cut to `maxCount` - 1 characters and
// terminated, and answers the characters copied. Standard and unknown
// formats have no name: 0 with ERROR_INVALID_PARAMETER.
int WINAPI GetClipboardFormatNameW(UINT format, LPWSTR formatName, int maxCount);

// ---- Icons, menus and module resources ----
//
// Icons and menus are objects of the layer's own table: a handle is a
// pointer-sized number (above 2^32) that names a live object or nothing.
// Modules hold no resource section; code registers its icons and menus with
// winapi::registerIconResource and winapi::registerMenuResource.

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(name) ((reinterpret_cast<ULONG_PTR>(name) >> 16) == 0)

#define IMAGE_BITMAP 0u
#define IMAGE_ICON 1u
#define IMAGE_CURSOR 2u

#define LR_DEFAULTCOLOR 0x00000000u
#define LR_LOADFROMFILE 0x00000010u
#define LR_DEFAULTSIZE 0x00000040u
#define LR_SHARED 0x00008000u

#define ERROR_INVALID_MENU_HANDLE 1401u
#define ERROR_INVALID_ICON_HANDLE 1414u

// Only IMAGE_ICON (ERROR_NOT_SUPPORTED otherwise). From an icon file with
// LR_LOADFROMFILE (the module is ignored), else from the module's icon group
// resource (ERROR_RESOURCE_NAME_NOT_FOUND when it has none). The icon has the
// asked size, or 32 by 32 with LR_DEFAULTSIZE, or that of the file's first
// image; it is drawn from the file's best image for that size. Shared icons
// (LR_SHARED) are made once per source, name and size and live until the
// process ends. A file that is no icon file fails with ERROR_INVALID_DATA.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT loadFlags);
// LoadImageW with LR_DEFAULTSIZE and LR_SHARED.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);
// TRUE for a shared icon, which stays; ERROR_INVALID_ICON_HANDLE for a
// handle that names no icon.
BOOL WINAPI DestroyIcon(HICON icon);
// Cursors are icons: the same as DestroyIcon.
BOOL WINAPI DestroyCursor(HCURSOR cursor);
// A new, unshared icon of the same image.
HICON WINAPI CopyIcon(HICON icon);

#define MF_STRING 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u

HMENU WINAPI CreateMenu();
HMENU WINAPI CreatePopupMenu();
// With MF_POPUP, `idNewItem` is the pop-up's HMENU, which then belongs to
// the menu (ERROR_INVALID_MENU_HANDLE when it is no menu).
BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
// Destroys the pop-up menus of its items too.
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
// -1 for a handle that names no menu.
int WINAPI GetMenuItemCount(HMENU menu);
// 0xFFFFFFFF for a pop-up item, a bad position or a bad menu.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
// The item's text into `text` (cut to `maxCount` - 1 characters and
// terminated); answers its length, 0 when there is no such item. With a
// null buffer the full length.
int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags);
// A new menu bar made from the module's menu resource.
HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name);

// ---- Device changes (WM_DEVICECHANGE) ----
// A thread's top-level windows hear of volumes that are mounted or
// unmounted while the thread waits for messages; lParam points at a
// DEV_BROADCAST_VOLUME that lives for the call.

#define DBT_DEVICEARRIVAL 0x8000u
#define DBT_DEVICEQUERYREMOVE 0x8001u
#define DBT_DEVICEREMOVECOMPLETE 0x8004u
#define DBT_DEVTYP_VOLUME 0x00000002u

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

// The drive letters are always 0: there are none on this platform.
struct DEV_BROADCAST_VOLUME {
    DWORD dbcv_size;
    DWORD dbcv_devicetype;
    DWORD dbcv_reserved;
    DWORD dbcv_unitmask;
    WORD dbcv_flags;
};

#include "winapi/user32/buttons.h"
#include "winapi/user32/comboboxes.h"
#include "winapi/user32/controls.h"
#include "winapi/user32/drawtext.h"
#include "winapi/user32/edits.h"
#include "winapi/user32/icons.h"
#include "winapi/user32/input.h"
#include "winapi/user32/menus.h"
#include "winapi/user32/messageboxes.h"
#include "winapi/user32/metrics.h"
#include "winapi/user32/painting.h"
#include "winapi/user32/scrolling.h"
#include "winapi/user32/statics.h"
#include "winapi/user32/windowing.h"
