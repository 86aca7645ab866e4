/*
 * Lays out mask memory for a set of eye boxes. Touching boxes are merged until the rest lie apart,
 * each of these gets a zeroed buffer of four bytes per pixel, and each input box is matched to the
 * one holding it. The patches can then be viewed in place as parts of a rectangle or copied into
 * one full buffer.
 */
#include "redeye/EyeMask.h"

#include <algorithm>
#include <cstring>

namespace imgu {

namespace {

// Whether the boxes overlap or share an edge (or a corner), so that a
// 4-connected area could reach from one into the other.
bool maskBoxesTouch(const korvo::CRect& a, const korvo::CRect& b)
{
    // The far edges are exclusive: a box at x 0 of width 10 touches one at x 10, but not one at x
    // 11.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

korvo::CRect boxAround(const korvo::CRect& a, const korvo::CRect& b)
{
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

bool boxHolds(const korvo::CRect& outer, const korvo::CRect& inner)
{
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

}

SEyeMask eyeMaskOver(const std::vector<korvo::CRect>& boxes)
{
    std::vector<korvo::CRect> merged;
    for (korvo::CRect grown : boxes) {
        auto touching = merged.end();
        // Searches afresh after each merge, as the grown box may now reach others: 10-wide boxes
        // at x 0 and 20 both join one at x 10.
        while ((touching = std::find_if(merged.begin(), merged.end(),
                                        [&](const korvo::CRect& box) { return maskBoxesTouch(box, grown); }))
               != merged.end()) {
            grown = boxAround(grown, *touching);
            merged.erase(touching);
        }
        merged.push_back(grown);
    }
    SEyeMask mask;
    for (const korvo::CRect& box : merged)
        mask.patches.push_back(
            {box, std::vector<uint8_t>(static_cast<size_t>(int64_t{box.width} * box.height) * 4, 0)});
    for (const korvo::CRect& box : boxes) {
        // Always finds one, since a merged box only grows.
        const auto holding = std::find_if(merged.begin(), merged.end(),
                                          [&](const korvo::CRect& patchBox) { return boxHolds(patchBox, box); });
        mask.patchOfBox.push_back(static_cast<size_t>(holding - merged.begin()));
    }
    return mask;
}

std::vector<SBufferPart> bufferPartsOf(const std::vector<SEyeMaskPatch>& patches, const korvo::CRect& rect)
{
    std::vector<SBufferPart> parts;
    for (const SEyeMaskPatch& patch : patches) {
        // Points into the patch's own pixels, so later marks show through; the patches must
        // outlive the parts.
        parts.push_back(
            {patch.pixels.data(), {patch.box.x - rect.x, patch.box.y - rect.y, patch.box.width, patch.box.height}});
    }
    return parts;
}

std::vector<uint8_t> wholeEyeMask(const std::vector<SEyeMaskPatch>& patches, const korvo::CRect& rect)
{
    std::vector<uint8_t> whole(static_cast<size_t>(int64_t{rect.width} * rect.height) * 4, 0);
    for (const SBufferPart& part : bufferPartsOf(patches, rect)) {
        const auto rowBytes = static_cast<size_t>(part.box.width) * 4;
        for (int32_t y = 0; y < part.box.height; ++y) {
            // Nothing is clipped, so each patch must lie wholly inside the rectangle.
            std::memcpy(whole.data() + (int64_t{part.box.y + y} * rect.width + part.box.x) * 4,
                        part.pixels + y * rowBytes, rowBytes);
        }
    }
    return whole;
}

}
