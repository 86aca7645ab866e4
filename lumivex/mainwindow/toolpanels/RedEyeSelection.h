// The red-eye tool's arithmetic on the user's drags, free of windows: the
// rectangle dragged around the eyes (ordered and kept inside the picture),
// whether it is too small to scan or large enough to ask first, and the
// radius of a dragged circle. Picture coordinates throughout.
#pragma once

#include "lumivex/mainwindow/picture/ImagePanel.h"

#include "korvo/Geometry.h"

namespace lvx {

struct SRedEyeSelection {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// Sides of 8 picture pixels or less are not scanned: a click, not a frame
// round a pupil and its rim (a frame tight round a small pupil may be under
// 20 pixels wide).
inline constexpr double smallestScannedSide = 8.0;
// Larger areas (in whole picture pixels) are scanned only after asking.
inline constexpr double largestUnaskedArea = 640000.0;

// The rectangle between the two points with left <= right and top <= bottom,
// each corner clamped to 0 .. the picture's width and height.
SRedEyeSelection selectionBetween(CImagePoint press, CImagePoint current, korvo::CSize picture);
bool isTooSmallToScan(const SRedEyeSelection& selection);
bool needsLargeAreaQuestion(const SRedEyeSelection& selection);

// The distance between the two points.
double circleRadius(CImagePoint centre, CImagePoint rim);

}
