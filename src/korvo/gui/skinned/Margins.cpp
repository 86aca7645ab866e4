/*
 * Turns margins made of fixed pixels plus factors of the free length into plain pixels, and insets
 * rectangles by them.
 */
#include "korvo/gui/skinned/Margins.h"

namespace korvo::gui::skin {

namespace {

int32_t share(double factor, int32_t freeLength)
{
    // The cast cuts the fraction off toward zero.
    return static_cast<int32_t>(factor * freeLength);
}

}

SMargins effectiveMargins(const SFactorMargins& margins, CSize outer)
{
    // Free is what the fixed margins leave. For a width of 100, margins of 10 and 10 and a
    // leftFactor of 0.5, 80 are free, so left becomes 10 + 40 = 50 and right stays 10.
    const int32_t freeWidth = outer.width - margins.left - margins.right;
    const int32_t freeHeight = outer.height - margins.top - margins.bottom;
    return {margins.left + share(margins.leftFactor, freeWidth), margins.top + share(margins.topFactor, freeHeight),
            margins.right + share(margins.rightFactor, freeWidth),
            margins.bottom + share(margins.bottomFactor, freeHeight)};
}

CRect applyMargins(const CRect& outer, const SFactorMargins& margins)
{
    const SMargins effective = effectiveMargins(margins, {outer.width, outer.height});
    return {outer.x + effective.left, outer.y + effective.top, outer.width - effective.left - effective.right,
            outer.height - effective.top - effective.bottom};
}

}
