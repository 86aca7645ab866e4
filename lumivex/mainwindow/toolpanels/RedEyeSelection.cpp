/*
 * Computes on plain values without any state; selectionBetween orders and clamps a drag, and the
 * two size tests then judge its result.
 */
#include "lumivex/mainwindow/toolpanels/RedEyeSelection.h"

#include <algorithm>
#include <cmath>

namespace lvx {

SRedEyeSelection selectionBetween(CImagePoint press, CImagePoint current, korvo::CSize picture)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. At
    // width 640, x from 700 to -20 becomes 0 to 640.
    const auto clampX = [&](double x) { return std::clamp(x, 0.0, std::max(0.0, double(picture.width))); };
    const auto clampY = [&](double y) { return std::clamp(y, 0.0, std::max(0.0, double(picture.height))); };
    return {clampX(std::min(press.x, current.x)), clampY(std::min(press.y, current.y)),
            clampX(std::max(press.x, current.x)), clampY(std::max(press.y, current.y))};
}

bool isTooSmallToScan(const SRedEyeSelection& selection)
{
    // The negated comparison also rejects NaN.
    return !(selection.width() > smallestScannedSide) || !(selection.height() > smallestScannedSide);
}

bool needsLargeAreaQuestion(const SRedEyeSelection& selection)
{
    // 800 x 800 passes unasked, 800 x 801 does not.
    return std::trunc(selection.width() * selection.height()) > largestUnaskedArea;
}

double circleRadius(CImagePoint centre, CImagePoint rim)
{
    return std::hypot(rim.x - centre.x, rim.y - centre.y);
}

}
