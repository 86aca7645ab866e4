// The table of pens, brushes, bitmaps and device contexts behind gdi32.
//
// One lock guards every object and DC; the drawing functions hold it while
// they draw (drawing runs on the GUI thread, the lock only keeps the table
// sound). Regions keep their own table (windowing/Regions.h).
#pragma once

#include "winapi/gdi/Region.h"
#include "winapi/gdi32.h"
#include "winapi/kernel32.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

struct _cairo;

namespace winapi {

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct Brush {
    bool null = false;
    COLORREF colour = 0;
};

// 32 bits per pixel, rows top-down, bytes B, G, R, A; `stride` is width × 4.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> bits;
    bool dibSection = false;
    // The memory DC it is selected into, null when none.
    HDC selectedInto = nullptr;

    int stride() const { return width * 4; }
    uint8_t* row(int y) const { return bits.get() + static_cast<size_t>(y) * static_cast<size_t>(stride()); }
};

class FontFace;

struct Font {
    LOGFONTW description{};
    std::shared_ptr<FontFace> face;
};

struct GdiObject {
    std::variant<Pen, Brush, Bitmap, Font> value;
    bool stock = false;
    // How many DCs have it selected (pens, brushes and fonts).
    int selections = 0;
};

struct DeviceContext {
    // A memory DC draws into its bitmap; a paint DC into the cairo context
    // of a window's draw, over `paintArea` (device coordinates).
    bool memory() const { return paintCairo == nullptr; }
    // From GetDC: a memory DC given back with ReleaseDC.
    bool measuring = false;
    _cairo* paintCairo = nullptr;
    RECT paintArea{};
    Region painted;
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFFu;
    int backMode = OPAQUE;
    POINT origin{0, 0};
    POINT position{0, 0};
    // Device coordinates; none means the whole area.
    std::optional<Region> clip;
};

struct GdiTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, GdiObject> objects;
    std::unordered_map<uintptr_t, DeviceContext> contexts;

    GdiObject* findObject(const void* handle);
    DeviceContext* findContext(HDC dc);
    template <typename T>
    T* find(const void* handle)
    {
        GdiObject* object = findObject(handle);
        return object ? std::get_if<T>(&object->value) : nullptr;
    }
    // Null (ERROR_NO_SYSTEM_RESOURCES) when the handles are used up.
    void* add(GdiObject object);
    // With the stock pen, brush and font (and a memory DC's 1 × 1 bitmap).
    HDC addContext(DeviceContext context);
    // Drops the DC; the objects selected into it are free again.
    void removeContext(HDC dc);
    // The stock object of the index (made on first use), null for none.
    void* stockObject(int index);
};

// Lock `mutex` before any other use.
GdiTable& gdiTable();

// Runs `action` on the DC under the table's lock; `failure` (and
// ERROR_INVALID_HANDLE) for a handle that names no DC.
template <typename Result, typename Action>
Result withContext(HDC dc, Result failure, Action action)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    DeviceContext* context = table.findContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return action(table, *context);
}

// The area a DC draws on, in device coordinates: its bitmap, or the part of
// the window being painted.
RECT deviceArea(GdiTable& table, const DeviceContext& context);
// The device area within the clip region (and for a paint DC within the
// part being painted): the pixels drawing may touch.
Region drawableRegion(GdiTable& table, const DeviceContext& context);

// A paint DC over the cairo context of a window's draw; `area` is the
// client area in the context's coordinates, `painted` the part being
// painted (its clip region).
HDC createPaintDc(_cairo* cairo, const RECT& area, const Region& painted);
void deletePaintDc(HDC dc);

}
