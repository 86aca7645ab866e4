/*
 * Finds the connected red areas of a buffer of four bytes a pixel by walking it in row order and
 * flood-filling from each red pixel that is still free. One CAreaGrower serves a whole walk, and
 * its flags keep a pixel from entering two areas. Results land in the areas member, which each
 * search replaces. The search in parts runs the same walk on each part, then merges the lists into
 * the order of a single walk.
 */
#include "redeye/CBaseRedPixelCollector.h"

#include "korvo/Errors.h"
#include "redeye/PixelPlane.h"

#include <algorithm>

namespace imgu {

namespace {

constexpr int64_t pixelsPerCollectorStep = 1000;

// One search: a flag per pixel for the pixels already in an area.
class CAreaGrower {
public:
    CAreaGrower(const uint8_t* buffer, int32_t width, int32_t height)
        : m_buffer(buffer)
        , m_width(width)
        , m_height(height)
        , m_taken(static_cast<size_t>(int64_t{width} * height), false)
    {
    }

    bool isFree(int64_t index) const { return !m_taken[static_cast<size_t>(index)] && isRed(index); }

    // The 4-connected red pixels around the seed, which must be free.
    void grow(CPixelArea& area, int64_t seed)
    {
        // The seed is taken before the walk starts, or a red neighbour would push it a second
        // time. It is also the first point added to the area.
        take(seed);
        m_pending.push_back(seed);
        while (!m_pending.empty()) {
            const int64_t index = m_pending.back();
            m_pending.pop_back();
            const auto x = static_cast<int32_t>(index % m_width);
            const auto y = static_cast<int32_t>(index / m_width);
            area.addPoint(static_cast<int32_t>(index), x, y);
            // The border tests keep the fill from wrapping round: in a buffer 5 wide, index 5 is x
            // 0 of row 1, and index 4 is the far end of row 0, not its neighbour.
            if (x > 0)
                visit(index - 1);
            if (x + 1 < m_width)
                visit(index + 1);
            if (y > 0)
                visit(index - m_width);
            if (y + 1 < m_height)
                visit(index + m_width);
        }
    }

private:
    bool isRed(int64_t index) const { return m_buffer[index * 4 + redByte] != 0; }
    void take(int64_t index) { m_taken[static_cast<size_t>(index)] = true; }
    void visit(int64_t index)
    {
        // Taken when pushed, not when popped: a pixel reached from two sides would otherwise be
        // pending twice and enter the area twice.
        if (isFree(index)) {
            take(index);
            m_pending.push_back(index);
        }
    }

    const uint8_t* m_buffer;
    int32_t m_width;
    int32_t m_height;
    std::vector<bool> m_taken;
    std::vector<int64_t> m_pending;
};

}

void CBaseRedPixelCollector::findAllPixelAreas(const uint8_t* buffer, int32_t width, int32_t height,
                                               int32_t minPoints, int32_t minWidth, int32_t minHeight,
                                               IProgressReactor* reactor)
{
    areas.clear();
    if (width <= 0 || height <= 0)
        return;
    CAreaGrower grower(buffer, width, height);
    const int64_t pixelCount = int64_t{width} * height;
    for (int64_t index = 0; index < pixelCount; ++index) {
        if (reactor && index % pixelsPerCollectorStep == 0) {
            reactor->step();
            if (reactor->isAborted())
                throw korvo::CError(korvo::String("CBaseRedPixelCollector::findAllPixelAreas - abort by User"));
        }
        if (!grower.isFree(index))
            continue;
        korvo::P<CPixelArea> area = korvo::adopt(new CPixelArea(width, height));
        grower.grow(*area, index);
        area->computeGeometry();
        // An area too small is dropped, but its pixels stay taken, so the walk does not grow it
        // again from its next pixel.
        if (area->getPointCount() >= minPoints && area->width >= minWidth && area->height >= minHeight) {
            area->state = CPixelArea::stateListed;
            areas.push_back(std::move(area));
        }
    }
}

void CBaseRedPixelCollector::findPixelAreasInParts(const std::vector<SBufferPart>& parts, korvo::CSize whole,
                                                   int32_t minPoints, int32_t minWidth, int32_t minHeight)
{
    std::vector<korvo::P<CPixelArea>> found;
    for (const SBufferPart& part : parts) {
        findAllPixelAreas(part.pixels, part.box.width, part.box.height, minPoints, minWidth, minHeight, nullptr);
        // The next part's search clears areas, so the results are gathered in found, moved to the
        // whole buffer's coordinates.
        for (const korvo::P<CPixelArea>& area : areas)
            found.push_back(area->moved(part.box.x, part.box.y, whole));
    }
    // The order of the whole buffer's search: by the first point, whose
    // index the search meets first.
    std::sort(found.begin(), found.end(), [](const korvo::P<CPixelArea>& a, const korvo::P<CPixelArea>& b) {
        // Areas that share no pixel have different first indexes, so there are no ties to order.
        return a->getPoints().front().index < b->getPoints().front().index;
    });
    areas = std::move(found);
}

}
