#include "korvo/gui/window/MaskToRects.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvo::gui {

namespace {

// Columns are the lines of a column split, rows those of a row split; the
// cells of a line run across it.
enum class EAxis { columns, rows };

struct SSpan {
    int32_t from;
    int32_t to;
};

// One conversion: splits areas of the mask along either axis and appends
// the covered rectangles.
class CMaskSplitter {
public:
    CMaskSplitter(const uint8_t* bits, CSize size, TSimpleArray<CRect>& rects)
        : m_bits(bits)
        , m_size(size)
        , m_rects(rects)
    {
    }

    // Runs of set lines become rectangles across the area, runs of clear
    // lines nothing; a block of equal mixed lines is split crosswise, where
    // every line is uniform, so the recursion is two deep at most.
    void split(EAxis axis, const CRect& area)
    {
        assert(area.width > 0 && area.height > 0);
        assert(area.x >= 0 && area.y >= 0 && int64_t{area.x} + area.width <= m_size.width
               && int64_t{area.y} + area.height <= m_size.height);
        const SSpan lines =
            axis == EAxis::columns ? SSpan{area.x, area.x + area.width} : SSpan{area.y, area.y + area.height};
        const SSpan cells =
            axis == EAxis::columns ? SSpan{area.y, area.y + area.height} : SSpan{area.x, area.x + area.width};
        int32_t start = lines.from;
        while (start < lines.to) {
            const ELineKind kind = scanLine(axis, start, cells);
            int32_t end = start + 1;
            if (kind == ELineKind::mixed) {
                while (end < lines.to && matchesPattern(axis, end, cells))
                    ++end;
                split(crosswise(axis), rectOf(axis, area, start, end));
            } else {
                const bool set = kind == ELineKind::allSet;
                while (end < lines.to && isUniform(axis, end, cells, set))
                    ++end;
                if (set)
                    append(rectOf(axis, area, start, end));
            }
            start = end;
        }
    }

private:
    enum class ELineKind { allSet, allClear, mixed };

    static EAxis crosswise(EAxis axis) { return axis == EAxis::columns ? EAxis::rows : EAxis::columns; }

    // The lines from .. to - 1 of the area, across its whole extent.
    static CRect rectOf(EAxis axis, const CRect& area, int32_t from, int32_t to)
    {
        if (axis == EAxis::columns)
            return {from, area.y, to - from, area.height};
        return {area.x, from, area.width, to - from};
    }

    bool isSet(EAxis axis, int32_t line, int32_t cell) const
    {
        const int32_t x = axis == EAxis::columns ? line : cell;
        const int32_t y = axis == EAxis::columns ? cell : line;
        return m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_size.width) + static_cast<size_t>(x)] != 0;
    }

    // Reads the line into the pattern.
    ELineKind scanLine(EAxis axis, int32_t line, SSpan cells)
    {
        m_pattern.clear();
        bool anySet = false;
        bool anyClear = false;
        for (int32_t cell = cells.from; cell < cells.to; ++cell) {
            const bool set = isSet(axis, line, cell);
            m_pattern.push_back(set);
            anySet = anySet || set;
            anyClear = anyClear || !set;
        }
        if (anySet && anyClear)
            return ELineKind::mixed;
        return anySet ? ELineKind::allSet : ELineKind::allClear;
    }

    bool matchesPattern(EAxis axis, int32_t line, SSpan cells) const
    {
        for (int32_t cell = cells.from; cell < cells.to; ++cell) {
            if (isSet(axis, line, cell) != m_pattern[static_cast<size_t>(cell - cells.from)])
                return false;
        }
        return true;
    }

    bool isUniform(EAxis axis, int32_t line, SSpan cells, bool set) const
    {
        for (int32_t cell = cells.from; cell < cells.to; ++cell) {
            if (isSet(axis, line, cell) != set)
                return false;
        }
        return true;
    }

    // Grows the list by doubling, so masks of many rectangles take linear
    // time rather than one reallocation per ten rectangles.
    void append(const CRect& rect)
    {
        if (m_rects.m_nSize == m_rects.m_nCapacity) {
            const int64_t doubled = std::max(int64_t{m_rects.m_nGrowStep}, int64_t{m_rects.m_nCapacity} * 2);
            m_rects.setCapacity(
                static_cast<int32_t>(std::min(doubled, int64_t{std::numeric_limits<int32_t>::max()})));
        }
        m_rects.add(rect);
    }

    const uint8_t* m_bits;
    CSize m_size;
    TSimpleArray<CRect>& m_rects;
    // The set bytes of the line that starts a block of equal mixed lines.
    std::vector<bool> m_pattern;
};

bool isAboveOrLeftOf(const CRect& a, const CRect& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}

void CMaskToRects::convert(const IWindowShapeMask& mask)
{
    rects.m_nSize = 0;
    const CSize size = mask.getMaskSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    const uint8_t* bits = mask.getMaskBits();
    if (!bits)
        throw CInvalidArgError(String("mask without bytes"), String("korvo::gui::CMaskToRects::convert"));
    CMaskSplitter splitter(bits, size, rects);
    splitter.split(EAxis::columns, CRect{0, 0, size.width, size.height});
    std::sort(rects.m_pData, rects.m_pData + rects.m_nSize, isAboveOrLeftOf);
}

}
