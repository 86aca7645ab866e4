// The red-pixel collector: the list of areas that the last search found.
//
// Areas are the 4-connected components of red pixels (left, right, upper
// and lower neighbours; pixels that touch only at a corner belong to two
// areas), grown by one flood fill each. Each area that is large enough
// enters the list with state 1. With a reactor, the search reports a step
// and asks isAborted at every 1000th pixel (the first included); an abort is
// CError "CBaseRedPixelCollector::findAllPixelAreas - abort by User".
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "redeye/CPixelArea.h"
#include "redeye/PixelCollector.h"

#include <vector>

namespace imgu {

// A part of a larger packed buffer, held apart from it.
struct SBufferPart {
    // box.width x box.height pixels.
    const uint8_t* pixels;
    // In the larger buffer.
    korvo::CRect box;
};

class CBaseRedPixelCollector : public korvo::CObject, public IPixelCollector {
public:
    CBaseRedPixelCollector() = default;

    void findAllPixelAreas(const uint8_t* buffer, int32_t width, int32_t height, int32_t minPoints, int32_t minWidth,
                           int32_t minHeight, IProgressReactor* reactor) override;
    // The areas findAllPixelAreas finds in a buffer of the whole's size
    // whose red pixels all lie in the parts, found in the parts alone. Parts
    // must neither overlap nor touch, so that no area runs from one into
    // another.
    void findPixelAreasInParts(const std::vector<SBufferPart>& parts, korvo::CSize whole, int32_t minPoints,
                               int32_t minWidth, int32_t minHeight);

    int32_t getAreaCount() const { return static_cast<int32_t>(areas.size()); }
    CPixelArea& getArea(int32_t index) const { return *areas.at(static_cast<size_t>(index)); }

protected:
    std::vector<korvo::P<CPixelArea>> areas;
};

}
