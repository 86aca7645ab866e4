/*
 * Splits a large red area into its deep-red cores. The points are sorted into buckets by red
 * excess, and growth starts from the deepest point still free, so each core forms round its own
 * peak. The size limits come first, then the contrast with the ring. All steps share one excess
 * map, which gives the excess values and remembers the points taken.
 */
#include "redeye/DeepRedCores.h"

#include "redeye/AreaExcessMap.h"

#include "korvo/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace imgu {

namespace {

constexpr int32_t deepestExcess = 255;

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
            // Only the area's own points count, so pixels round it that are not in the area cannot
            // lower the ring's mean.
            if (!map.holds(x, y) || core.contains(y * core.imageWidth + x))
                continue;
            ringSum += map.excessAt(x, y);
            ++ringCount;
        }
    }
    const double coreMean = coreSum / core.getPointCount();
    // With no such points the mean is 0 and the core passes; a ring mean of 80 asks for a core
    // mean of at least 120.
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
    // Stops before 0: a point without red excess seeds no core.
    for (int32_t excess = deepestExcess; excess > 0; --excess) {
        for (const SAreaPoint& seed : byExcess[static_cast<size_t>(excess)]) {
            if (map.isTaken(seed.x, seed.y))
                continue;
            // Rounded up so that no point below the share gets in: a peak of 101 gives 65.65,
            // hence 66.
            const auto leastExcess = static_cast<int32_t>(std::ceil(coreShareOfPeak * excess));
            const std::vector<SAreaPoint> points = grownCore(map, seed, leastExcess, area.imageWidth);
            if (std::cmp_less(points.size(), leastCorePoints) || static_cast<double>(points.size()) > largestCore)
                continue;
            korvo::P<CPixelArea> core = korvo::adopt(new CPixelArea(area.imageWidth, area.imageHeight));
            for (const SAreaPoint& point : points)
                core->addPoint(point.index, point.x, point.y);
            // Must precede the ring test, which sizes the ring by the core's width and height.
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
