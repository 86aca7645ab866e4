/*
 * Regrows a pupil from a red area by walking outwards from its points through neighbouring pixels.
 * Both public functions only choose a reach and leave the work to regrownWithin, which walks twice
 * from the same seeds: first through deep red pixels to learn the brightest red, then through
 * those also bright enough against it. CTakenPixels keeps each walk within the box and from taking
 * a pixel twice.
 */
#include "redeye/PupilRegrowth.h"

#include "korvo/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace imgu {

namespace {

// The pixels of the box (in the pixels) that a walk has taken.
class CTakenPixels {
public:
    CTakenPixels(const korvo::CRect& box, int32_t pixelsWidth)
        : m_box(box)
        , m_pixelsWidth(pixelsWidth)
        , m_taken(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0)
    {
    }

    // Whether the index lies in the box and was not taken before; takes it.
    bool take(int32_t index)
    {
        // The index is split by the width of the whole buffer, then shifted to the box: 1234 in a
        // buffer 100 wide is column 34, row 12, which in a box at (30, 10) is (4, 2).
        const int32_t x = index % m_pixelsWidth - m_box.x;
        const int32_t y = index / m_pixelsWidth - m_box.y;
        if (x < 0 || y < 0 || x >= m_box.width || y >= m_box.height)
            return false;
        uint8_t& taken = m_taken[static_cast<size_t>(y) * static_cast<size_t>(m_box.width) + static_cast<size_t>(x)];
        return !std::exchange(taken, uint8_t{1});
    }

private:
    korvo::CRect m_box;
    int32_t m_pixelsWidth;
    std::vector<uint8_t> m_taken;
};

// The indexes of the pixels of the box joined to the seeds (in it) through
// pixels that pass, the seeds first.
template <class Passes>
std::vector<int32_t> joinedPixels(const std::vector<int32_t>& seeds, const korvo::CRect& box,
                                  const SConstPixelPlane& pixels, const Passes& passes)
{
    CTakenPixels taken(box, pixels.width);
    std::vector<int32_t> joined;
    // Seeds are not put to the passes test, but one outside the box or listed twice is dropped
    // here.
    for (const int32_t seed : seeds) {
        if (taken.take(seed))
            joined.push_back(seed);
    }
    // The list grows while it is read and so serves as the queue; it ends once no neighbour is
    // left to take.
    for (size_t next = 0; next < joined.size(); ++next) {
        const int32_t x = joined[next] % pixels.width;
        const int32_t y = joined[next] / pixels.width;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int32_t nextX = x + dx;
            const int32_t nextY = y + dy;
            // Checked before the index is made, as a step past a row's end would land in the next
            // row.
            if (nextX < 0 || nextY < 0 || nextX >= pixels.width || nextY >= pixels.height)
                continue;
            const int32_t index = nextY * pixels.width + nextX;
            if (passes(nextX, nextY) && taken.take(index))
                joined.push_back(index);
        }
    }
    return joined;
}

// The area's points and the glow's pixels joined to them within the reach
// of its centroid.
korvo::P<CPixelArea> regrownWithin(CPixelArea& area, const SConstPixelPlane& pixels, double reach)
{
    area.computeGeometry();
    double centreX = 0.0;
    double centreY = 0.0;
    area.getCentroid(centreX, centreY);
    // A centre of 10.4 and a reach of 3 give columns 7 to 14, cut to the buffer so that the box
    // holds real pixels only.
    const auto firstX = static_cast<int32_t>(std::max(std::floor(centreX - reach), 0.0));
    const auto firstY = static_cast<int32_t>(std::max(std::floor(centreY - reach), 0.0));
    const auto lastX = static_cast<int32_t>(std::min(std::ceil(centreX + reach), pixels.width - 1.0));
    const auto lastY = static_cast<int32_t>(std::min(std::ceil(centreY + reach), pixels.height - 1.0));
    const korvo::CRect box{firstX, firstY, lastX - firstX + 1, lastY - firstY + 1};
    std::vector<int32_t> seeds;
    for (const SAreaPoint& point : area.getPoints())
        seeds.push_back(point.index);
    // The box is square, so the distance test cuts off its corners.
    const auto isDeepRedNear = [&](int32_t x, int32_t y) {
        const uint8_t* pixel = pixels.pixel(x, y);
        return std::hypot(x - centreX, y - centreY) <= reach
            && redExcessAt(pixel) >= leastGlowDepthOfRed * pixel[redByte];
    };
    const std::vector<int32_t> deepRed = joinedPixels(seeds, box, pixels, isDeepRedNear);
    // Seeds count towards the brightest red too, whether or not they are deep red themselves.
    int32_t brightest = 0;
    for (const int32_t index : deepRed)
        brightest = std::max<int32_t>(brightest, pixels.pixel(index % pixels.width, index / pixels.width)[redByte]);
    // With a brightest red of 220 a pixel needs at least 110. Walking anew from the seeds, rather
    // than sifting deepRed, leaves out glow that is joined only across dimmer pixels.
    const auto isGlow = [&](int32_t x, int32_t y) {
        return isDeepRedNear(x, y) && pixels.pixel(x, y)[redByte] >= leastGlowShareOfBrightest * brightest;
    };
    korvo::P<CPixelArea> regrown = korvo::adopt(new CPixelArea(pixels.width, pixels.height));
    for (const int32_t index : joinedPixels(seeds, box, pixels, isGlow))
        regrown->addPoint(index, index % pixels.width, index / pixels.width);
    regrown->computeGeometry();
    return regrown;
}

}

korvo::P<CPixelArea> regrownPupil(CPixelArea& area, const SConstPixelPlane& pixels)
{
    // The width and height just below are read from this geometry, so it has to be computed before
    // regrownWithin does so again.
    area.computeGeometry();
    // An area 6 by 4 gets a reach of 15; a single pixel would get 2.5 and is raised to 3.
    return regrownWithin(area, pixels,
                         std::max(regrowthReachWidths * std::max(area.width, area.height), leastRegrowthReach));
}

korvo::P<CPixelArea> regrownSeedPupil(CPixelArea& seed, const SConstPixelPlane& pixels)
{
    // The reach does not grow with the seed, so the box is at most six pixels across: a centre at
    // 10.5 gives columns 8 to 13.
    return regrownWithin(seed, pixels, seedRegrowthReach);
}

}
