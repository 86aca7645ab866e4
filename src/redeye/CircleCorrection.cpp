/*
 * Works out which pixels a correction circle covers and how far each one's red and blue move
 * towards green. The constructor settles all that later calls read: the clamped box and, with an
 * eye area, a map of the area's reach over that box. getRowSpan then names the columns of a row to
 * visit and correct gives a pixel's new word; both leave the object unchanged. A span may hold
 * pixels that correct returns as they were.
 */
#include "redeye/CircleCorrection.h"

#include "redeye/ColourMeasures.h"

#include <algorithm>
#include <cmath>

namespace imgu {

namespace {

int32_t roundInto(double value, int32_t first, int32_t size)
{
    return std::clamp(roundToInt(value), first, first + size - 1);
}

// The weight is the share of the distance from green that is kept: red 200, green 80 and weight
// 0.25 give 110.
uint32_t movedTowardsGreen(uint32_t channel, uint32_t green, double weight)
{
    const double moved = (1.0 - weight) * (double(green) - double(channel)) + double(channel);
    return static_cast<uint8_t>(roundToInt(moved));
}

}

CCircleCorrection::CCircleCorrection(double centreX, double centreY, double radius, const CPixelArea* eyeArea,
                                     int32_t areaOffsetX, int32_t areaOffsetY, int32_t pictureWidth,
                                     int32_t pictureHeight)
    : CCircleCorrection(centreX, centreY, radius, eyeArea, areaOffsetX, areaOffsetY,
                        {0, 0, pictureWidth, pictureHeight})
{
}

CCircleCorrection::CCircleCorrection(double centreX, double centreY, double radius, const CPixelArea* eyeArea,
                                     int32_t areaOffsetX, int32_t areaOffsetY, const korvo::CRect& bounds,
                                     int32_t softEdgeReach)
    : m_centreX(centreX)
    , m_centreY(centreY)
    , m_radius(radius)
    , m_eyeArea(eyeArea)
    , m_areaOffsetX(areaOffsetX)
    , m_areaOffsetY(areaOffsetY)
    , m_bounds(bounds)
{
    // roundInto needs at least one place, so m_box keeps its default of no rows.
    if (bounds.width <= 0 || bounds.height <= 0)
        return;
    m_box.x0 = roundInto(centreX - radius, bounds.x, bounds.width);
    m_box.x1 = roundInto(centreX + radius, bounds.x, bounds.width);
    m_box.y0 = roundInto(centreY - radius, bounds.y, bounds.height);
    m_box.y1 = roundInto(centreY + radius, bounds.y, bounds.height);
    // Has to follow the box, which sets the map's origin and size.
    if (eyeArea)
        markAreaReach(softEdgeReach);
}

void CCircleCorrection::markAreaReach(int32_t softEdgeReach)
{
    const int64_t boxWidth = int64_t{m_box.x1} - m_box.x0 + 1;
    const int64_t boxHeight = int64_t{m_box.y1} - m_box.y0 + 1;
    m_areaReach.assign(static_cast<size_t>(boxWidth * boxHeight), beyondArea);
    const auto mark = [&](int64_t x, int64_t y, EAreaReach reach) {
        const int64_t u = x - m_box.x0;
        const int64_t v = y - m_box.y0;
        if (u < 0 || v < 0 || u >= boxWidth || v >= boxHeight)
            return;
        EAreaReach& at = m_areaReach[static_cast<size_t>(v * boxWidth + u)];
        // The marks rise from beyondArea to areaPoint, so the larger one wins and a neighbour's
        // soft edge cannot overwrite a point.
        at = std::max(at, reach);
    };
    for (const SAreaPoint& point : m_eyeArea->getPoints()) {
        const int64_t x = int64_t{point.x} + m_areaOffsetX;
        const int64_t y = int64_t{point.y} + m_areaOffsetY;
        for (int32_t dy = -softEdgeReach; dy <= softEdgeReach; ++dy) {
            for (int32_t dx = -softEdgeReach; dx <= softEdgeReach; ++dx) {
                // With a reach of 2, the offset (1, 1) is marked (2 <= 4) and (2, 1) is not (5 >
                // 4).
                if (dx * dx + dy * dy <= softEdgeReach * softEdgeReach)
                    mark(x + dx, y + dy, areaSoftEdge);
            }
        }
        mark(x, y, areaPoint);
    }
}

SRowSpan CCircleCorrection::getRowSpan(int32_t y) const
{
    const double dy = roundToInt(std::fabs(m_centreY - y));
    if (m_radius < dy)
        return {};
    const double halfWidth = std::sqrt(m_radius * m_radius - dy * dy);
    // If the row's columns all lie beyond the bounds, both ends clamp to the same edge and the
    // span is one pixel.
    const int32_t from = roundInto(m_centreX - halfWidth, m_bounds.x, m_bounds.width);
    const int32_t to = roundInto(m_centreX + halfWidth, m_bounds.x, m_bounds.width);
    return {from, to - from + 1};
}

uint32_t CCircleCorrection::correct(uint32_t word, int32_t x, int32_t y) const
{
    const double dx = x - m_centreX;
    const double dy = y - m_centreY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Written as negations so that a radius or distance that is not a number also leaves the word
    // alone.
    if (!(m_radius > 0.0) || !(distance <= m_radius))
        return word;
    const EAreaReach reach = areaReachOf(x, y);
    if (m_eyeArea && reach == beyondArea)
        return word;
    const double t = distance / m_radius;
    // Below the rim the cube is the smaller weight, so points of the area change more: at half the
    // radius 0.125 is kept, against 0.25.
    const double weight = reach == areaPoint ? t * t * t : t * t;
    const uint32_t red = word >> 16 & 0xFF;
    const uint32_t green = word >> 8 & 0xFF;
    const uint32_t blue = word & 0xFF;
    return (word & 0xFF00FF00u) | movedTowardsGreen(red, green, weight) << 16
        | movedTowardsGreen(blue, green, weight);
}

CCircleCorrection::EAreaReach CCircleCorrection::areaReachOf(int32_t x, int32_t y) const
{
    if (m_areaReach.empty() || x < m_box.x0 || x > m_box.x1 || y < m_box.y0 || y > m_box.y1)
        return beyondArea;
    // Must match the layout markAreaReach fills; x1 is inclusive, hence the 1.
    const int64_t boxWidth = int64_t{m_box.x1} - m_box.x0 + 1;
    return m_areaReach[static_cast<size_t>((int64_t{y} - m_box.y0) * boxWidth + (x - m_box.x0))];
}

}
