// An area's points laid out in its box with their red excess, for walks
// that grow a part of the area from a seed through its deeper red points:
// the deep-red cores of a large area (DeepRedCores.h) and the pupil trimmed
// from a rescued one (PupilTrim.h).
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace imgu {

// The area's points laid out in its box: each one's red excess (none
// outside the area) and whether a walk took it.
class CAreaExcessMap {
public:
    // The area's geometry must be computed; an excess below 0 is kept as 0.
    CAreaExcessMap(const CPixelArea& area, const SConstPixelPlane& pixels);

    bool holds(int32_t x, int32_t y) const
    {
        return x >= m_minX && y >= m_minY && x < m_minX + m_width && y < m_minY + m_height
            && m_excess[cell(x, y)] != noPoint;
    }
    int32_t excessAt(int32_t x, int32_t y) const { return m_excess[cell(x, y)]; }
    // The part of the box, widened by the reach on each side, that lies in
    // the map's box.
    korvo::CRect clippedBox(const CPixelArea& box, int32_t reach) const;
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
std::vector<SAreaPoint> grownCore(CAreaExcessMap& map, const SAreaPoint& seed, int32_t leastExcess, int32_t width);

}
