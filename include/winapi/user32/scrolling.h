// user32: the scroll bars of a window (WS_HSCROLL, WS_VSCROLL).
//
// The bars are drawn in the window's non-client area. A click on an arrow
// or in the track sends WM_HSCROLL or WM_VSCROLL with SB_LINE* or SB_PAGE*;
// dragging the thumb sends SB_THUMBTRACK with the position under the
// cursor in nTrackPos (GetScrollInfo with SIF_TRACKPOS), and at the release
// SB_THUMBPOSITION and SB_ENDSCROLL. The bar's position changes only when
// the program sets it. Showing or hiding a bar changes the client area and
// sends WM_SIZE.
#pragma once

// Included by winapi/user32.h.

#define WM_HSCROLL 0x0114u
#define WM_VSCROLL 0x0115u

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL 0x0017u

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// SB_HORZ and SB_VERT only (SB_CTL: ERROR_NOT_SUPPORTED). The page is cut
// to the range and the position to [nMin, nMax - page + 1]. Answers the
// position.
int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Answers the previous position.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int WINAPI GetScrollPos(HWND window, int bar);
BOOL WINAPI ShowScrollBar(HWND window, int bar, BOOL show);
