/*
 * Collects the points of one pixel group and derives box, centre, radius, centroid and colour
 * means from them. Adding a point only marks the geometry stale; computeGeometry sorts the points
 * and refills the geometry fields, and the binary search in contains depends on that order. A
 * moved area comes back with its geometry computed, a transposed one does not.
 */
#include "redeye/CPixelArea.h"

#include "redeye/ColourMeasures.h"
#include "redeye/PixelPlane.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace imgu {

CPixelArea::CPixelArea(int32_t bufferWidth, int32_t bufferHeight)
    : imageWidth(bufferWidth)
    , imageHeight(bufferHeight)
{
}

void CPixelArea::addPoint(int32_t index, int32_t x, int32_t y)
{
    points.push_back({index, x, y});
    geometryValid = false;
}

void CPixelArea::computeGeometry()
{
    // An empty area is never marked valid, and its fields keep the values they had.
    if (geometryValid || points.empty())
        return;
    std::sort(points.begin(), points.end(),
              [](const SAreaPoint& a, const SAreaPoint& b) { return a.index < b.index; });
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    for (const SAreaPoint& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    // Both edge columns count for the width but not for the spans: columns 3 to 7 and rows 2 to 5
    // give width 5, height 4, centre (5, 3.5), spans 4 and 3, and so radius 2.5.
    width = maxX - minX + 1;
    height = maxY - minY + 1;
    centreX = (minX + maxX) / 2.0;
    centreY = (minY + maxY) / 2.0;
    const double spanX = maxX - minX;
    const double spanY = maxY - minY;
    radius = std::sqrt(spanX * spanX + spanY * spanY) / 2.0;
    geometryValid = true;
}

bool CPixelArea::contains(int32_t index) const
{
    assert(geometryValid || points.empty());
    // The order compares indexes alone, so the zero coordinates of the probe do not matter.
    return std::binary_search(points.begin(), points.end(), SAreaPoint{index, 0, 0},
                              [](const SAreaPoint& a, const SAreaPoint& b) { return a.index < b.index; });
}

korvo::P<CPixelArea> CPixelArea::transposed() const
{
    korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(imageHeight, imageWidth));
    // In a buffer 10 wide and 4 high, point (7, 2) with index 27 becomes (2, 7) with index 7 * 4 +
    // 2 = 30. The new indexes do not arrive in ascending order, and the state stays stateNew.
    for (const SAreaPoint& point : points)
        area->addPoint(point.x * imageHeight + point.y, point.y, point.x);
    return area;
}

korvo::P<CPixelArea> CPixelArea::moved(int32_t offsetX, int32_t offsetY, korvo::CSize buffer) const
{
    korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(buffer.width, buffer.height));
    for (const SAreaPoint& point : points) {
        const int32_t x = point.x + offsetX;
        const int32_t y = point.y + offsetY;
        // Nothing is clipped here: the offset must keep x inside the new buffer, or the index
        // would name a pixel of another row.
        area->addPoint(y * buffer.width + x, x, y);
    }
    area->computeGeometry();
    area->state = state;
    return area;
}

void CPixelArea::getCentroid(double& x, double& y) const
{
    double sumX = 0.0;
    double sumY = 0.0;
    for (const SAreaPoint& point : points) {
        sumX += point.x;
        sumY += point.y;
    }
    // Dividing by 1 gives an empty area the centroid (0, 0) instead of 0 / 0.
    const double count = points.empty() ? 1.0 : double(points.size());
    x = sumX / count;
    y = sumY / count;
}

void CPixelArea::computeColourStatistics(const uint8_t* pixels)
{
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    for (const SAreaPoint& point : points) {
        const uint8_t* pixel = pixels + int64_t{point.index} * 4;
        double h = 0.0;
        double s = 0.0;
        double v = 0.0;
        rgbToHsvNormalised(pixel[redByte], pixel[greenByte], pixel[blueByte], h, s, v);
        hue += h;
        saturation += s;
        value += v;
        red += pixel[redByte] / 255.0;
        green += pixel[greenByte] / 255.0;
        blue += pixel[blueByte] / 255.0;
    }
    const double count = points.empty() ? 1.0 : double(points.size());
    meanHue = hue / count * 360.0;
    meanSaturation = saturation / count * 100.0;
    meanValue = value / count * 100.0;
    meanRed = red / count * 255.0;
    meanGreen = green / count * 255.0;
    meanBlue = blue / count * 255.0;
}

}
