// Turns a window shape mask into a GDI region for SetWindowRgn: the mask's
// covered rectangles (CMaskToRects) go to ExtCreateRegion in chunks of at
// most 4094 rectangles, and the chunk regions are joined. When a chunk
// cannot be made the whole region is built again rectangle by rectangle.
// One object serves one conversion. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/window/MaskToRects.h"
#include "korvo/gui/window/WindowShapeMask.h"

#include "winapi/gdi32.h"

#include <cstdint>

namespace korvo::gui::win32 {

class CRegionCreator : public CObject {
public:
    // Rectangles per ExtCreateRegion call.
    static constexpr int32_t chunkSize = 4094;

    // True with a null region when the mask covers the whole window (no
    // region is needed); true with a region that the caller owns; false when
    // no region could be made (an empty mask among them).
    static bool regionFromMask(const IWindowShapeMask& mask, HRGN& region);

    CRegionCreator();

    // The conversion regionFromMask runs on a fresh object.
    bool convert(const IWindowShapeMask& mask, HRGN& region);

protected:
    // The region of one chunk's data; null when it cannot be made.
    virtual HRGN createChunkRegion(const RGNDATA* data, DWORD size);

private:
    void collect(const IWindowShapeMask& mask);
    HRGN createRegion();
    HRGN createRegionByRects();

    P<CMaskToRects> m_maskToRects;
    TSimpleArray<RECT> m_rects;
};

}
