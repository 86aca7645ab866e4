#include "redeye/PupilCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace imgu {

double meanRedExcessOf(const CPixelArea& area, const SConstPixelPlane& pixels)
{
    double sum = 0.0;
    for (const SAreaPoint& point : area.getPoints())
        sum += redExcessAt(pixels.pixel(point.x, point.y));
    return area.getPointCount() > 0 ? sum / area.getPointCount() : 0.0;
}

bool meanRedAround(CPixelArea& area, const SConstPixelPlane& pixels, double& mean)
{
    area.computeGeometry();
    // The squared radius from the box's spans, exact in doubles as the
    // squared distances of pixels from its centre are.
    const double spanX = area.maxX - area.minX;
    const double spanY = area.maxY - area.minY;
    const double innerSquared = (spanX * spanX + spanY * spanY) / 4.0;
    const double outer = 2.0 * area.radius + 1.0;
    const double outerSquared = outer * outer;
    const auto firstColumn = static_cast<int32_t>(std::max(std::floor(area.centreX - outer), 0.0));
    const auto lastColumn = static_cast<int32_t>(std::min(std::ceil(area.centreX + outer), pixels.width - 1.0));
    const auto firstRow = static_cast<int32_t>(std::max(std::floor(area.centreY - outer), 0.0));
    const auto lastRow = static_cast<int32_t>(std::min(std::ceil(area.centreY + outer), pixels.height - 1.0));
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = firstColumn; x <= lastColumn; ++x) {
            const double dx = x - area.centreX;
            const double dy = y - area.centreY;
            const double squared = dx * dx + dy * dy;
            if (squared <= innerSquared || squared > outerSquared)
                continue;
            sum += pixels.pixel(x, y)[redByte];
            ++count;
        }
    }
    if (count == 0)
        return false;
    mean = sum / double(count);
    return true;
}

double elongationOf(const CPixelArea& area)
{
    double centreX = 0.0;
    double centreY = 0.0;
    area.getCentroid(centreX, centreY);
    // A unit square adds 1/12 to the variance along each axis.
    double xx = 1.0 / 12.0;
    double yy = 1.0 / 12.0;
    double xy = 0.0;
    const double count = std::max(area.getPointCount(), 1);
    for (const SAreaPoint& point : area.getPoints()) {
        const double dx = point.x - centreX;
        const double dy = point.y - centreY;
        xx += dx * dx / count;
        yy += dy * dy / count;
        xy += dx * dy / count;
    }
    const double halfSum = (xx + yy) / 2.0;
    const double spread = std::sqrt(std::max((xx - yy) * (xx - yy) / 4.0 + xy * xy, 0.0));
    return std::sqrt((halfSum + spread) / (halfSum - spread));
}

SRimAround rimAroundOf(CPixelArea& area, const SConstPixelPlane& pixels, double red)
{
    area.computeGeometry();
    double centreX = 0.0;
    double centreY = 0.0;
    area.getCentroid(centreX, centreY);
    const double reach = std::hypot(area.width, area.height) + 1.0;
    const bool small = area.getPointCount() < smallPupilPoints;
    SRimAround rim;
    for (int32_t direction = 0; direction < rimDirections; ++direction) {
        const double angle = 2.0 * std::numbers::pi * (direction + 0.5) / rimDirections;
        const double stepX = std::cos(angle);
        const double stepY = std::sin(angle);
        const auto pixelAt = [&](double distance, int32_t& x, int32_t& y) {
            x = static_cast<int32_t>(std::lround(centreX + stepX * distance));
            y = static_cast<int32_t>(std::lround(centreY + stepY * distance));
            return x >= 0 && y >= 0 && x < pixels.width && y < pixels.height;
        };
        // The outermost point of the area on the ray: a catch light's hole
        // is no rim.
        double outermost = -1.0;
        int32_t x = 0;
        int32_t y = 0;
        for (double distance = 0.0; distance <= reach; distance += 0.5) {
            if (pixelAt(distance, x, y) && area.contains(y * pixels.width + x))
                outermost = distance;
        }
        SRimSide& side = std::fabs(stepY) < std::sin(sideAngle) ? rim.sides : rim.lids;
        ++side.directions;
        if (outermost < 0.0 || !pixelAt(outermost + rimDistance, x, y))
            continue;
        // Around a small pupil the iris is narrow: its darkest pixel on the
        // ray, before the white of the eye.
        int32_t darkest = pixels.pixel(x, y)[redByte];
        for (double distance = small ? 1.0 : rimDistance; distance < rimDistance; distance += 0.5) {
            if (pixelAt(outermost + distance, x, y))
                darkest = std::min<int32_t>(darkest, pixels.pixel(x, y)[redByte]);
        }
        ++side.inside;
        side.darker += darkest < maximumRimShareOfGlow * red ? 1 : 0;
    }
    return rim;
}

double meanRedOf(const CPixelArea& area, const SConstPixelPlane& pixels)
{
    double sum = 0.0;
    for (const SAreaPoint& point : area.getPoints())
        sum += pixels.pixel(point.x, point.y)[redByte];
    return area.getPointCount() > 0 ? sum / area.getPointCount() : 0.0;
}

double lightSlopeAcross(const CPixelArea& area, const SConstPixelPlane& pixels)
{
    const auto isDeepRed = [](const uint8_t* pixel) {
        return redExcessAt(pixel) >= minimumPupilDepthOfRed * pixel[redByte];
    };
    double count = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumLuma = 0.0;
    for (const SAreaPoint& point : area.getPoints()) {
        const uint8_t* pixel = pixels.pixel(point.x, point.y);
        if (!isDeepRed(pixel))
            continue;
        count += 1.0;
        sumX += point.x;
        sumY += point.y;
        sumLuma += lumaAt(pixel);
    }
    if (count < 3.0 || sumLuma <= 0.0)
        return 0.0;
    const double centreX = sumX / count;
    const double centreY = sumY / count;
    const double meanLuma = sumLuma / count;
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;
    double xLuma = 0.0;
    double yLuma = 0.0;
    for (const SAreaPoint& point : area.getPoints()) {
        const uint8_t* pixel = pixels.pixel(point.x, point.y);
        if (!isDeepRed(pixel))
            continue;
        const double dx = point.x - centreX;
        const double dy = point.y - centreY;
        const double luma = lumaAt(pixel) - meanLuma;
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
        xLuma += dx * luma;
        yLuma += dy * luma;
    }
    const double determinant = xx * yy - xy * xy;
    if (determinant <= 0.0)
        return 0.0;
    const double slopeX = (xLuma * yy - yLuma * xy) / determinant;
    const double slopeY = (yLuma * xx - xLuma * xy) / determinant;
    const double radius = std::sqrt(area.getPointCount() / std::numbers::pi);
    return std::hypot(slopeX, slopeY) * radius / meanLuma;
}

bool isShadedAcross(const CPixelArea& area, const SConstPixelPlane& pixels)
{
    return area.getPointCount() >= smallPupilPoints && lightSlopeAcross(area, pixels) > maximumLightSlopeAcrossPupil;
}

namespace {

// The mean of the measure over the area's rim on the left (the pixel before
// each row's first point) and on the right (the one after its last), as
// meanRedAtRim.
template <class Measure>
bool meanAtRowsEnds(CPixelArea& area, const SConstPixelPlane& pixels, const Measure& measure, double& left,
                    double& right)
{
    // Sorted by index, the points of a row follow each other from left to
    // right.
    area.computeGeometry();
    const std::vector<SAreaPoint>& points = area.getPoints();
    double sums[2] = {0.0, 0.0};
    int64_t counts[2] = {0, 0};
    const auto addRimPixel = [&](int side, int32_t x, int32_t y) {
        if (x < 0 || x >= pixels.width)
            return;
        sums[side] += measure(pixels.pixel(x, y));
        ++counts[side];
    };
    for (size_t first = 0; first < points.size();) {
        size_t last = first;
        while (last + 1 < points.size() && points[last + 1].y == points[first].y)
            ++last;
        addRimPixel(0, points[first].x - 1, points[first].y);
        addRimPixel(1, points[last].x + 1, points[last].y);
        first = last + 1;
    }
    if (counts[0] + counts[1] == 0)
        return false;
    // A side wholly outside the buffer takes the other's mean.
    left = counts[0] > 0 ? sums[0] / double(counts[0]) : sums[1] / double(counts[1]);
    right = counts[1] > 0 ? sums[1] / double(counts[1]) : left;
    return true;
}

// The side of a lid's edge takes the other side's rim when that is darker.
void leaveOutTheLidsSide(SRowsEnds& ends, bool lidBefore)
{
    double& redAtLid = lidBefore ? ends.redBefore : ends.redAfter;
    double& excessAtLid = lidBefore ? ends.excessBefore : ends.excessAfter;
    redAtLid = std::min(ends.redBefore, ends.redAfter);
    excessAtLid = std::min(ends.excessBefore, ends.excessAfter);
}

// Which side of the area's rows, if any, a lid's edge bounds: before their
// first points, after their last, or both, of a pupil between its lids (red
// and excess: the glow's mean red and red excess).
enum class ELidEdge { none, before, after, both };
ELidEdge litLidEdgeOf(CPixelArea& area, const SConstPixelPlane& pixels, double red, double excess)
{
    double litBefore = 0.0;
    double litAfter = 0.0;
    const double mostSkinExcess = maximumLidExcessShareOfGlows * excess;
    const auto isLit = [red, mostSkinExcess](const uint8_t* pixel) {
        return pixel[redByte] >= red && redExcessAt(pixel) <= mostSkinExcess ? 1.0 : 0.0;
    };
    if (!meanAtRowsEnds(area, pixels, isLit, litBefore, litAfter))
        return ELidEdge::none;
    const bool mostlyLitBefore = litBefore >= minimumLitShareOfLidEdge;
    const bool mostlyLitAfter = litAfter >= minimumLitShareOfLidEdge;
    const double mostlyDark = 1.0 - minimumLitShareOfLidEdge;
    if (mostlyLitBefore && mostlyLitAfter)
        return ELidEdge::both;
    if (mostlyLitBefore && litAfter <= mostlyDark)
        return ELidEdge::before;
    if (mostlyLitAfter && litBefore <= mostlyDark)
        return ELidEdge::after;
    return ELidEdge::none;
}

// Leaves the lids' edges out of the rim at the ends of the area's rows and
// of its columns (those of the turned area), when only one of the two shows
// them and it is the one where the eye's lids lie (the columns' ends above
// and below, the rows' ends left and right): the side of one lid's edge
// takes the other side's when that is darker, as a straight lid's side
// does; ends between lids on both sides take those of the other axis, where
// the iris shows. A lamp or a fold of cloth lit all round or at a corner
// shows lit edges along both axes: nothing is left out.
void leaveOutLitLidEdges(CPixelArea& area, const SConstPixelPlane& pixels, CPixelArea& turnedArea,
                         const SConstPixelPlane& turnedPixels, EEyeLids lids, SRowsEnds& rows, SRowsEnds& columns)
{
    const double red = meanRedOf(area, pixels);
    const double excess = meanRedExcessOf(area, pixels);
    const ELidEdge alongRows = litLidEdgeOf(area, pixels, red, excess);
    const ELidEdge alongColumns = litLidEdgeOf(turnedArea, turnedPixels, red, excess);
    if ((alongRows == ELidEdge::none) == (alongColumns == ELidEdge::none))
        return;
    const bool acrossColumns = alongColumns != ELidEdge::none;
    if (acrossColumns != (lids == EEyeLids::aboveAndBelow))
        return;
    SRowsEnds& lidded = acrossColumns ? columns : rows;
    const ELidEdge edge = acrossColumns ? alongColumns : alongRows;
    if (edge == ELidEdge::both)
        lidded = acrossColumns ? rows : columns;
    else
        leaveOutTheLidsSide(lidded, edge == ELidEdge::before);
}

}

bool meanRedAtRim(CPixelArea& area, const SConstPixelPlane& pixels, double& left, double& right)
{
    return meanAtRowsEnds(
        area, pixels, [](const uint8_t* pixel) { return pixel[redByte]; }, left, right);
}

bool meanRedExcessAtRim(CPixelArea& area, const SConstPixelPlane& pixels, double& left, double& right)
{
    return meanAtRowsEnds(area, pixels, redExcessAt, left, right);
}

bool isEyeSizedIn(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture)
{
    area.computeGeometry();
    const int32_t side = std::max(area.width, area.height);
    const bool cut =
        area.minX == 0 || area.minY == 0 || area.maxX == pixels.width - 1 || area.maxY == pixels.height - 1;
    if (cut && maximumCutPupilShareOfPicture * side > std::max(picture.width, picture.height))
        return false;
    return side <= maximumPupilShareOfFrame * std::max(pixels.width, pixels.height);
}

bool showsARoundOutline(CPixelArea& area, const SConstPixelPlane& pixels, const SPupilLimits& limits)
{
    area.computeGeometry();
    const bool small = area.getPointCount() < smallPupilPoints;
    if (isCutAboveOrBelow(area, pixels))
        return isFramedTightly(area, pixels) && elongationOf(area) <= maximumCutPupilElongation
            && (small || sideRoundnessOf(area) >= minimumSideRoundness);
    const double roundness = small ? limits.smallOutlineRoundness : limits.outlineRoundness;
    return elongationOf(area) <= limits.elongation && outlineRoundnessOf(area) >= roundness;
}

bool isCutAboveOrBelow(CPixelArea& area, const SConstPixelPlane& pixels)
{
    area.computeGeometry();
    return area.minY == 0 || area.maxY == pixels.height - 1;
}

bool isFramedTightly(CPixelArea& area, const SConstPixelPlane& pixels)
{
    area.computeGeometry();
    return pixels.height <= maximumCutFrameWidths * area.width && area.minX > 0 && area.maxX < pixels.width - 1;
}

bool showsItsRimAllAround(const SRimAround& rim, bool cutAboveOrBelow, const SPupilLimits& limits)
{
    const int32_t inside = rim.sides.inside + rim.lids.inside;
    const int32_t darker = rim.sides.darker + rim.lids.darker;
    return 2 * rim.sides.inside >= rim.sides.directions
        && rim.sides.darker >= limits.sidesDarkerShare * rim.sides.inside
        && (cutAboveOrBelow || (4 * inside >= rimDirections && darker >= limits.allDarkerShare * inside));
}

bool rimAtItsRowsEnds(CPixelArea& area, const SConstPixelPlane& pixels, CPixelArea& turnedArea, SRowsEnds& ends)
{
    if (!meanRedAtRim(area, pixels, ends.redBefore, ends.redAfter)
        || !meanRedExcessAtRim(area, pixels, ends.excessBefore, ends.excessAfter))
        return false;
    const bool small = area.getPointCount() < smallPupilPoints;
    const bool lidBefore = !small && endsStraightAcross(turnedArea, true);
    const bool lidAfter = !small && endsStraightAcross(turnedArea, false);
    if (lidBefore != lidAfter)
        leaveOutTheLidsSide(ends, lidBefore);
    return true;
}

double rimRedShareOf(const SRowsEnds& ends, double red, bool small)
{
    const double sideRatio = small ? maximumRimSideRatio : 1.0;
    return std::max((ends.redBefore + ends.redAfter) / 2.0 / red,
                    std::max(ends.redBefore, ends.redAfter) / (sideRatio * red));
}

std::optional<EPupilCheck> refusingPupilCheck(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture,
                                              const SPupilLimits& limits)
{
    const double red = meanRedOf(area, pixels);
    const double excess = meanRedExcessOf(area, pixels);
    if (excess < limits.depthOfRed * red)
        return EPupilCheck::deepRed;
    // The picture may be turned: its columns are as much the axis of the
    // face's eyes as its rows.
    const korvo::P<CPixelArea> turnedArea = area.transposed();
    const SConstPixelPlane turnedPixels = transposed(pixels);
    SRowsEnds rows;
    SRowsEnds columns;
    if (!rimAtItsRowsEnds(area, pixels, *turnedArea, rows)
        || !rimAtItsRowsEnds(*turnedArea, turnedPixels, area, columns))
        return EPupilCheck::rimInTheBuffer;
    if (limits.curvedLids != EEyeLids::none)
        leaveOutLitLidEdges(area, pixels, *turnedArea, turnedPixels, limits.curvedLids, rows, columns);
    if (!isEyeSizedIn(area, pixels, picture))
        return EPupilCheck::eyeSized;
    const bool small = area.getPointCount() < smallPupilPoints;
    if (!(rimRedShareOf(rows, red, small) < 1.0) || !(rimRedShareOf(columns, red, small) < 1.0))
        return EPupilCheck::darkerAtItsRowsEnds;
    // The glow stands out clearly against the rim, however dim both are.
    const double rimExcess =
        (rows.excessBefore + rows.excessAfter + columns.excessBefore + columns.excessAfter) / 4.0;
    if (rimExcess > limits.rimShareOfRedExcess * excess)
        return EPupilCheck::glowAboveItsRim;
    if (!small && filledShareOf(area) < minimumFilledShare)
        return EPupilCheck::filledOutline;
    // A frame's edge cuts the eyes' axis across: its rows when it cuts the
    // area off above or below.
    const bool cutAcrossRows = isCutAboveOrBelow(area, pixels);
    const bool cutAcrossColumns = isCutAboveOrBelow(*turnedArea, turnedPixels);
    const bool roundAlongRows = !cutAcrossColumns && showsARoundOutline(area, pixels, limits);
    const bool roundAlongColumns = !cutAcrossRows && showsARoundOutline(*turnedArea, turnedPixels, limits);
    if (!roundAlongRows && !roundAlongColumns)
        return EPupilCheck::roundOutline;
    const bool ringed =
        (roundAlongRows && showsItsRimAllAround(rimAroundOf(area, pixels, red), cutAcrossRows, limits))
        || (roundAlongColumns
            && showsItsRimAllAround(rimAroundOf(*turnedArea, turnedPixels, red), cutAcrossColumns, limits));
    if (!ringed)
        return EPupilCheck::ringedAllAround;
    double around = 0.0;
    if (meanRedAround(area, pixels, around) && excess < minimumPupilGlow * around)
        return EPupilCheck::glowAgainstItsRing;
    return std::nullopt;
}

bool looksLikePupil(CPixelArea& area, const SConstPixelPlane& pixels, korvo::CSize picture)
{
    return !refusingPupilCheck(area, pixels, picture).has_value();
}

}
