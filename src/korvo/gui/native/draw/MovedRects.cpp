/*
 * Moves rectangles by an offset and cuts them, working in 64 bits because two int32 values can add
 * up to more than an int32 holds. Edges are moved first, limited next, and only then turned back
 * into a position and a size. A result of movedWithin that is not empty can go on to offsetInto,
 * which tells how much was cut off at the left and top.
 */
#include "MovedRects.h"

#include <algorithm>
#include <cstdint>

namespace korvo::gui::win32 {

namespace {

int32_t inIntRange(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}

CRect movedWithin(const CRect& rect, CPoint offset, const CRect& area)
{
    const int64_t left = std::max(int64_t{rect.x} + offset.x, int64_t{area.x});
    const int64_t top = std::max(int64_t{rect.y} + offset.y, int64_t{area.y});
    const int64_t right = std::min(int64_t{rect.x} + offset.x + rect.width, int64_t{area.x} + area.width);
    const int64_t bottom = std::min(int64_t{rect.y} + offset.y + rect.height, int64_t{area.y} + area.height);
    // With x 5, width 10 and offset -20 the right edge is -5; an area starting at 0 puts left at
    // 0, so nothing remains.
    if (right <= left || bottom <= top)
        return CRect{};
    return CRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top)};
}

CPoint offsetInto(const CRect& inside, const CRect& rect, CPoint offset)
{
    return CPoint{static_cast<int32_t>(inside.x - (int64_t{rect.x} + offset.x)),
                  static_cast<int32_t>(inside.y - (int64_t{rect.y} + offset.y))};
}

CRect movedInRange(const CRect& rect, int64_t dx, int64_t dy)
{
    const int64_t left = inIntRange(rect.x + dx);
    const int64_t top = inIntRange(rect.y + dy);
    const int64_t right = inIntRange(rect.x + dx + rect.width);
    const int64_t bottom = inIntRange(rect.y + dy + rect.height);
    return CRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top)};
}

}
