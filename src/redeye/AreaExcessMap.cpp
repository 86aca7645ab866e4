/*
 * Lays an area's red excess out as a grid over its box and grows connected parts of the area in
 * it. Cells outside the area hold noPoint, so a walk stays inside the area without searching its
 * list of points. The taken marks stay in the map, so a later walk does not spread into points
 * that an earlier one took.
 */
#include "redeye/AreaExcessMap.h"

#include <algorithm>
#include <utility>

namespace imgu {

CAreaExcessMap::CAreaExcessMap(const CPixelArea& area, const SConstPixelPlane& pixels)
    : m_minX(area.minX)
    , m_minY(area.minY)
    , m_width(area.width)
    , m_height(area.height)
    , m_excess(static_cast<size_t>(area.width) * static_cast<size_t>(area.height), noPoint)
    , m_taken(m_excess.size(), 0)
{
    // Raised to 0 because an excess of -1 would equal noPoint and drop the point from the area.
    for (const SAreaPoint& point : area.getPoints())
        m_excess[cell(point.x, point.y)] =
            static_cast<int16_t>(std::max(redExcessAt(pixels.pixel(point.x, point.y)), 0));
}

korvo::CRect CAreaExcessMap::clippedBox(const CPixelArea& box, int32_t reach) const
{
    const int32_t firstX = std::max(box.minX - reach, m_minX);
    const int32_t firstY = std::max(box.minY - reach, m_minY);
    const int32_t lastX = std::min(box.maxX + reach, m_minX + m_width - 1);
    const int32_t lastY = std::min(box.maxY + reach, m_minY + m_height - 1);
    // Both ends count: columns 10 to 19 are 10 wide. A box that lies beyond the reach gives a
    // width or height of 0 or less.
    return {firstX, firstY, lastX - firstX + 1, lastY - firstY + 1};
}

std::vector<SAreaPoint> grownCore(CAreaExcessMap& map, const SAreaPoint& seed, int32_t leastExcess, int32_t width)
{
    std::vector<SAreaPoint> core{seed};
    map.take(seed.x, seed.y);
    // The list is both the result and the queue. The loop uses an index and copies the point,
    // because push_back may move the elements.
    for (size_t next = 0; next < core.size(); ++next) {
        const SAreaPoint point = core[next];
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int32_t x = point.x + dx;
            const int32_t y = point.y + dy;
            if (map.holds(x, y) && !map.isTaken(x, y) && map.excessAt(x, y) >= leastExcess) {
                // Marked when added, not when visited, or two neighbours could add the same point
                // twice.
                map.take(x, y);
                core.push_back({y * width + x, x, y});
            }
        }
    }
    return core;
}

}
