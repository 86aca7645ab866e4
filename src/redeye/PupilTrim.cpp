#include "redeye/PupilTrim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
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
    std::vector<int32_t> excesses;
    excesses.reserve(points.size());
    for (const SAreaPoint& point : points)
        excesses.push_back(redExcessAt(pixels.pixel(point.x, point.y)));
    std::vector<int32_t> ranked = excesses;
    const auto rank = static_cast<size_t>(deepestExcessRank * double(ranked.size() - 1));
    std::nth_element(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(rank), ranked.end());
    const double least = leastShareOfDeepestExcess * ranked[rank];
    // The points of the box, by their place in it: -1 outside the area or
    // too shallow, else their index among the area's points.
    const int32_t boxWidth = area.maxX - area.minX + 1;
    std::vector<int32_t> deepPoints(static_cast<size_t>(boxWidth) * static_cast<size_t>(area.height), -1);
    const auto placeOf = [&](int32_t x, int32_t y) {
        return static_cast<size_t>(y - area.minY) * static_cast<size_t>(boxWidth)
            + static_cast<size_t>(x - area.minX);
    };
    size_t deepest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (excesses[i] >= least)
            deepPoints[placeOf(points[i].x, points[i].y)] = static_cast<int32_t>(i);
        if (excesses[i] > excesses[deepest])
            deepest = i;
    }
    std::vector<size_t> joined{deepest};
    deepPoints[placeOf(points[deepest].x, points[deepest].y)] = -1;
    for (size_t next = 0; next < joined.size(); ++next) {
        const SAreaPoint& point = points[joined[next]];
        trimmed->addPoint(point.index, point.x, point.y);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int32_t x = point.x + dx;
            const int32_t y = point.y + dy;
            if (x < area.minX || y < area.minY || x > area.maxX || y > area.maxY)
                continue;
            int32_t& place = deepPoints[placeOf(x, y)];
            if (place >= 0)
                joined.push_back(static_cast<size_t>(std::exchange(place, -1)));
        }
    }
    trimmed->computeGeometry();
    return trimmed;
}

}
