// gdi32: pens, brushes, bitmaps, stock objects and region data.
#pragma once

// Included by winapi/gdi32.h.

#define PS_SOLID 0
#define PS_NULL 5

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define DEFAULT_GUI_FONT 17

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Negative for rows from the top down.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
#define BS_SOLID 0u
#define BS_NULL 1u

// Region data for ExtCreateRegion: the header, then nCount RECTs.
#define RDH_RECTANGLES 1u
struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
struct XFORM;

// PS_SOLID or PS_NULL; width 0 draws one pixel wide.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
HGDIOBJ WINAPI GetStockObject(int index);
// Only 32-bit, uncompressed (BI_RGB) bitmaps of 1 to 32767 pixels a side
// (else ERROR_INVALID_PARAMETER); the bits (rows of width × 4 bytes,
// top-down for a negative biHeight, else bottom-up) stay where `bits`
// points until the bitmap is deleted; `dc`, `section`, `offset` ignored.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);
// A 32-bit bitmap, black; sizes as for CreateDIBSection.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// BITMAP for a bitmap (bmBits set for a DIB section), LOGPEN, LOGBRUSH, and
// LOGFONTW for a font (objects are null: the size it takes). Answers the
// bytes written, 0 for a handle that names no object or a buffer too small.
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
// OBJ_x of the handle, 0 when it names nothing.
DWORD WINAPI GetObjectType(HGDIOBJ object);

// RDH_RECTANGLES data only; `transform` must be null. The size counts the
// header and the rectangles.
HRGN WINAPI ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);
