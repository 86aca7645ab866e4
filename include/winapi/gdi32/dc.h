// gdi32: device contexts, the objects selected into them, their window
// origin and their clipping.
#pragma once

// Included by winapi/gdi32.h.

#define TRANSPARENT 1
#define OPAQUE 2
#define MM_TEXT 1

#define CLR_INVALID 0xFFFFFFFFu

// A memory DC, with a 1 × 1 bitmap selected until the code selects its
// own. `dc` is ignored: every memory DC is 32 bits per pixel.
HDC WINAPI CreateCompatibleDC(HDC dc);
// Memory DCs only; the objects selected into it are not deleted.
BOOL WINAPI DeleteDC(HDC dc);
// Selects a pen, brush, font or bitmap and answers the object it replaces;
// a region becomes the clip region (SelectClipRgn) and the region kind is
// answered. Null for a handle that names no object, for a bitmap already
// selected into another DC and for a bitmap on a DC that is no memory DC.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC dc);
// OPAQUE fills behind text with the background colour; TRANSPARENT does not.
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
// MM_TEXT only, the one mapping there is.
int WINAPI SetMapMode(HDC dc, int mode);

// Logical coordinates are device coordinates plus the window origin.
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin);
BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);

// The bounds of what can be drawn, in logical coordinates: the clip region
// within the DC's own area (the bitmap, or the part of a window painted).
int WINAPI GetClipBox(HDC dc, LPRECT rect);
// Copies the clip region (device coordinates) into `region`; 0 when the DC
// has none, 1 when it has, -1 on error.
int WINAPI GetClipRgn(HDC dc, HRGN region);
// There are no meta regions: always 0.
int WINAPI GetMetaRgn(HDC dc, HRGN region);
// A copy of the region (device coordinates) becomes the clip region; null
// removes it.
int WINAPI SelectClipRgn(HDC dc, HRGN region);
// Narrows the clip region to the rectangle (logical coordinates).
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// The current position for LineTo.
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
