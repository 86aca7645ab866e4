// gdi32's regions over the layer's region type.
#include "winapi/gdi/Regions.h"

#include "winapi/gdi/GdiHandles.h"
#include "winapi/kernel32.h"

#include <mutex>
#include <unordered_map>

namespace winapi {

namespace {

// Regions keyed by the numeric value of their HRGN; `mutex` guards the map and the regions in it.
struct RegionTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Region> regions;
};

RegionTable& regionTable()
{
    // Never deleted, so the table still stands for calls made while static objects are destroyed.
    static auto* table = new RegionTable;
    return *table;
}

// The kind follows from the number of rectangles: (0, 0, 10, 10) without (5, 5, 15, 15) is an L
// made of two, so COMPLEXREGION.
int kindOf(const Region& region)
{
    if (region.empty())
        return NULLREGION;
    return region.rectangles().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Runs `action` on the region under the table's lock; RGN_ERROR (and
// ERROR_INVALID_HANDLE) for a handle that names none.
template <typename Action>
int withRegion(HRGN handle, Action action)
{
    RegionTable& table = regionTable();
    std::lock_guard lock(table.mutex);
    const auto found = table.regions.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.regions.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RGN_ERROR;
    }
    // The lock is still held here and is not recursive, so `action` must not call a function that
    // locks this table again, nor keep the reference after it returns.
    return action(found->second);
}

}

HRGN addRegion(Region region)
{
    RegionTable& table = regionTable();
    std::lock_guard lock(table.mutex);
    const std::optional<uintptr_t> value = nextGdiHandle();
    if (!value) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    table.regions.emplace(*value, std::move(region));
    return reinterpret_cast<HRGN>(*value);
}

bool copyRegion(HRGN handle, Region& region)
{
    return withRegion(handle,
                      [&](const Region& found) {
                          region = found;
                          // Stands only for success, as any value but RGN_ERROR would; the
                          // region's real kind is not worked out.
                          return NULLREGION;
                      })
        != RGN_ERROR;
}

bool replaceRegion(HRGN handle, const Region& region)
{
    return withRegion(handle,
                      [&](Region& found) {
                          found = region;
                          return NULLREGION;
                      })
        != RGN_ERROR;
}

bool takeRegion(HRGN handle, Region& region)
{
    RegionTable& table = regionTable();
    std::lock_guard lock(table.mutex);
    const auto found = table.regions.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.regions.end())
        return false;
    // Move assignment swaps, so the caller's former region lands in the entry and is freed by the
    // erase. From then on the handle names nothing.
    region = std::move(found->second);
    table.regions.erase(found);
    return true;
}

}

using namespace winapi;

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    return addRegion(Region(RECT{left, top, right, bottom}));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Works on copies of the sources, so the destination may be one of them, and an unknown mode
// leaves it untouched. RGN_COPY does not look at `source2`, which may then be null.
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Region first;
    Region second;
    if (!copyRegion(source1, first) || (mode != RGN_COPY && !copyRegion(source2, second))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RGN_ERROR;
    }
    switch (mode) {
    case RGN_AND:
        first.intersect(second);
        break;
    case RGN_OR:
        first.unite(second);
        break;
    case RGN_XOR:
        first.exclusiveOr(second);
        break;
    case RGN_DIFF:
        first.subtract(second);
        break;
    case RGN_COPY:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return RGN_ERROR;
    }
    // The destination must already name a region; the kind returned is that of its new value.
    return withRegion(destination, [&](Region& target) {
        target = std::move(first);
        return kindOf(target);
    });
}

int WINAPI GetRgnBox(HRGN region, LPRECT rect)
{
    return withRegion(region, [&](const Region& found) {
        if (rect)
            *rect = found.extents();
        return kindOf(found);
    });
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y)
{
    // RGN_ERROR is 0, so a handle that names no region reads as FALSE.
    return withRegion(region, [&](const Region& found) { return found.contains(x, y) ? TRUE : FALSE; });
}

BOOL WINAPI EqualRgn(HRGN region1, HRGN region2)
{
    Region first;
    Region second;
    // Copied one after the other, since nesting withRegion would lock the same mutex twice.
    if (!copyRegion(region1, first) || !copyRegion(region2, second))
        return RGN_ERROR;
    return first == second ? TRUE : FALSE;
}

int WINAPI OffsetRgn(HRGN region, int x, int y)
{
    return withRegion(region, [&](Region& found) {
        found.translate(x, y);
        return kindOf(found);
    });
}

HRGN WINAPI ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data)
{
    // The order matters: `size` is checked before the header's other fields are read, and dwSize
    // against `size` before the unsigned subtraction, which could otherwise wrap. Dividing avoids
    // a product that might overflow: with a size of 64 and a dwSize of 32, 32 / 16 leaves room for
    // 2 rectangles, and an nCount of 3 is refused.
    if (transform || !data || size < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES
        || data->rdh.dwSize < sizeof(RGNDATAHEADER) || data->rdh.dwSize > size
        || (size - data->rdh.dwSize) / sizeof(RECT) < data->rdh.nCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* rects = reinterpret_cast<const RECT*>(reinterpret_cast<const char*>(data) + data->rdh.dwSize);
    Region region;
    // Rectangles may overlap or be empty; with an nCount of 0 the new handle names an empty
    // region.
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        region.unite(Region(rects[i]));
    return addRegion(std::move(region));
}
