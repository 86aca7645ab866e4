// gdi32: device contexts, GDI objects, drawing and regions.
//
// Regions, pens, brushes, bitmaps and memory device contexts are objects of
// the layer's own tables and need no display; every kind shares one handle
// range, so a handle of one kind never names another. The DC of a window
// exists while the window is painted (BeginPaint). Drawing follows Win32's
// pixel rules, without anti-aliasing: a rectangle covers its left and top
// edges but not its right and bottom ones, LineTo leaves out its end point.
// Bitmaps are 32 bits per pixel, rows top-down, bytes B, G, R, A; drawing
// with GDI writes B, G and R and leaves A undefined.
#pragma once

#include "winapi/base.h"

struct HDC__;
using HDC = HDC__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Colours are 0x00BBGGRR.
using COLORREF = DWORD;
#define RGB(r, g, b)                                                                                                \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8)                   \
                           | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(colour) (static_cast<BYTE>((colour)&0xFFu))
#define GetGValue(colour) (static_cast<BYTE>(((colour) >> 8) & 0xFFu))
#define GetBValue(colour) (static_cast<BYTE>(((colour) >> 16) & 0xFFu))

// The results of region functions.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// An empty rectangle (right <= left or bottom <= top) makes an empty region.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
// `destination` takes the result; it may be one of the sources. RGN_COPY
// uses `source1` alone. Answers the kind of the result, RGN_ERROR for a handle
// that names no region.
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int WINAPI GetRgnBox(HRGN region, LPRECT rect);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
BOOL WINAPI EqualRgn(HRGN region1, HRGN region2);
int WINAPI OffsetRgn(HRGN region, int x, int y);
// A region a window owns (SetWindowRgn) and an object selected into a DC are
// refused; stock objects are left alone (TRUE).
BOOL WINAPI DeleteObject(HGDIOBJ object);

// The objects first: the others name their types.
#include "winapi/gdi32/objects.h"

#include "winapi/gdi32/dc.h"
#include "winapi/gdi32/drawing.h"
#include "winapi/gdi32/fonts.h"
