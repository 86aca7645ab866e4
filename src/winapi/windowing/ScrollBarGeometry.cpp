/*
 * Turns a scroll bar's range, page and position into pixels and back. layoutScrollBar places
 * arrows and thumb, partAt names the part under an offset in that layout, and positionForThumb
 * reverses the thumb's placement for dragging. They share largestPosition as the end of the
 * reachable range, so drawing and dragging agree on where the thumb stops.
 */
#include "winapi/windowing/ScrollBarGeometry.h"

#include "winapi/windowing/WindowGeometry.h"

#include <algorithm>

namespace winapi {

namespace {

constexpr int smallestThumb = 8;

}

int largestPosition(const ScrollBar& bar)
{
    // For 0 to 100 with page 10 this is 91, so that the last page ends at 100. Pages 0 and 1 both
    // give 100; a page beyond the range gives the minimum.
    return std::max(bar.minimum, bar.maximum - std::max<int>(static_cast<int>(bar.page), 1) + 1);
}

bool canScroll(const ScrollBar& bar)
{
    return largestPosition(bar) > bar.minimum;
}

// Example: length 200, thickness 17, range 0 to 99, page 10, position 45. The arrows take 17 each,
// the track is 166, the thumb 166 * 10 / 100 = 16, and it starts at 17 + 150 * 45 / 90 = 92.
ScrollBarLayout layoutScrollBar(const ScrollBar& bar, int length, int thickness, int position)
{
    ScrollBarLayout layout;
    layout.length = length;
    // On a bar too short for two full arrows, each gets half and no track is left.
    layout.arrow = std::min(thickness, length / 2);
    const int track = length - 2 * layout.arrow;
    if (!canScroll(bar) || track <= 0)
        return layout;
    // In 64 bits, because a range over all int values does not fit an int.
    const long long range = static_cast<long long>(bar.maximum) - bar.minimum + 1;
    int thumb = bar.page ? static_cast<int>(track * static_cast<long long>(bar.page) / range) : thickness;
    thumb = std::max(thumb, smallestThumb);
    if (thumb >= track)
        return layout;
    // Above zero here, since canScroll held; the division below relies on it.
    const long long steps = largestPosition(bar) - bar.minimum;
    const long long offset = std::clamp<long long>(position - bar.minimum, 0, steps);
    layout.thumbLength = thumb;
    layout.thumbStart = layout.arrow + static_cast<int>((track - thumb) * offset / steps);
    return layout;
}

ScrollBarPart partAt(const ScrollBarLayout& layout, int offset)
{
    if (offset < 0 || offset >= layout.length)
        return ScrollBarPart::none;
    if (offset < layout.arrow)
        return ScrollBarPart::lineBack;
    if (offset >= layout.length - layout.arrow)
        return ScrollBarPart::lineForward;
    // Without a thumb the track does nothing, while the arrows tested above still answer.
    if (layout.thumbLength == 0)
        return ScrollBarPart::none;
    if (offset < layout.thumbStart)
        return ScrollBarPart::pageBack;
    if (offset >= layout.thumbStart + layout.thumbLength)
        return ScrollBarPart::pageForward;
    return ScrollBarPart::thumb;
}

// With the layout of the example above, a thumb start of 92 gives (75 * 90 + 75) / 150 = 45 again.
// Starts beyond the track are held at its ends.
int positionForThumb(const ScrollBar& bar, const ScrollBarLayout& layout, int thumbStart)
{
    const int track = layout.length - 2 * layout.arrow - layout.thumbLength;
    if (track <= 0)
        return bar.minimum;
    const long long steps = largestPosition(bar) - bar.minimum;
    const long long offset = std::clamp(thumbStart - layout.arrow, 0, track);
    // Rounded to the nearest position.
    return bar.minimum + static_cast<int>((offset * steps + track / 2) / track);
}

RECT scrollBarRect(const Window& window, int bar)
{
    // The client rectangle already leaves out the bars, so they lie directly right of it and below
    // it.
    const RECT client = clientRectInNative(window);
    if (bar == SB_VERT)
        return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

}
