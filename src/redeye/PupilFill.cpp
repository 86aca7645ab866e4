/*
 * Fills a red area out to the circle that its edge pixels trace. The edge pixels give the circle,
 * and the area and circle together give a box within which two CBoxMarks of the same size are
 * kept. The first takes the area's points and then the glow joined to them; it must be complete
 * before the second is flooded from the box's border, because that flood treats it as a wall.
 * Whatever the flood has not reached becomes the new area.
 */
#include "redeye/PupilFill.h"

#include "redeye/CircleFit.h"
#include "redeye/PupilRegrowth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace imgu {

namespace {

// The pixels of a box of the buffer, each marked once.
class CBoxMarks {
public:
    CBoxMarks(int32_t firstX, int32_t firstY, int32_t lastX, int32_t lastY)
        : m_firstX(firstX)
        , m_firstY(firstY)
        , m_lastX(lastX)
        , m_lastY(lastY)
        , m_marks(static_cast<size_t>(lastX - firstX + 1) * static_cast<size_t>(lastY - firstY + 1), 0)
    {
    }

    bool holds(int32_t x, int32_t y) const { return x >= m_firstX && y >= m_firstY && x <= m_lastX && y <= m_lastY; }
    // Whether the pixel lies in the box unmarked; marks it.
    bool mark(int32_t x, int32_t y)
    {
        if (!holds(x, y))
            return false;
        uint8_t& marked = m_marks[static_cast<size_t>(y - m_firstY) * static_cast<size_t>(m_lastX - m_firstX + 1)
                                  + static_cast<size_t>(x - m_firstX)];
        // The exchange hands back the old mark, so a pixel gives true once only, which is what
        // ends both walks below.
        return !std::exchange(marked, uint8_t{1});
    }
    // Has no bounds check of its own: callers pass a pixel of the box or ask holds first.
    bool isMarked(int32_t x, int32_t y)
    {
        return m_marks[static_cast<size_t>(y - m_firstY) * static_cast<size_t>(m_lastX - m_firstX + 1)
                       + static_cast<size_t>(x - m_firstX)]
            != 0;
    }

private:
    int32_t m_firstX;
    int32_t m_firstY;
    int32_t m_lastX;
    int32_t m_lastY;
    std::vector<uint8_t> m_marks;
};

constexpr std::array<std::pair<int32_t, int32_t>, 4> neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

}

// Keeps each of the area's points, even those beyond the circle, since only the pixels joined to
// them are tested.
korvo::P<CPixelArea> filledPupil(CPixelArea& area, const SConstPixelPlane& pixels)
{
    area.computeGeometry();
    std::vector<std::pair<double, double>> edge;
    for (const SAreaPoint& point : area.getPoints()) {
        // The bounds come before the index, which would wrap otherwise: in a buffer 100 wide, (-1,
        // 5) gives 499, the last pixel of row 4. Pixels at the buffer's border count as edge.
        const bool onEdge = std::ranges::any_of(neighbours, [&](const std::pair<int32_t, int32_t>& step) {
            const int32_t x = point.x + step.first;
            const int32_t y = point.y + step.second;
            return x < 0 || y < 0 || x >= pixels.width || y >= pixels.height || !area.contains(y * pixels.width + x);
        });
        if (onEdge)
            edge.emplace_back(point.x, point.y);
    }
    std::optional<SFittedCircle> circle =
        edge.size() >= leastFittedEdgePixels ? fittedCircle(edge) : std::optional<SFittedCircle>{};
    // For an area 12 by 8 a radius of 13 is dropped, and the fill goes on without a circle.
    if (circle && circle->radius > largestFittedRadiusOfSide * std::max(area.width, area.height))
        circle.reset();
    // The box round the area and the circle, and a pixel more where the
    // buffer has one.
    const double reach = circle ? circle->radius + 0.5 : 0.0;
    // With minX 20, a centre at 24 and a radius of 6, the reach is 6.5, the floor of 17.5 is 17
    // and the box begins at 16. That spare column lets the outside flood pass round the pupil.
    const auto firstX = static_cast<int32_t>(
        std::max(std::min<double>(area.minX, circle ? std::floor(circle->centreX - reach) : area.minX) - 1.0, 0.0));
    const auto firstY = static_cast<int32_t>(
        std::max(std::min<double>(area.minY, circle ? std::floor(circle->centreY - reach) : area.minY) - 1.0, 0.0));
    const auto lastX = static_cast<int32_t>(
        std::min(std::max<double>(area.maxX, circle ? std::ceil(circle->centreX + reach) : area.maxX) + 1.0,
                 pixels.width - 1.0));
    const auto lastY = static_cast<int32_t>(
        std::min(std::max<double>(area.maxY, circle ? std::ceil(circle->centreY + reach) : area.maxY) + 1.0,
                 pixels.height - 1.0));
    // The area and the glow joined to it inside the circle.
    CBoxMarks pupil(firstX, firstY, lastX, lastY);
    // Both the result so far and the queue of the walk; it is read by index because appending may
    // move its elements.
    std::vector<std::pair<int32_t, int32_t>> joined;
    for (const SAreaPoint& point : area.getPoints()) {
        pupil.mark(point.x, point.y);
        joined.emplace_back(point.x, point.y);
    }
    // Without a circle nothing passes, so joined stays the area's own points.
    const auto isGlowInCircle = [&](int32_t x, int32_t y) {
        const uint8_t* pixel = pixels.pixel(x, y);
        return circle && std::hypot(x - circle->centreX, y - circle->centreY) <= reach
            && redExcessAt(pixel) >= leastGlowDepthOfRed * pixel[redByte];
    };
    for (size_t next = 0; next < joined.size(); ++next) {
        for (const auto& [dx, dy] : neighbours) {
            const int32_t x = joined[next].first + dx;
            const int32_t y = joined[next].second + dy;
            // The mark comes last, so that a pixel failing the glow test stays unmarked and open
            // to the outside flood.
            if (pupil.holds(x, y) && !pupil.isMarked(x, y) && isGlowInCircle(x, y) && pupil.mark(x, y))
                joined.emplace_back(x, y);
        }
    }
    // What the box's edge reaches without crossing the pupil lies outside
    // it; the rest of the box is the pupil and the holes it encloses.
    CBoxMarks outside(firstX, firstY, lastX, lastY);
    std::vector<std::pair<int32_t, int32_t>> walk;
    // Steps go sideways, up and down only, so a hole that opens just across a corner still counts
    // as enclosed.
    const auto reachOutside = [&](int32_t x, int32_t y) {
        if (outside.holds(x, y) && !pupil.isMarked(x, y) && outside.mark(x, y))
            walk.emplace_back(x, y);
    };
    // Where the box stops at the buffer's border there may be no spare pixel, and a gap in the
    // pupil open to that border counts as outside.
    for (int32_t x = firstX; x <= lastX; ++x) {
        reachOutside(x, firstY);
        reachOutside(x, lastY);
    }
    for (int32_t y = firstY; y <= lastY; ++y) {
        reachOutside(firstX, y);
        reachOutside(lastX, y);
    }
    while (!walk.empty()) {
        const auto [x, y] = walk.back();
        walk.pop_back();
        for (const auto& [dx, dy] : neighbours)
            reachOutside(x + dx, y + dy);
    }
    korvo::P<CPixelArea> filled = korvo::adopt(new CPixelArea(pixels.width, pixels.height));
    for (int32_t y = firstY; y <= lastY; ++y) {
        for (int32_t x = firstX; x <= lastX; ++x) {
            if (!outside.isMarked(x, y))
                filled->addPoint(y * pixels.width + x, x, y);
        }
    }
    filled->computeGeometry();
    return filled;
}

}
