/*
 * Keeps a set of pixels as one cairo region that each object owns alone: constructors create or
 * copy it, the destructor frees it, and even a moved-from object still holds one. The set
 * operations change it in place, while extents and rectangles turn cairo's position and size into
 * RECT's edges, right and bottom excluded. Only a translation may rebuild the set, when the shift
 * would leave the range of int.
 */
#include "winapi/gdi/Region.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <utility>

namespace winapi {

namespace {

// Regions reach half the range of int either way, so that every width and
// height within them is an int.
constexpr LONG regionLimit = INT32_MAX / 2;

// Edges are limited before they are subtracted, so the width cannot overflow: INT32_MIN to
// INT32_MAX becomes -1073741823 to 1073741823, a width of 2147483646. A rectangle wholly past a
// limit ends with both edges on it and a size of 0.
cairo_rectangle_int_t cairoRect(const RECT& rect)
{
    const auto limited = [](LONG edge) { return std::clamp(edge, -regionLimit, regionLimit); };
    const LONG left = limited(rect.left);
    const LONG top = limited(rect.top);
    return cairo_rectangle_int_t{left, top, limited(rect.right) - left, limited(rect.bottom) - top};
}

}

Region::Region() : m_region(cairo_region_create())
{
}

Region::Region(const RECT& rect)
{
    if (isEmptyRect(rect)) {
        m_region = cairo_region_create();
    } else {
        const cairo_rectangle_int_t r = cairoRect(rect);
        m_region = cairo_region_create_rectangle(&r);
    }
}

Region::Region(const Region& other) : m_region(cairo_region_copy(other.m_region))
{
}

// Leaves `other` a fresh empty region, so it can still be used and destroyed.
Region::Region(Region&& other) noexcept : m_region(std::exchange(other.m_region, cairo_region_create()))
{
}

Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        cairo_region_t* copy = cairo_region_copy(other.m_region);
        cairo_region_destroy(m_region);
        m_region = copy;
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept
{
    // The old region goes to `other`, whose destructor frees it.
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region()
{
    cairo_region_destroy(m_region);
}

bool Region::empty() const
{
    return cairo_region_is_empty(m_region);
}

RECT Region::extents() const
{
    if (empty())
        return RECT{0, 0, 0, 0};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

bool Region::contains(int x, int y) const
{
    return cairo_region_contains_point(m_region, x, y);
}

bool Region::operator==(const Region& other) const
{
    return cairo_region_equal(m_region, other.m_region);
}

std::vector<RECT> Region::rectangles() const
{
    const int count = cairo_region_num_rectangles(m_region);
    std::vector<RECT> result;
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        result.push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    }
    return result;
}

void Region::unite(const Region& other)
{
    cairo_region_union(m_region, other.m_region);
}

void Region::intersect(const Region& other)
{
    cairo_region_intersect(m_region, other.m_region);
}

void Region::subtract(const Region& other)
{
    cairo_region_subtract(m_region, other.m_region);
}

void Region::exclusiveOr(const Region& other)
{
    cairo_region_xor(m_region, other.m_region);
}

void Region::translate(int64_t dx, int64_t dy)
{
    if (empty())
        return;
    // If the bounding box fits after the shift, so does each rectangle, and one shift serves them
    // all. The sums are 64-bit: a right edge of 1000000000 moved by 2000000000 gives 3000000000
    // and takes the slow path.
    const RECT bounds = extents();
    if (bounds.left + dx >= INT32_MIN && bounds.right + dx <= INT32_MAX && bounds.top + dy >= INT32_MIN
        && bounds.bottom + dy <= INT32_MAX) {
        cairo_region_translate(m_region, static_cast<int>(dx), static_cast<int>(dy));
        return;
    }
    // Edges that would pass the range of int stop at its end; what lies
    // wholly beyond it is gone.
    Region moved;
    // A part with opposite edges stopped at the same end is an empty rectangle and adds nothing.
    for (const RECT& part : rectangles())
        moved.unite(Region(offsetRect(part, dx, dy)));
    *this = std::move(moved);
}

}
