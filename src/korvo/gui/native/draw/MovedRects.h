// Rectangles of the drawing classes moved between logical and device
// coordinates by an origin near the ends of the int range: the sums are
// taken in 64 bits and the results cut to an area, so nothing overflows.
#pragma once

#include "korvo/Geometry.h"

#include <cstdint>

namespace korvo::gui::win32 {

// The rectangle moved by the offset and cut to `area`; empty when nothing of
// it lies there (a rectangle moved past the range of int never does).
CRect movedWithin(const CRect& rect, CPoint offset, const CRect& area);

// How far `inside` starts into `rect` moved by the offset; `inside` lies
// within it, so the distances fit.
CPoint offsetInto(const CRect& inside, const CRect& rect, CPoint offset);

// The rectangle moved by (dx, dy), its edges stopping at the ends of the int
// range.
CRect movedInRange(const CRect& rect, int64_t dx, int64_t dy);

}
