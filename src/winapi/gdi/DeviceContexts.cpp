// Memory DCs, object selection, colours and modes, the window origin and
// the clip region.
#include "winapi/gdi/GdiObjects.h"

#include "winapi/gdi/Regions.h"
#include "winapi/kernel32.h"

#include <utility>

namespace winapi {

namespace {

// Zero rectangles must be caught first, or the size test would report them as COMPLEXREGION.
int kindOf(const Region& region)
{
    if (region.empty())
        return NULLREGION;
    return region.rectangles().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Swaps a pen or brush into the slot, keeping the selection counts.
template <typename Handle>
HGDIOBJ swapSelected(GdiTable& table, Handle& slot, HGDIOBJ object)
{
    // Selecting the object that is already in the slot takes one off its count and puts one back,
    // so the count ends unchanged.
    Handle previous = slot;
    if (GdiObject* old = table.findObject(previous))
        --old->selections;
    // The lookup is not checked here: the caller must have found the object already, under the
    // same lock.
    ++table.findObject(object)->selections;
    slot = static_cast<Handle>(object);
    return previous;
}

// Bitmaps are tracked by selectedInto instead of a count, because one that is not stock may be in
// only one DC at a time. Selecting it again into the same DC is allowed; paint DCs take no bitmap
// at all.
HGDIOBJ selectBitmap(GdiTable& table, HDC dc, DeviceContext& context, HGDIOBJ object, Bitmap& bitmap)
{
    const bool stock = table.findObject(object)->stock;
    if (!context.memory() || (!stock && bitmap.selectedInto && bitmap.selectedInto != dc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP previous = context.bitmap;
    // The old bitmap is let go before the new one is claimed. If both are the same bitmap, the
    // reverse order would leave it marked free while still selected.
    if (Bitmap* old = table.find<Bitmap>(previous); old && !table.findObject(previous)->stock)
        old->selectedInto = nullptr;
    if (!stock)
        bitmap.selectedInto = dc;
    context.bitmap = static_cast<HBITMAP>(object);
    return previous;
}

}

}

using namespace winapi;

// The DC passed in is ignored: the new one starts with the stock objects that addContext selects.
HDC WINAPI CreateCompatibleDC(HDC)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return table.addContext(DeviceContext{});
}

BOOL WINAPI DeleteDC(HDC dc)
{
    return withContext(dc, FALSE, [&](GdiTable& table, DeviceContext& context) {
        // Paint DCs are refused here and end through deletePaintDc instead.
        if (!context.memory() || context.measuring) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // This erases the entry that context refers to, so context must not be used afterwards.
        table.removeContext(dc);
        return TRUE;
    });
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    // Regions are not among the table's objects, so they are tried first; the lookup below would
    // reject them as invalid handles.
    Region region;
    if (copyRegion(static_cast<HRGN>(object), region)) {
        const int kind = SelectClipRgn(dc, static_cast<HRGN>(object));
        // For a region the result is the kind of the resulting drawable area, cast to a handle,
        // and not the previously selected object.
        return kind == RGN_ERROR ? nullptr : reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(kind));
    }
    return withContext(dc, HGDIOBJ{}, [&](GdiTable& table, DeviceContext& context) -> HGDIOBJ {
        GdiObject* found = table.findObject(object);
        if (!found) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (std::holds_alternative<Pen>(found->value))
            return swapSelected(table, context.pen, object);
        if (std::holds_alternative<Brush>(found->value))
            return swapSelected(table, context.brush, object);
        if (std::holds_alternative<Font>(found->value))
            return swapSelected(table, context.font, object);
        // A bitmap is the one kind left. std::get throws on any other, so a new kind of object
        // needs its own test above.
        return selectBitmap(table, dc, context, object, std::get<Bitmap>(found->value));
    });
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type)
{
    return withContext(dc, HGDIOBJ{}, [&](GdiTable&, DeviceContext& context) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN:
            return context.pen;
        case OBJ_BRUSH:
            return context.brush;
        case OBJ_FONT:
            return context.font;
        case OBJ_BITMAP:
            // A paint DC has no bitmap, so the result is null without an error being set.
            return context.memory() ? context.bitmap : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour)
{
    return withContext(dc, COLORREF{CLR_INVALID}, [&](GdiTable&, DeviceContext& context) {
        // The mask drops the top byte, so a colour stored here can never equal CLR_INVALID, the
        // failure result: 0xFF123456 is kept as 0x123456.
        return std::exchange(context.textColour, colour & 0xFFFFFFu);
    });
}

COLORREF WINAPI GetTextColor(HDC dc)
{
    return withContext(dc, COLORREF{CLR_INVALID},
                       [&](GdiTable&, DeviceContext& context) { return context.textColour; });
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withContext(dc, 0,
                       [&](GdiTable&, DeviceContext& context) { return std::exchange(context.backMode, mode); });
}

int WINAPI GetBkMode(HDC dc)
{
    return withContext(dc, 0, [&](GdiTable&, DeviceContext& context) { return context.backMode; });
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour)
{
    return withContext(dc, COLORREF{CLR_INVALID}, [&](GdiTable&, DeviceContext& context) {
        return std::exchange(context.backColour, colour & 0xFFFFFFu);
    });
}

int WINAPI SetMapMode(HDC dc, int mode)
{
    // With MM_TEXT as the one mode accepted, there is nothing to store and the previous mode is
    // known. The DC is still looked up, so that a bad handle gives 0.
    if (mode != MM_TEXT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withContext(dc, 0, [&](GdiTable&, DeviceContext&) { return MM_TEXT; });
}

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withContext(dc, FALSE, [&](GdiTable&, DeviceContext& context) {
        // The old origin is handed out before it is overwritten.
        if (previous)
            *previous = context.origin;
        context.origin = POINT{x, y};
        return TRUE;
    });
}

BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin)
{
    return withContext(dc, FALSE, [&](GdiTable&, DeviceContext& context) {
        if (origin)
            *origin = context.origin;
        return TRUE;
    });
}

BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return withContext(dc, FALSE, [&](GdiTable&, DeviceContext& context) {
        if (previous)
            *previous = context.origin;
        context.origin.x += dx;
        context.origin.y += dy;
        return TRUE;
    });
}

int WINAPI GetClipBox(HDC dc, LPRECT rect)
{
    return withContext(dc, RGN_ERROR, [&](GdiTable& table, DeviceContext& context) {
        const Region drawable = drawableRegion(table, context);
        if (rect) {
            *rect = drawable.extents();
            // The drawable area is in device coordinates and the caller wants logical ones: with
            // origin (10, 20), an area of 100 by 50 is reported as (10, 20) to (110, 70). An empty
            // area is left unshifted.
            if (!drawable.empty())
                *rect = offsetRect(*rect, context.origin.x, context.origin.y);
        }
        return kindOf(drawable);
    });
}

int WINAPI GetClipRgn(HDC dc, HRGN region)
{
    // The clip is copied out first, and the caller's region is replaced only after withContext has
    // returned. The result is 1 for a copied clip, 0 for a DC without one, and -1 for a bad DC or
    // region.
    std::optional<Region> clip;
    const bool found = withContext(dc, false, [&](GdiTable&, DeviceContext& context) {
        clip = context.clip;
        return true;
    });
    if (!found)
        return -1;
    if (!clip)
        return 0;
    return replaceRegion(region, *clip) ? 1 : -1;
}

int WINAPI GetMetaRgn(HDC, HRGN)
{
    return 0;
}

int WINAPI SelectClipRgn(HDC dc, HRGN region)
{
    // An unset optional removes the clip, which is not the same as an empty region: that one stops
    // all drawing. The DC keeps its own copy, taken as device coordinates without applying the
    // origin.
    std::optional<Region> clip;
    if (region) {
        clip.emplace();
        if (!copyRegion(region, *clip)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return RGN_ERROR;
        }
    }
    return withContext(dc, RGN_ERROR, [&](GdiTable& table, DeviceContext& context) {
        context.clip = std::move(clip);
        // The kind returned is that of the whole drawable area, so a simple clip that misses the
        // surface gives NULLREGION.
        return kindOf(drawableRegion(table, context));
    });
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return withContext(dc, RGN_ERROR, [&](GdiTable& table, DeviceContext& context) {
        // The rectangle comes in logical coordinates but the clip is kept in device ones: with
        // origin x 10, 10 to 30 becomes 0 to 20. Moving the origin later therefore leaves the clip
        // where it is.
        Region rect(offsetRect(RECT{left, top, right, bottom}, -context.origin.x, -context.origin.y));
        if (context.clip)
            context.clip->intersect(rect);
        else
            context.clip = std::move(rect);
        return kindOf(drawableRegion(table, context));
    });
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withContext(dc, FALSE, [&](GdiTable&, DeviceContext& context) {
        if (previous)
            *previous = context.position;
        // The point is kept as given, without applying the window origin.
        context.position = POINT{x, y};
        return TRUE;
    });
}
