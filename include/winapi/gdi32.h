// gdi32: device-context handles and regions.
//
// Regions are objects of the layer's own table, made of rectangles, and
// need no display. A device context exists only while a window is painted
// (BeginPaint); drawing on it comes later.
#pragma once

#include "winapi/base.h"

struct HDC__;
using HDC = HDC__*;
struct HRGN__;
using HRGN = HRGN__*;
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
#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(colour) (static_cast<BYTE>((colour) & 0xFFu))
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
// Regions only, so far; a region a window owns (SetWindowRgn) is refused.
BOOL WINAPI DeleteObject(HGDIOBJ object);
