// user32: update regions and WM_PAINT.
//
// Each window keeps an update region in client coordinates. While a shown
// window has one, GetMessageW and PeekMessageW answer WM_PAINT for it after
// the posted and input messages and before timers; dispatching it paints
// the window in the display's draw of its top-level window: WM_ERASEBKGND
// (from BeginPaint, when erasing was asked) and WM_PAINT are sent there,
// and BeginPaint's device context draws into that frame, clipped to the
// part of the update region that the window shows (children and siblings
// above it are clipped out). The display's own redraws (a window uncovered
// or resized) reach the window as WM_PAINT the same way. Nothing draws
// outside WM_PAINT.
#pragma once

// Included by winapi/user32.h.

#define WM_PAINT 0x000Fu
#define WM_ERASEBKGND 0x0014u

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// A null rectangle is the whole client area.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
// The bounding rectangle of the update region (may be null); answers
// whether there is one. With `erase`, WM_ERASEBKGND is sent first.
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// The rectangle, else the region, else the whole client area. With
// RDW_ALLCHILDREN the children take their part; RDW_UPDATENOW paints
// before it returns (the window and, with RDW_ALLCHILDREN, its children).
BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Paints the window now when it has an update region and shows.
BOOL WINAPI UpdateWindow(HWND window);

// Validates the update region; a null device context when the window does
// not show (nothing can be drawn then).
HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);

// A DC for measuring text (nothing drawn on it shows), for the screen (null)
// or a window; give it back with ReleaseDC.
HDC WINAPI GetDC(HWND window);
HDC WINAPI GetWindowDC(HWND window);
// 1 when the DC came from GetDC or GetWindowDC, else 0.
int WINAPI ReleaseDC(HWND window, HDC dc);
