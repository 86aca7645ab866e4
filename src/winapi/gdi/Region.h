// A set of pixels made of rectangles: update regions, window shapes and the
// layer's HRGN objects. Pure computation (pixman through cairo's region
// type); no display is needed.
#pragma once

#include "winapi/gdi32.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct _cairo_region;

namespace winapi {

class Region {
public:
    Region();
    // Empty for an empty or inverted rectangle.
    explicit Region(const RECT& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    bool empty() const;
    // (0, 0, 0, 0) when empty.
    RECT extents() const;
    bool contains(int x, int y) const;
    bool operator==(const Region& other) const;
    std::vector<RECT> rectangles() const;

    void unite(const Region& other);
    void intersect(const Region& other);
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);
    // Edges that would pass the range of int stop at its end.
    void translate(int64_t dx, int64_t dy);

    _cairo_region* raw() const { return m_region; }

private:
    _cairo_region* m_region;
};

inline bool isEmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Right and bottom edges excluded.
inline bool containsPoint(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A coordinate that would pass the range of int stops at its end.
inline LONG withinIntRange(int64_t coordinate)
{
    return static_cast<LONG>(std::clamp<int64_t>(coordinate, INT32_MIN, INT32_MAX));
}

// Edges that would pass the range of int stop at its end.
inline RECT offsetRect(RECT rect, int64_t dx, int64_t dy)
{
    return RECT{withinIntRange(rect.left + dx), withinIntRange(rect.top + dy), withinIntRange(rect.right + dx),
                withinIntRange(rect.bottom + dy)};
}

}
