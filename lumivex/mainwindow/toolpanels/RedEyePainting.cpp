/*
 * Turns window points into the boxes that the drawing calls take, as x, y, width and height.
 * Colour and opacity are set before each shape that depends on them, and nothing is kept between
 * calls.
 */
#include "lumivex/mainwindow/toolpanels/RedEyePainting.h"

#include "lumivex/mainwindow/picture/ImageViewGeometry.h"

#include "korvo/Color.h"
#include "korvo/gui/image/ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lvx {

namespace {

constexpr int32_t smallestImageMarker = 31;
constexpr int32_t markerBorder = 34;
constexpr double selectionFillOpacity = 0.3;

constexpr korvo::CColor white = korvo::CColor::fromRGB(255, 255, 255);
constexpr korvo::CColor lightGrey = korvo::CColor::fromRGB(192, 192, 192);

}

void paintEyeMarker(korvo::gui::IDraw& draw, korvo::CPoint centre, int32_t windowRadius,
                    korvo::gui::IImage* selectionImage)
{
    // A radius of 10 gives a reach of 30 and so the ellipse; 12 gives 36 and the image in a 72 x
    // 72 box, its middle 4 pixels wide between the borders.
    const int32_t reach = 3 * windowRadius;
    const korvo::CRect box{centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
    if (reach < smallestImageMarker || !selectionImage) {
        draw.setColor(lightGrey);
        draw.drawEllipse(box, 1);
        return;
    }
    korvo::gui::CImagePainter().paintBordered(draw, box, *selectionImage,
                                              {markerBorder, markerBorder, markerBorder, markerBorder});
}

void paintSelectionRectangle(korvo::gui::IDraw& draw, korvo::CPoint press, korvo::CPoint current)
{
    // The drag may run in any direction: a press at (50, 80) and a pointer at (20, 100) give x 20,
    // y 80, width 30, height 20.
    const korvo::CRect rect{std::min(press.x, current.x), std::min(press.y, current.y),
                            std::abs(current.x - press.x), std::abs(current.y - press.y)};
    draw.setColor(white);
    draw.setOpacity(selectionFillOpacity);
    draw.fillRect(rect);
    draw.setOpacity(1.0);
    draw.drawRect(rect);
}

void paintSelectionCircle(korvo::gui::IDraw& draw, korvo::CPoint centre, korvo::CPoint rim)
{
    // A rim offset of (3, 4) gives radius 5 and a 10 x 10 box.
    const int32_t radius = roundToPixel(std::hypot(double(rim.x - centre.x), double(rim.y - centre.y)));
    draw.setColor(white);
    draw.setOpacity(1.0);
    draw.drawEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, 1);
    draw.drawLine(centre, rim);
}

}
