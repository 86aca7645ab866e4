#include "redeye/DeepRedCores.h"

#include "korvo/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace imgu {

namespace {

constexpr int32_t deepestExcess = 255;

// The area's points laid out in its box: each one's red excess (none
// outside the area) and whether a core took it.
class CAreaExcessMap {
public:
    CAreaExcessMap(const CPixelArea& area, const SConstPixelPlane& pixels)
        : m_minX(area.minX)
        , m_minY(area.minY)
        , m_width(area.width)
        , m_height(area.height)
        , m_excess(static_cast<size_t>(area.width) * static_cast<size_t>(area.height), noPoint)
        , m_taken(m_excess.size(), 0)
    {
        for (const SAreaPoint& point : area.getPoints())
            m_excess[cell(point.x, point.y)] =
                static_cast<int16_t>(std::max(redExcessAt(pixels.pixel(point.x, point.y)), 0));
    }

    bool holds(int32_t x, int32_t y) const
    {
        return x >= m_minX && y >= m_minY && x < m_minX + m_width && y < m_minY + m_height
            && m_excess[cell(x, y)] != noPoint;
    }
    int32_t excessAt(int32_t x, int32_t y) const { return m_excess[cell(x, y)]; }
    // The part of the box, widened by the reach on each side, that lies in
    // the map's box.
    korvo::CRect clippedBox(const CPixelArea& box, int32_t reach) const
    {
        const int32_t firstX = std::max(box.minX - reach, m_minX);
        const int32_t firstY = std::max(box.minY - reach, m_minY);
        const int32_t lastX = std::min(box.maxX + reach, m_minX + m_width - 1);
        const int32_t lastY = std::min(box.maxY + reach, m_minY + m_height - 1);
        return {firstX, firstY, lastX - firstX + 1, lastY - firstY + 1};
    }
    bool isTaken(int32_t x, int32_t y) const { return m_taken[cell(x, y)] != 0; }
    void take(int32_t x, int32_t y) { m_taken[cell(x, y)] = 1; }

private:
    static constexpr int16_t noPoint = -1;

    size_t cell(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y - m_minY) * static_cast<size_t>(m_width) + static_cast<size_t>(x - m_minX);
    }

    int32_t m_minX;
    int32_t m_minY;
    int32_t m_width;
    int32_t m_height;
    std::vector<int16_t> m_excess;
    std::vector<uint8_t> m_taken;
};

// The points joined to the seed through untaken points of at least the
// excess, all taken.
std::vector<SAreaPoint> grownCore(CAreaExcessMap& map, const SAreaPoint& seed, int32_t leastExcess, int32_t width)
{
    std::vector<SAreaPoint> core{seed};
    map.take(seed.x, seed.y);
    for (size_t next = 0; next < core.size(); ++next) {
        const SAreaPoint point = core[next];
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int32_t x = point.x + dx;
            const int32_t y = point.y + dy;
            if (map.holds(x, y) && !map.isTaken(x, y) && map.excessAt(x, y) >= leastExcess) {
                map.take(x, y);
                core.push_back({y * width + x, x, y});
            }
        }
    }
    return core;
}

// Whether the core's mean red excess stands well above that of the area's
// points round it.
bool standsAboveItsRing(const CAreaExcessMap& map, const CPixelArea& core)
{
    double coreSum = 0.0;
    for (const SAreaPoint& point : core.getPoints())
        coreSum += map.excessAt(point.x, point.y);
    const korvo::CRect ring = map.clippedBox(core, std::max(core.width, core.height));
    double ringSum = 0.0;
    int32_t ringCount = 0;
    for (int32_t y = ring.y; y < ring.y + ring.height; ++y) {
        for (int32_t x = ring.x; x < ring.x + ring.width; ++x) {
            if (!map.holds(x, y) || core.contains(y * core.imageWidth + x))
                continue;
            ringSum += map.excessAt(x, y);
            ++ringCount;
        }
    }
    const double coreMean = coreSum / core.getPointCount();
    const double ringMean = ringCount > 0 ? ringSum / ringCount : 0.0;
    return coreMean >= leastCoreExcessOverRing * ringMean;
}

}

std::vector<korvo::P<CPixelArea>> deepRedCoresOf(CPixelArea& area, const SConstPixelPlane& pixels)
{
    std::vector<korvo::P<CPixelArea>> cores;
    if (area.getPointCount() <= leastSplitAreaPoints)
        return cores;
    area.computeGeometry();
    CAreaExcessMap map(area, pixels);
    // The points by their red excess, deepest first.
    std::array<std::vector<SAreaPoint>, deepestExcess + 1> byExcess;
    for (const SAreaPoint& point : area.getPoints())
        byExcess[static_cast<size_t>(map.excessAt(point.x, point.y))].push_back(point);
    const double largestCore = largestCoreShareOfArea * area.getPointCount();
    for (int32_t excess = deepestExcess; excess > 0; --excess) {
        for (const SAreaPoint& seed : byExcess[static_cast<size_t>(excess)]) {
            if (map.isTaken(seed.x, seed.y))
                continue;
            const auto leastExcess = static_cast<int32_t>(std::ceil(coreShareOfPeak * excess));
            const std::vector<SAreaPoint> points = grownCore(map, seed, leastExcess, area.imageWidth);
            if (std::cmp_less(points.size(), leastCorePoints) || static_cast<double>(points.size()) > largestCore)
                continue;
            korvo::P<CPixelArea> core = korvo::adopt(new CPixelArea(area.imageWidth, area.imageHeight));
            for (const SAreaPoint& point : points)
                core->addPoint(point.index, point.x, point.y);
            core->computeGeometry();
            if (!standsAboveItsRing(map, *core))
                continue;
            core->state = CPixelArea::stateListed;
            cores.push_back(std::move(core));
        }
    }
    return cores;
}

}
