// gdi32: pixels, lines, shapes and bitmap transfers.
#pragma once

// Included by winapi/gdi32.h.

#define SRCCOPY 0x00CC0020u

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

// Answers the colour set, CLR_INVALID outside the clip region.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
// From the current position up to the point, without it, with the pen;
// the point becomes the current position.
BOOL WINAPI LineTo(HDC dc, int x, int y);
// Outlined with the pen and filled with the brush; the right and bottom
// edges (one pixel inside the coordinates given) belong to the shape.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
// The rectangle without its right and bottom edges; FrameRect its one-pixel
// outline. The brush is not selected.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

// SRCCOPY only. The source is a memory DC or a paint DC (what the window
// shows there).
BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD operation);
// 32-bit rows of a BI_RGB bitmap; the rows from `startScan` on, `lines` of
// them, are the ones `bits` holds. Answers the rows written.
int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                             UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Equal sizes only. With AC_SRC_ALPHA the source is premultiplied
// (B, G, R scaled by A); the constant alpha multiplies every pixel.
BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
// Drawing is done when a function returns; nothing is pending.
BOOL WINAPI GdiFlush();
