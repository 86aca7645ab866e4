// Window shapes (SetWindowRgn) and layered opacity.
#include "winapi/gdi/Regions.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"

using namespace winapi;

int WINAPI SetWindowRgn(HWND handle, HRGN regionHandle, BOOL redraw)
{
    // Stays null when no region is given, and storing that null below removes the window's shape.
    std::unique_ptr<Region> shape;
    if (regionHandle) {
        shape = std::make_unique<Region>();
        if (!takeRegion(regionHandle, *shape)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    {
        LockedWindow window(handle);
        if (!window)
            return 0;
        // The window becomes the sole owner of the new shape, and the previous one is freed by the
        // assignment. The block then ends so that the display is told without the lock held.
        window->shape = std::move(shape);
    }
    display::shapeChanged(handle);
    if (redraw)
        InvalidateRect(handle, nullptr, TRUE);
    return 1;
}

int WINAPI GetWindowRgn(HWND handle, HRGN regionHandle)
{
    Region shape;
    {
        LockedWindow window(handle);
        if (!window || !window->shape)
            return RGN_ERROR;
        // Copied under the lock, so the region handle can be filled after the lock is released.
        shape = *window->shape;
    }
    if (!replaceRegion(regionHandle, shape))
        return RGN_ERROR;
    if (shape.empty())
        return NULLREGION;
    // One rectangle is a simple region and two or more are complex; the empty shape was answered
    // above.
    return shape.rectangles().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL WINAPI SetLayeredWindowAttributes(HWND handle, DWORD colourKey, BYTE alpha, DWORD flags)
{
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        // Only a top-level window that already has WS_EX_LAYERED can take these values; a child
        // fails even with the style.
        if (!(window->exStyle & WS_EX_LAYERED) || window->parent) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        window->colourKey = colourKey;
        window->alpha = alpha;
        window->layeredFlags = flags;
    }
    display::opacityChanged(handle);
    return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND handle, DWORD* colourKey, BYTE* alpha, DWORD* flags)
{
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    if (!(window->exStyle & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Each output pointer may be null if the caller does not want that value. Before any set call
    // the window's defaults are returned: key 0, alpha 255 and flags 0.
    if (colourKey)
        *colourKey = window->colourKey;
    if (alpha)
        *alpha = window->alpha;
    if (flags)
        *flags = window->layeredFlags;
    return TRUE;
}
