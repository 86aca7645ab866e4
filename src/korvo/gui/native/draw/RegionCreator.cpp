/*
 * Turns a window shape mask into a GDI region. The mask becomes a list of rectangles, which is
 * built into regions chunk by chunk with ExtCreateRegion and joined; when a chunk cannot be made,
 * the work starts over with one CreateRectRgn for each rectangle. The region handed out is the
 * caller's to delete, while regions joined or given up on the way are deleted here.
 */
#include "korvo/gui/native/draw/RegionCreator.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvo::gui::win32 {

namespace {

// Joins `part` into `result` and deletes it; on failure both are deleted
// and `result` becomes null.
void joinAndDelete(HRGN& result, HRGN part)
{
    if (CombineRgn(result, result, part, RGN_OR) == RGN_ERROR) {
        DeleteObject(result);
        result = nullptr;
    }
    // CombineRgn leaves its source regions alone, so `part` has to be deleted whether or not the
    // join worked.
    DeleteObject(part);
}

// Needs at least one rectangle, as the first one seeds the result; createRegion never passes an
// empty chunk.
RECT boundsOf(const RECT* rects, int32_t count)
{
    RECT bounds = rects[0];
    for (int32_t i = 1; i < count; ++i) {
        bounds.left = std::min(bounds.left, rects[i].left);
        bounds.top = std::min(bounds.top, rects[i].top);
        bounds.right = std::max(bounds.right, rects[i].right);
        bounds.bottom = std::max(bounds.bottom, rects[i].bottom);
    }
    return bounds;
}

}

bool CRegionCreator::regionFromMask(const IWindowShapeMask& mask, HRGN& region)
{
    return adopt(new CRegionCreator)->convert(mask, region);
}

CRegionCreator::CRegionCreator() : m_maskToRects(adopt(new CMaskToRects)), m_rects(10)
{
}

// True with a null region means that one rectangle covers the whole mask, so no shape is needed.
// False means that no region came about, which includes a mask that gives no rectangles.
bool CRegionCreator::convert(const IWindowShapeMask& mask, HRGN& region)
{
    region = nullptr;
    collect(mask);
    const CSize size = mask.getMaskSize();
    if (m_rects.m_nSize == 1) {
        const RECT& only = m_rects.getAt(0);
        if (only.left == 0 && only.top == 0 && only.right == size.width && only.bottom == size.height)
            return true;
    }
    region = createRegion();
    return region != nullptr;
}

HRGN CRegionCreator::createChunkRegion(const RGNDATA* data, DWORD size)
{
    return ExtCreateRegion(nullptr, size, data);
}

void CRegionCreator::collect(const IWindowShapeMask& mask)
{
    // Drops what an earlier call may have left in the list.
    m_rects.m_nSize = 0;
    m_maskToRects->convert(mask);
    const TSimpleArray<CRect>& rects = m_maskToRects->getRects();
    for (int32_t i = 0; i < rects.m_nSize; ++i) {
        const CRect& rect = rects.getAt(i);
        // RECT holds edges, with right and bottom exclusive: x 4 and width 3 become left 4 and
        // right 7.
        m_rects.add(RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
    }
}

HRGN CRegionCreator::createRegion()
{
    HRGN result = nullptr;
    std::vector<uint8_t> data;
    for (int32_t first = 0; first < m_rects.m_nSize; first += chunkSize) {
        // The last chunk may be shorter: if chunkSize were 4, 10 rectangles would go as 4, 4 and
        // 2.
        const int32_t count = std::min(chunkSize, m_rects.m_nSize - first);
        const RECT* rects = m_rects.m_pData + first;
        const auto rectBytes = static_cast<DWORD>(static_cast<size_t>(count) * sizeof(RECT));
        const RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count), rectBytes,
                                   boundsOf(rects, count)};
        // ExtCreateRegion reads the header and the rectangles from one continuous block.
        data.resize(sizeof(header) + rectBytes);
        std::memcpy(data.data(), &header, sizeof(header));
        std::memcpy(data.data() + sizeof(header), rects, rectBytes);
        HRGN chunk =
            createChunkRegion(reinterpret_cast<const RGNDATA*>(data.data()), static_cast<DWORD>(data.size()));
        if (!chunk) {
            // The fallback covers all rectangles again from the first, so the partial result is
            // deleted.
            if (result)
                DeleteObject(result);
            return createRegionByRects();
        }
        if (!result) {
            result = chunk;
        } else {
            joinAndDelete(result, chunk);
            // joinAndDelete has already deleted both regions here.
            if (!result)
                return nullptr;
        }
    }
    return result;
}

HRGN CRegionCreator::createRegionByRects()
{
    HRGN result = nullptr;
    for (int32_t i = 0; i < m_rects.m_nSize; ++i) {
        const RECT& rect = m_rects.getAt(i);
        HRGN part = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
        if (!part) {
            if (result)
                DeleteObject(result);
            return nullptr;
        }
        if (!result) {
            result = part;
        } else {
            joinAndDelete(result, part);
            if (!result)
                return nullptr;
        }
    }
    return result;
}

}
