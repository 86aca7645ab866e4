// The eye mask of a scan: the marks of the refinement at full resolution,
// kept only in patches round the eyes. An eye marks no pixel outside its own
// box (CImageModifier::eyeBox), so the rest of the scan rectangle would stay
// zero; a whole picture's mask would be 96 MB to clear and search for the
// few eyes' pixels. Boxes that overlap or touch share one patch, so that no
// area of marks runs from one patch into another.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CBaseRedPixelCollector.h"

#include <cstdint>
#include <vector>

namespace imgu {

struct SEyeMaskPatch {
    // In picture coordinates.
    korvo::CRect box;
    // Packed, box.width x box.height pixels, zeroed when made.
    std::vector<uint8_t> pixels;
};

struct SEyeMask {
    // None overlapping or touching another.
    std::vector<SEyeMaskPatch> patches;
    // For each box covered, the index of the patch holding it.
    std::vector<size_t> patchOfBox;
};

// Patches covering the boxes.
SEyeMask eyeMaskOver(const std::vector<korvo::CRect>& boxes);
// The patches as parts of the packed buffer of the rectangle (picture
// coordinates) that they lie in.
std::vector<SBufferPart> bufferPartsOf(const std::vector<SEyeMaskPatch>& patches, const korvo::CRect& rect);
// The whole mask of the rectangle, zero outside the patches.
std::vector<uint8_t> wholeEyeMask(const std::vector<SEyeMaskPatch>& patches, const korvo::CRect& rect);

}
