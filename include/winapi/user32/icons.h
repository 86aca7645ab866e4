// user32: the bitmaps of an icon and drawing an icon on a device context.
//
// An icon is drawn from the image it keeps (a PNG stream, or a DIB of 32,
// 24 or 1 bits per pixel with its AND mask), scaled to the icon's size.
#pragma once

// Included by winapi/user32.h.

#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
#define DI_NORMAL 0x0003u
#define DI_DEFAULTSIZE 0x0008u

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

// New bitmaps that the caller deletes. A colour icon gets a colour bitmap
// of its size (B, G, R premultiplied by A, and A) and a mask of the same size; a
// monochrome icon (a 1-bit image) no colour bitmap and a mask twice as high:
// the AND image above the XOR image. Mask pixels are white for 1, black for
// 0. ERROR_INVALID_ICON_HANDLE for a handle that names no icon,
// ERROR_INVALID_DATA for an image that cannot be decoded.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info);

// DI_NORMAL only: the icon's colours blended by their alpha (a 1-bit image:
// painted where the AND mask is 0, the screen inverted where both bits are
// 1). A width or height of 0 takes the icon's size, with DI_DEFAULTSIZE the
// system's icon size. The step and the flicker-free brush are not used.
BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                       UINT flags);
