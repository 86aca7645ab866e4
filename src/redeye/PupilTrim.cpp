#include "redeye/PupilTrim.h"

#include "redeye/AreaExcessMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imgu {

korvo::P<CPixelArea> trimmedPupil(CPixelArea& area, const SConstPixelPlane& pixels)
{
    area.computeGeometry();
    korvo::P<CPixelArea> trimmed = korvo::adopt(new CPixelArea(pixels.width, pixels.height));
    const std::vector<SAreaPoint>& points = area.getPoints();
    if (points.empty()) {
        trimmed->computeGeometry();
        return trimmed;
    }
    CAreaExcessMap map(area, pixels);
    std::vector<int32_t> ranked;
    ranked.reserve(points.size());
    for (const SAreaPoint& point : points)
        ranked.push_back(map.excessAt(point.x, point.y));
    const auto deepest = std::ranges::max_element(
        points, {}, [&](const SAreaPoint& point) { return map.excessAt(point.x, point.y); });
    const auto rank = static_cast<size_t>(deepestExcessRank * double(ranked.size() - 1));
    std::nth_element(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(rank), ranked.end());
    const auto leastExcess = static_cast<int32_t>(std::ceil(leastShareOfDeepestExcess * ranked[rank]));
    for (const SAreaPoint& point : grownCore(map, *deepest, leastExcess, area.imageWidth))
        trimmed->addPoint(point.index, point.x, point.y);
    trimmed->computeGeometry();
    return trimmed;
}

}
