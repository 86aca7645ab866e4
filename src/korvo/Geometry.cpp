#include "korvo/Geometry.h"

namespace korvo {

namespace {

// Ends are computed in 64 bits, so rectangles near the limits of int32_t
// do not overflow.
int64_t lastOf(int32_t start, int32_t extent)
{
    return int64_t{start} + extent - 1;
}

// The overlap test of one axis. For empty or negative extents it answers
// as the formula gives, without special cases.
bool spansOverlap(int32_t aStart, int32_t aExtent, int32_t bStart, int32_t bExtent)
{
    const int64_t aEnd = lastOf(aStart, aExtent);
    const int64_t bEnd = lastOf(bStart, bExtent);
    return !((aStart < bStart && aEnd < bStart) || (aEnd > bEnd && aStart > bEnd));
}

}

bool CRect::overlaps(const CRect& a, const CRect& b)
{
    return spansOverlap(a.y, a.height, b.y, b.height) && spansOverlap(a.x, a.width, b.x, b.width);
}

void CRect::intersect(CRect& result, const CRect& a, const CRect& b)
{
    int64_t x = a.x;
    int64_t y = a.y;
    int64_t width = a.width;
    int64_t height = a.height;
    if (b.x > a.x) {
        width = int64_t{a.x} + a.width - b.x;
        x = b.x;
    }
    if (b.y > a.y) {
        height = int64_t{a.y} + a.height - b.y;
        y = b.y;
    }
    if (int64_t{b.x} + b.width < int64_t{a.x} + a.width)
        width = int64_t{b.x} + b.width - x;
    if (int64_t{b.y} + b.height < int64_t{a.y} + a.height)
        height = int64_t{b.y} + b.height - y;
    if (width < 1 || height < 1) {
        result = CRect();
        return;
    }
    // Within a's or b's extent, so the values fit again.
    result = CRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                   static_cast<int32_t>(height)};
}

namespace gui {

bool rectContainsPoint(const CPoint& point, const CRect& rect)
{
    return rect.x <= point.x && point.x <= lastOf(rect.x, rect.width) && rect.y <= point.y
        && point.y <= lastOf(rect.y, rect.height);
}

}

}
