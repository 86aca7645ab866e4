// comctl32: the trackbar ("msctls_trackbar32"), drawn by the layer.
//
// A thumb on a channel over a range of whole positions (0 to 100 at first).
// The thumb follows TBM_SETPOS and the user: dragging it, a click beside it
// (a page of a fifth of the range), the arrow, page, Home and End keys.
// Every move by the user is told to the parent as WM_HSCROLL (WM_VSCROLL
// with TBS_VERT): a TB_* code in the low word of wParam, the position in
// the high word for TB_THUMBTRACK and TB_THUMBPOSITION, the trackbar in
// lParam; TB_ENDTRACK follows when the button or key is released. Before
// painting, the trackbar asks its parent for a background brush with
// WM_CTLCOLORSTATIC.
//
// Tick marks: none with TBS_NOTICKS or for a frequency of 0 or less; with
// TBS_AUTOTICKS one every TBM_SETTICFREQ positions from the minimum, and
// one at the maximum; without it only the two ends. Marks that would meet
// on one pixel are drawn once.
#pragma once
// Included by winapi/comctl32.h.

#define TRACKBAR_CLASSW u"msctls_trackbar32"

#define TBS_AUTOTICKS 0x0001u
#define TBS_VERT 0x0002u
#define TBS_NOTICKS 0x0010u

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
// wParam TRUE redraws; lParam the position, held within the range.
#define TBM_SETPOS (WM_USER + 5)
// wParam TRUE redraws; lParam the new end. The position is held within.
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
// The number of tick marks drawn.
#define TBM_GETNUMTICS (WM_USER + 16)
// wParam the frequency in positions.
#define TBM_SETTICFREQ (WM_USER + 20)
// lParam a RECT that receives the thumb's (the channel's) rectangle in
// client coordinates.
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8
