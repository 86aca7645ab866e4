// Rectangle, point and size values of the drawing code, the window model and
// the skins.
//
// A rectangle covers the columns x to x + width - 1 and the rows y to
// y + height - 1: both ends are inclusive, so rectangles that only touch edge
// to edge do not overlap.
//
//        x            x + width - 1
//   y    +--------------+
//        |              |
//        +--------------+
//   y + height - 1
#pragma once

#include <cstdint>

namespace korvo {

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const CRect&, const CRect&) = default;

    static bool overlaps(const CRect& a, const CRect& b);
    // The part of a inside b, or the zero rectangle when there is none.
    static void intersect(CRect& result, const CRect& a, const CRect& b);
};

namespace gui {

bool rectContainsPoint(const CPoint& point, const CRect& rect);

}

}
