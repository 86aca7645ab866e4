// The picture view's arithmetic, free of windows: the size the picture is
// displayed at, the panel's answer to a layout's size offer, the zoom's
// limits, the scale and the scroll positions that zooming aims at.
//
//   picture (w x h) --fit into area, x zoom--> display size = canvas size
//   scale = canvas width / picture width (window pixels per picture pixel)
#pragma once

#include "korvo/Geometry.h"
#include "lumivex/mainwindow/picture/ImagePanel.h"

#include <cstdint>
#include <functional>

namespace lvx {

inline constexpr double minimumZoom = 1.0;
inline constexpr double maximumZoom = 20.0;
// Pictures narrower or lower than this are displayed enlarged.
inline constexpr int32_t smallestDisplayedSide = 100;

// 1.0 for anything at or below 1.0 (and for NaN), 20.0 at or above 20.0.
double clampZoom(double zoom);

// floor(value + 0.5), held inside the int32 range; 0 for NaN.
int32_t roundToPixel(double value);

// The size the picture is displayed at in the area: enlarged until both
// sides reach 100, fitted into the area with its aspect kept but never
// beyond the enlarged size, then times the zoom. (0, 0) for an empty
// picture or area.
korvo::CSize computeDisplaySize(korvo::CSize picture, korvo::CSize area, double zoom);

// What the panel answers when offered a size: the offer when the display is
// larger both ways (the panel scrolls); else the display plus the room the
// scroll bars take at the largest size of the display's aspect inside the
// offer, never beyond the offer; 1 x 1 for an empty display. `viewSizeFor`
// is the scroll panel's view for a panel size.
korvo::CSize fitPanelSize(korvo::CSize offer, korvo::CSize display,
                          const std::function<korvo::CSize(korvo::CSize)>& viewSizeFor);

// Window pixels per picture pixel; 1.0 while either width is 0 or less.
double viewScale(int32_t canvasWidth, int32_t pictureWidth);

korvo::CPoint imageToWindow(CImagePoint point, double scale);
CImagePoint windowToImage(korvo::CPoint point, double scale);

// The picture point at the centre of the view.
CImagePoint viewCentre(const korvo::CRect& visible, korvo::CSize view, double scale);

// The scroll position that brings the picture point back to the view's
// centre at the new scale; never negative.
korvo::CPoint scrollToCentre(CImagePoint centre, const korvo::CRect& visible, korvo::CSize view, double scale);

// The zoom at which the picture's width shows (x2 - x1) times the factor
// of it, clamped.
double zoomForSpan(int32_t pictureWidth, double x1, double x2, double factor);

// The scroll position that centres the picture rectangle in the view;
// never negative.
korvo::CPoint scrollToShowRect(double x1, double y1, double x2, double y2, double scale,
                               const korvo::CRect& visible);

}
