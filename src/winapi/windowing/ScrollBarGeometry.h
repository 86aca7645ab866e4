// Where the parts of a window's scroll bar lie, for drawing and for mouse
// input. Lengths run along the bar; positions are pixels from its start.
//
//   [<][####|thumb|##########][>]
//    arrow  track ...          arrow
#pragma once

#include "winapi/windowing/WindowTable.h"

namespace winapi {

enum class ScrollBarPart { none, lineBack, pageBack, thumb, pageForward, lineForward };

struct ScrollBarLayout {
    int length = 0;
    int arrow = 0;
    // The thumb's start and length; length 0 when the bar has no room for
    // one or nothing to scroll.
    int thumbStart = 0;
    int thumbLength = 0;
};

// `position` is the bar's position or, while the thumb is dragged, the
// tracked one.
ScrollBarLayout layoutScrollBar(const ScrollBar& bar, int length, int thickness, int position);
ScrollBarPart partAt(const ScrollBarLayout& layout, int offset);
// The largest position the program can reach: nMax - max(nPage, 1) + 1.
int largestPosition(const ScrollBar& bar);
// The position for a thumb whose start lies at `thumbStart`.
int positionForThumb(const ScrollBar& bar, const ScrollBarLayout& layout, int thumbStart);
// Whether the bar has anything to scroll.
bool canScroll(const ScrollBar& bar);

// The bar's rectangle in the window's native window.
RECT scrollBarRect(const Window& window, int bar);

}
