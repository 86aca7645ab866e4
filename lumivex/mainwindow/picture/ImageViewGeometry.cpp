/*
 * Computes how large a picture is displayed, how large the panel around it gets and where to
 * scroll after a zoom. computeDisplaySize yields the canvas size, viewScale turns the canvas width
 * into a scale, and the point and scroll functions take that scale. They work in doubles and round
 * to pixels late; those that divide by the scale need it to be non-zero, which viewScale ensures.
 */
#include "lumivex/mainwindow/picture/ImageViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lvx {

namespace {

// A side scaled by num / den, truncated; exact for the integers involved.
double scaledSide(double side, double num, double den)
{
    return std::trunc(side * num / den);
}

int32_t atLeastZero(int32_t value)
{
    return value > 0 ? value : 0;
}

}

double clampZoom(double zoom)
{
    // Written as a negation because NaN fails every comparison and so ends here too.
    if (!(zoom > minimumZoom))
        return minimumZoom;
    return zoom >= maximumZoom ? maximumZoom : zoom;
}

int32_t roundToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    // Halves go up, for negative values as well: 2.5 gives 3 and -2.5 gives -2.
    const double rounded = std::floor(value + 0.5);
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Clamped first, since converting an out-of-range double to an integer is undefined.
    return static_cast<int32_t>(std::clamp(rounded, lowest, highest));
}

korvo::CSize computeDisplaySize(korvo::CSize picture, korvo::CSize area, double zoom)
{
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    double w = picture.width;
    double h = picture.height;
    // The raised side becomes exactly 100: w * (100 / w) can fall short.
    constexpr double target = smallestDisplayedSide;
    // Example: 50 x 20 becomes 100 x 40 here, and the height step then makes it 250 x 100.
    if (w < target) {
        h = scaledSide(h, target, w);
        w = target;
    }
    if (h < target) {
        w = scaledSide(w, target, h);
        h = target;
    }
    // Capping the area at the picture's size is what prevents enlargement.
    const double a = std::min(static_cast<double>(area.width), w);
    const double b = std::min(static_cast<double>(area.height), h);
    if (a <= 0 || b <= 0)
        return {};
    const double q = w / h;
    double dw = a;
    double dh = std::floor(a / q + 0.5);
    // The area is wider than the picture's shape, so the height decides. 4000 x 3000 in 1000 x 600
    // gives 800 x 600, and at zoom 2 1600 x 1200.
    if (a / b > q) {
        dw = std::floor(q * b + 0.5);
        dh = b;
    }
    return {roundToPixel(dw * zoom), roundToPixel(dh * zoom)};
}

korvo::CSize fitPanelSize(korvo::CSize offer, korvo::CSize display,
                          const std::function<korvo::CSize(korvo::CSize)>& viewSizeFor)
{
    if (offer.width < display.width && offer.height < display.height)
        return offer;
    if (display.width <= 0 || display.height <= 0)
        return {1, 1};
    const double q = static_cast<double>(display.width) / display.height;
    const double offerWidth = offer.width;
    const double offerHeight = offer.height;
    korvo::CSize fitted{offer.width, roundToPixel(offerWidth / q)};
    if (offerWidth / offerHeight > q)
        fitted = {roundToPixel(q * offerHeight), offer.height};
    // Example: offer 800 x 600 and display 1000 x 500 give a fitted size of 800 x 400. If the bars
    // take 17 each way, the answer is 800 (capped) x 517.
    const korvo::CSize view = viewSizeFor(fitted);
    // The display plus the room the bars take at that size, within the
    // offer; on both sides, or a picture smaller than the offer would get
    // the whole offer on one side and show stretched.
    return {std::min(display.width + fitted.width - view.width, offer.width),
            std::min(display.height + fitted.height - view.height, offer.height)};
}

double viewScale(int32_t canvasWidth, int32_t pictureWidth)
{
    if (canvasWidth <= 0 || pictureWidth <= 0)
        return 1.0;
    return static_cast<double>(canvasWidth) / pictureWidth;
}

korvo::CPoint imageToWindow(CImagePoint point, double scale)
{
    return {roundToPixel(point.x * scale), roundToPixel(point.y * scale)};
}

CImagePoint windowToImage(korvo::CPoint point, double scale)
{
    return {point.x / scale, point.y / scale};
}

CImagePoint viewCentre(const korvo::CRect& visible, korvo::CSize view, double scale)
{
    return {(visible.x + view.width * 0.5) / scale, (visible.y + view.height * 0.5) / scale};
}

korvo::CPoint scrollToCentre(CImagePoint centre, const korvo::CRect& visible, korvo::CSize view, double scale)
{
    // Apart from rounding, visible.x cancels out, leaving scale * centre.x minus half the view.
    const int32_t x = visible.x + roundToPixel(scale * (centre.x - (visible.x + view.width * 0.5) / scale));
    const int32_t y = visible.y + roundToPixel(scale * (centre.y - (visible.y + view.height * 0.5) / scale));
    return {atLeastZero(x), atLeastZero(y)};
}

double zoomForSpan(int32_t pictureWidth, double x1, double x2, double factor)
{
    // A span of 200 in a 1000 pixel picture with factor 0.5 gives 2.5. A reversed span turns
    // negative and ends at zoom 1.
    return clampZoom(pictureWidth / (x2 - x1) * factor);
}

korvo::CPoint scrollToShowRect(double x1, double y1, double x2, double y2, double scale, const korvo::CRect& visible)
{
    // At scale 2 the span 200 to 400 covers 400 to 800; a 600 pixel view leaves a margin of 100,
    // so x is 300.
    const int32_t x = roundToPixel(scale * x1) - roundToPixel((visible.width - (scale * x2 - scale * x1)) * 0.5);
    const int32_t y = roundToPixel(scale * y1) - roundToPixel((visible.height - (scale * y2 - scale * y1)) * 0.5);
    return {atLeastZero(x), atLeastZero(y)};
}

}
