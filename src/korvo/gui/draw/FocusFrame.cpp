/*
 * Draws a dotted rectangle inside the bounds by setting every second pixel along its four sides.
 */
#include "korvo/gui/draw/FocusFrame.h"

namespace korvo::gui {

void drawFocusFrame(IDraw& draw, const CRect& bounds)
{
    const int32_t left = bounds.x + focusFrameInset;
    const int32_t top = bounds.y + focusFrameInset;
    // The last pixel is at x + width - 1: with x 0, width 10 and an inset of 1, the sides run from
    // 1 to 8 and the dots fall on 1, 3, 5 and 7. Bounds too small for two distinct sides draw
    // nothing.
    const int32_t right = bounds.x + bounds.width - 1 - focusFrameInset;
    const int32_t bottom = bounds.y + bounds.height - 1 - focusFrameInset;
    if (right <= left || bottom <= top)
        return;
    for (int32_t x = left; x <= right; x += 2) {
        draw.drawPixel({x, top});
        draw.drawPixel({x, bottom});
    }
    for (int32_t y = top; y <= bottom; y += 2) {
        draw.drawPixel({left, y});
        draw.drawPixel({right, y});
    }
}

}
