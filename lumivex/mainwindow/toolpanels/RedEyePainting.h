// What the red-eye tool draws over the picture, in window coordinates: the
// markers of the eyes a scan found, and the rectangle or circle the user
// is dragging. Each leaves the drawing opacity as it found it or at 1.
//
//   marker box, C = the eye's radius in window pixels:
//   (cx - 3C, cy - 3C) +------------+
//                      |  .------.  |  3C < 31: a light grey ellipse
//                      | (   cx,  ) |  else the selection image with
//                      |  '-cy---'  |  34-pixel borders kept unscaled
//                      +------------+ 6C x 6C
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>

namespace lvx {

// Without an image the ellipse is drawn whatever the size.
void paintEyeMarker(korvo::gui::IDraw& draw, korvo::CPoint centre, int32_t windowRadius,
                    korvo::gui::IImage* selectionImage);
// White, filled at opacity 0.3, then outlined at opacity 1.
void paintSelectionRectangle(korvo::gui::IDraw& draw, korvo::CPoint press, korvo::CPoint current);
// White at opacity 1: the circle around the centre through the rim point,
// and the line from the centre to the rim point.
void paintSelectionCircle(korvo::gui::IDraw& draw, korvo::CPoint centre, korvo::CPoint rim);

}
