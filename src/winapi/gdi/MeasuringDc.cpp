// GetDC and ReleaseDC: DCs for measuring, since nothing draws outside
// WM_PAINT.
#include "winapi/gdi/GdiObjects.h"

#include "winapi/kernel32.h"
#include "winapi/user32.h"

using namespace winapi;

HDC WINAPI GetDC(HWND window)
{
    // A null window is accepted; only a non-null handle must name a window.
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // `paintCairo` stays null, so this counts as a memory DC, and `addContext` gives it the 1 × 1
    // bitmap.
    DeviceContext context;
    context.measuring = true;
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return table.addContext(std::move(context));
}

HDC WINAPI GetWindowDC(HWND window)
{
    return GetDC(window);
}

int WINAPI ReleaseDC(HWND, HDC dc)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const DeviceContext* context = table.findContext(dc);
    // Only DCs from GetDC are dropped here; a paint DC is left alone and 0 returned.
    if (!context || !context->measuring)
        return 0;
    table.removeContext(dc);
    return 1;
}
