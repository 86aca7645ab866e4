// Pens, brushes and bitmaps, their handles and their deletion.
#include "winapi/gdi/GdiObjects.h"

#include "winapi/gdi/FontFace.h"
#include "winapi/gdi/GdiHandles.h"
#include "winapi/gdi/Regions.h"
#include "winapi/kernel32.h"

#include <cairo.h>
#include <cstring>
#include <map>

namespace winapi {

namespace {

// The 1 × 1 bitmap of a new memory DC; any number of DCs may hold it.
constexpr int defaultBitmapIndex = 21;

// The second member marks each object as stock, which makes DeleteObject leave it alone. An index
// not listed gives nothing.
std::optional<GdiObject> makeStockObject(int index)
{
    const auto brush = [](COLORREF colour) { return GdiObject{Brush{false, colour}, true}; };
    const auto pen = [](int style, COLORREF colour) { return GdiObject{Pen{style, 1, colour}, true}; };
    switch (index) {
    case WHITE_BRUSH:
        return brush(0xFFFFFFu);
    case LTGRAY_BRUSH:
        return brush(0xC0C0C0u);
    case GRAY_BRUSH:
        return brush(0x808080u);
    case DKGRAY_BRUSH:
        return brush(0x404040u);
    case BLACK_BRUSH:
        return brush(0);
    case NULL_BRUSH:
        return GdiObject{Brush{true, 0}, true};
    case WHITE_PEN:
        return pen(PS_SOLID, 0xFFFFFFu);
    case BLACK_PEN:
        return pen(PS_SOLID, 0);
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        Font font;
        font.description.lfHeight = -12;
        font.description.lfWeight = FW_NORMAL;
        font.description.lfCharSet = DEFAULT_CHARSET;
        // The copy writes no terminator, so the rest of lfFaceName must already be zero.
        std::u16string_view(u"Sans").copy(font.description.lfFaceName, 4);
        font.face = std::make_shared<FontFace>(font.description);
        return GdiObject{std::move(font), true};
    }
    case defaultBitmapIndex: {
        Bitmap bitmap;
        bitmap.width = 1;
        bitmap.height = 1;
        // One pixel of four bytes, which make_unique sets to zero.
        bitmap.bits = std::make_unique<uint8_t[]>(4);
        return GdiObject{std::move(bitmap), true};
    }
    default:
        return std::nullopt;
    }
}

template <typename T>
int copyOut(const T& value, int size, LPVOID buffer)
{
    // A null buffer asks for the size needed. A buffer that is too small gets nothing at all, not
    // a cut-off structure.
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

// The widest and tallest image cairo draws on; a larger bitmap could not
// be drawn on.
constexpr int maxBitmapSide = 32767;

HBITMAP addBitmap(int width, int height, bool dibSection, void** bits)
{
    if (width <= 0 || height <= 0 || width > maxBitmapSide || height > maxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.dibSection = dibSection;
    // The factors are widened before multiplying: the largest bitmap takes 4294705156 bytes,
    // beyond the range of int. The trailing parentheses zero the pixels, and nothrow turns a
    // failed allocation into the null tested below.
    bitmap.bits.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * 4 * static_cast<size_t>(height)]());
    if (!bitmap.bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Taken before the bitmap is moved into the table. Moving the unique_ptr does not move the
    // pixels, so the address stays good for as long as the bitmap exists.
    uint8_t* start = bitmap.bits.get();
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    auto* handle = static_cast<HBITMAP>(table.add(GdiObject{std::move(bitmap)}));
    // The caller's pointer is set only when a handle exists; if add fails, the pixels are already
    // freed.
    if (handle && bits)
        *bits = start;
    return handle;
}

}

// The result points at the table's own entry, so it is good only while the lock is held and the
// object has not been erased.
GdiObject* GdiTable::findObject(const void* handle)
{
    const auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == objects.end() ? nullptr : &found->second;
}

DeviceContext* GdiTable::findContext(HDC dc)
{
    const auto found = contexts.find(reinterpret_cast<uintptr_t>(dc));
    return found == contexts.end() ? nullptr : &found->second;
}

// The caller must hold the table's lock. The object is taken by value, so when the handles run out
// it is destroyed here and the caller has nothing to clean up.
void* GdiTable::add(GdiObject object)
{
    const std::optional<uintptr_t> value = nextGdiHandle();
    if (!value) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    objects.emplace(*value, std::move(object));
    return reinterpret_cast<void*>(*value);
}

HDC GdiTable::addContext(DeviceContext context)
{
    const std::optional<uintptr_t> value = nextGdiHandle();
    if (!value) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    // Stock objects are made on first use, so these calls may add objects to the table and use up
    // handle values of their own.
    context.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    context.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    context.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
    // A paint DC keeps no bitmap, since it draws through the cairo context it was given.
    if (context.memory())
        context.bitmap = static_cast<HBITMAP>(stockObject(defaultBitmapIndex));
    // removeContext takes these counts back, and until then DeleteObject refuses an object that is
    // not stock. The bitmap is left out because it is tracked by selectedInto.
    for (const void* handle : {static_cast<const void*>(context.pen), static_cast<const void*>(context.brush),
                               static_cast<const void*>(context.font)})
        ++findObject(handle)->selections;
    contexts.emplace(*value, std::move(context));
    return reinterpret_cast<HDC>(*value);
}

// Undoes the selections of the DC, so that its pen, brush, font and bitmap can be deleted
// afterwards. An unknown DC is ignored.
void GdiTable::removeContext(HDC dc)
{
    const DeviceContext* context = findContext(dc);
    if (!context)
        return;
    for (const void* handle : {static_cast<const void*>(context->pen), static_cast<const void*>(context->brush),
                               static_cast<const void*>(context->font)}) {
        if (GdiObject* object = findObject(handle))
            --object->selections;
    }
    // The stock bitmap is shared by many DCs and never carries a selectedInto mark, so there is
    // none to clear.
    if (Bitmap* bitmap = find<Bitmap>(context->bitmap); bitmap && !findObject(context->bitmap)->stock)
        bitmap->selectedInto = nullptr;
    // This must come last, as context points into the entry being erased.
    contexts.erase(reinterpret_cast<uintptr_t>(dc));
}

void* GdiTable::stockObject(int index)
{
    // This map has no lock of its own and relies on the caller holding the table's. It makes the
    // same index return the same handle each time.
    static std::map<int, void*> handles;
    if (const auto found = handles.find(index); found != handles.end())
        return found->second;
    std::optional<GdiObject> object = makeStockObject(index);
    if (!object)
        return nullptr;
    void* handle = add(std::move(*object));
    // A failed add is not remembered, so a later call tries again.
    if (handle)
        handles.emplace(index, handle);
    return handle;
}

GdiTable& gdiTable()
{
    // The table is never destroyed, so code that runs while the process shuts down can still use
    // it.
    static auto* table = new GdiTable;
    return *table;
}

// The DC's whole surface in device coordinates, before any clipping. A memory DC whose bitmap is
// not found gets an empty area.
RECT deviceArea(GdiTable& table, const DeviceContext& context)
{
    if (!context.memory())
        return context.paintArea;
    const Bitmap* bitmap = table.find<Bitmap>(context.bitmap);
    return bitmap ? RECT{0, 0, bitmap->width, bitmap->height} : RECT{0, 0, 0, 0};
}

// Starts from the whole surface and only ever narrows it: a paint DC to the part being painted,
// then either kind to its clip if one is set. Canvas and the clip functions share this result, so
// what they report matches what is drawn.
Region drawableRegion(GdiTable& table, const DeviceContext& context)
{
    Region region(deviceArea(table, context));
    if (!context.memory())
        region.intersect(context.painted);
    if (context.clip)
        region.intersect(*context.clip);
    return region;
}

HDC createPaintDc(cairo_t* cairo, const RECT& area, const Region& painted)
{
    DeviceContext context;
    context.painted = painted;
    // The cairo context is borrowed: Canvas draws on it without taking a reference, so it must
    // outlive the DC.
    context.paintCairo = cairo;
    context.paintArea = area;
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return table.addContext(std::move(context));
}

// Goes straight to removeContext, because DeleteDC refuses DCs that are not memory DCs.
void deletePaintDc(HDC dc)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    table.removeContext(dc);
}

cairo_t* paintCairoContext(HDC dc)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    const DeviceContext* context = table.findContext(dc);
    return context ? context->paintCairo : nullptr;
}

}

using namespace winapi;

HPEN WINAPI CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    // A width below 1 becomes 1, so a pen asked for with width 0 draws one pixel wide. The mask
    // keeps just the three colour bytes.
    return static_cast<HPEN>(table.add(GdiObject{Pen{style, width < 1 ? 1 : width, colour & 0xFFFFFFu}}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return static_cast<HBRUSH>(table.add(GdiObject{Brush{false, colour & 0xFFFFFFu}}));
}

HGDIOBJ WINAPI GetStockObject(int index)
{
    // The default bitmap lives among the stock indices for internal use and is hidden from
    // callers.
    if (index == defaultBitmapIndex)
        return nullptr;
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    return table.stockObject(index);
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared first, so that every failure below leaves the caller with null.
    if (bits)
        *bits = nullptr;
    // Accepts only uncompressed 32-bit bitmaps stored top row first, which a negative height
    // stands for. INT32_MIN is refused because it cannot be negated.
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)
        || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB
        || info->bmiHeader.biHeight >= 0 || info->bmiHeader.biHeight == INT32_MIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The height is stored as a positive count: -480 gives 480 rows.
    return addBitmap(info->bmiHeader.biWidth, -info->bmiHeader.biHeight, true, bits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC, int width, int height)
{
    return addBitmap(width, height, false, nullptr);
}

int WINAPI GetObjectW(HGDIOBJ handle, int size, LPVOID buffer)
{
    GdiTable& table = gdiTable();
    std::lock_guard lock(table.mutex);
    GdiObject* object = table.findObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (const Bitmap* bitmap = std::get_if<Bitmap>(&object->value)) {
        // The pixel address is given out for DIB sections only; a compatible bitmap reports null.
        const BITMAP result{0,
                            bitmap->width,
                            bitmap->height,
                            bitmap->stride(),
                            1,
                            32,
                            bitmap->dibSection ? bitmap->bits.get() : nullptr};
        return copyOut(result, size, buffer);
    }
    if (const Pen* pen = std::get_if<Pen>(&object->value))
        return copyOut(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->colour}, size, buffer);
    if (const Font* font = std::get_if<Font>(&object->value))
        return copyOut(font->description, size, buffer);
    // Brushes are the last kind left, and std::get would throw for any other, so a new kind needs
    // its own branch above.
    const Brush& brush = std::get<Brush>(object->value);
    return copyOut(LOGBRUSH{brush.null ? BS_NULL : BS_SOLID, brush.colour, 0}, size, buffer);
}

DWORD WINAPI GetObjectType(HGDIOBJ handle)
{
    {
        GdiTable& table = gdiTable();
        std::lock_guard lock(table.mutex);
        if (const GdiObject* object = table.findObject(handle)) {
            if (std::holds_alternative<Pen>(object->value))
                return OBJ_PEN;
            if (std::holds_alternative<Font>(object->value))
                return OBJ_FONT;
            return std::holds_alternative<Brush>(object->value) ? OBJ_BRUSH : OBJ_BITMAP;
        }
        // A measuring DC is reported as an ordinary DC even when it is a memory DC, just as
        // DeleteDC refuses it.
        if (const DeviceContext* context = table.findContext(static_cast<HDC>(handle)))
            return context->memory() && !context->measuring ? OBJ_MEMDC : OBJ_DC;
    }
    // Regions are kept outside the table, so they are asked for last, once the inner block has
    // released the table's lock.
    Region region;
    return copyRegion(static_cast<HRGN>(handle), region) ? OBJ_REGION : 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    {
        GdiTable& table = gdiTable();
        std::lock_guard lock(table.mutex);
        if (GdiObject* object = table.findObject(handle)) {
            // Deleting a stock object reports success but leaves it in place, since its handle is
            // shared.
            if (object->stock)
                return TRUE;
            const Bitmap* bitmap = std::get_if<Bitmap>(&object->value);
            // An object still selected into a DC is kept and the call fails; otherwise that DC
            // would hold a handle to nothing. Pens, brushes and fonts are judged by their count,
            // bitmaps by selectedInto.
            if (object->selections > 0 || (bitmap && bitmap->selectedInto)) {
                SetLastError(ERROR_BUSY);
                return FALSE;
            }
            table.objects.erase(reinterpret_cast<uintptr_t>(handle));
            return TRUE;
        }
    }
    // A handle that is not in the table's objects may be a region, which is moved into this local
    // and freed on return. A DC's handle also ends up here and fails, because DCs are deleted by
    // DeleteDC.
    Region dropped;
    if (!takeRegion(static_cast<HRGN>(handle), dropped)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
