// The correction of the pixels of one circle, shared by the correction in
// place and the redo stream, so that both change exactly the same pixels and
// the undo stream holds every pixel either may change.
//
// The circle covers the rows round(cy - r) .. round(cy + r) of the picture
// (clamped to it); row y covers the columns round(cx - h) .. round(cx + h)
// with h = sqrt(r^2 - dy^2) and dy = round(|cy - y|), clamped, or nothing
// when r < dy. Inside a row a pixel within the distance r of the centre
// moves its red and blue towards green by the weight 1 - w, where t = d / r
// and w = t^3 for a pixel of the eye area, t^2 for any other; at the centre
// red and blue become green, at the rim nothing changes. With an eye area,
// a pixel of neither the area nor its soft edge (within two pixels of one
// of its points; an eye rescued inside a found eye: its points alone) does
// not change: the circle, fitted round the area's box, reaches past a large
// pupil's outline into the iris round it, which the flash may have lit
// reddish too. A radius of 0 or
// less, or one that is not a number, corrects nothing. Given bounds (the
// frame the user drew), rows and columns are clamped to them instead of the
// picture, so that no pixel outside them changes.
#pragma once

#include "korvo/Geometry.h"
#include "redeye/CPixelArea.h"

#include <cstdint>
#include <vector>

namespace imgu {

// How far, in pixels, the correction reaches past an eye area's points:
// the soft edge that keeps the darkened pupil from showing a hard outline.
inline constexpr int32_t areaSoftEdgeReach = 2;

// The rows and columns the circle reaches, each clamped to the picture.
struct SCircleBox {
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t y0 = 0;
    int32_t y1 = -1;
};

// The columns of one row: from xStart, count pixels.
struct SRowSpan {
    int32_t xStart = 0;
    int32_t count = 0;
};

class CCircleCorrection {
public:
    // The eye area (may be null) lies in its own buffer, whose origin is at
    // (areaOffsetX, areaOffsetY) in the picture; the area must outlive the
    // object.
    CCircleCorrection(double centreX, double centreY, double radius, const CPixelArea* eyeArea, int32_t areaOffsetX,
                      int32_t areaOffsetY, int32_t pictureWidth, int32_t pictureHeight);
    // The bounds must lie inside the picture; the soft edge reaches that
    // many pixels past the eye area's points.
    CCircleCorrection(double centreX, double centreY, double radius, const CPixelArea* eyeArea, int32_t areaOffsetX,
                      int32_t areaOffsetY, const korvo::CRect& bounds, int32_t softEdgeReach = areaSoftEdgeReach);

    // No rows (y1 < y0) for bounds without pixels.
    const SCircleBox& getBox() const { return m_box; }
    SRowSpan getRowSpan(int32_t y) const;
    // The pixel word (0xAARRGGBB) of (x, y) after the correction.
    uint32_t correct(uint32_t word, int32_t x, int32_t y) const;

private:
    // What a pixel of the box is to the eye area.
    enum EAreaReach : uint8_t { beyondArea, areaSoftEdge, areaPoint };

    void markAreaReach(int32_t softEdgeReach);
    EAreaReach areaReachOf(int32_t x, int32_t y) const;

    double m_centreX;
    double m_centreY;
    double m_radius;
    const CPixelArea* m_eyeArea;
    int32_t m_areaOffsetX;
    int32_t m_areaOffsetY;
    korvo::CRect m_bounds;
    SCircleBox m_box;
    // With an eye area: one per pixel of the box, row by row.
    std::vector<EAreaReach> m_areaReach;
};

}
