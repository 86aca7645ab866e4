#include "redeye/PupilOutline.h"

#include "redeye/CircleFit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace imgu {

namespace {

// The second moments of the area's points about their centroid, each pixel
// taken as a unit square.
struct SMoments {
    double centreX = 0.0;
    double centreY = 0.0;
    double xx = 1.0 / 12.0;
    double yy = 1.0 / 12.0;
    double xy = 0.0;

    // The squared long semi-axis of the ellipse of these moments that a
    // filled ellipse has: twice the standard deviation.
    double longAxisSquared() const { return 4.0 * (halfSum() + spread()); }
    // Whether the offset from the centroid lies in that ellipse.
    bool isInEllipse(double dx, double dy) const
    {
        const double determinant = xx * yy - xy * xy;
        return yy * dx * dx - 2.0 * xy * dx * dy + xx * dy * dy <= 4.0 * determinant;
    }

private:
    double halfSum() const { return (xx + yy) / 2.0; }
    double spread() const { return std::sqrt(std::max((xx - yy) * (xx - yy) / 4.0 + xy * xy, 0.0)); }
};

// The area's rows, each filled from its first point to its last: its
// outline without the holes that a catch light leaves.
struct SRowSpanOfArea {
    int32_t y;
    int32_t firstX;
    int32_t lastX;
};

std::vector<SRowSpanOfArea> filledRowsOf(CPixelArea& area)
{
    // Sorted by index, the points of a row follow each other from left to
    // right.
    area.computeGeometry();
    const std::vector<SAreaPoint>& points = area.getPoints();
    std::vector<SRowSpanOfArea> rows;
    for (const SAreaPoint& point : points) {
        if (rows.empty() || rows.back().y != point.y)
            rows.push_back({point.y, point.x, point.x});
        else
            rows.back().lastX = point.x;
    }
    return rows;
}

SMoments momentsOf(const std::vector<SRowSpanOfArea>& rows, double& count)
{
    SMoments moments;
    count = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const SRowSpanOfArea& row : rows) {
        const double length = row.lastX - row.firstX + 1;
        count += length;
        sumX += length * (row.firstX + row.lastX) / 2.0;
        sumY += length * row.y;
    }
    moments.centreX = sumX / count;
    moments.centreY = sumY / count;
    for (const SRowSpanOfArea& row : rows) {
        for (int32_t x = row.firstX; x <= row.lastX; ++x) {
            const double dx = x - moments.centreX;
            const double dy = row.y - moments.centreY;
            moments.xx += dx * dx / count;
            moments.yy += dy * dy / count;
            moments.xy += dx * dy / count;
        }
    }
    return moments;
}

// The share that the rows and their equivalent ellipse have in common of
// what either covers.
double roundnessOfRows(const std::vector<SRowSpanOfArea>& rows)
{
    double count = 0.0;
    const SMoments moments = momentsOf(rows, count);
    double shared = 0.0;
    for (const SRowSpanOfArea& row : rows) {
        for (int32_t x = row.firstX; x <= row.lastX; ++x)
            shared += moments.isInEllipse(x - moments.centreX, row.y - moments.centreY) ? 1.0 : 0.0;
    }
    const double reach = std::sqrt(moments.longAxisSquared()) + 1.0;
    const auto firstColumn = static_cast<int32_t>(std::floor(moments.centreX - reach));
    const auto lastColumn = static_cast<int32_t>(std::ceil(moments.centreX + reach));
    const auto firstRow = static_cast<int32_t>(std::floor(moments.centreY - reach));
    const auto lastRow = static_cast<int32_t>(std::ceil(moments.centreY + reach));
    double ellipse = 0.0;
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = firstColumn; x <= lastColumn; ++x)
            ellipse += moments.isInEllipse(x - moments.centreX, y - moments.centreY) ? 1.0 : 0.0;
    }
    return shared / (ellipse + count - shared);
}

// The rows and their mirror image beyond the first row (upwards) or the
// last (downwards): what a lid straight across the pupil hides of it.
std::vector<SRowSpanOfArea> withMirrorBeyond(const std::vector<SRowSpanOfArea>& rows, bool upwards)
{
    std::vector<SRowSpanOfArea> whole;
    const int32_t edge = upwards ? rows.front().y : rows.back().y;
    for (const SRowSpanOfArea& row : rows)
        whole.push_back({upwards ? 2 * edge - 1 - row.y : 2 * edge + 1 - row.y, row.firstX, row.lastX});
    whole.insert(whole.end(), rows.begin(), rows.end());
    return whole;
}

// The rows of the convex hull of the rows' ends.
std::vector<SRowSpanOfArea> convexRowsOf(const std::vector<SRowSpanOfArea>& rows)
{
    struct SCorner {
        double x;
        double y;
    };
    std::vector<SCorner> ends;
    for (const SRowSpanOfArea& row : rows) {
        ends.push_back({double(row.firstX), double(row.y)});
        ends.push_back({double(row.lastX), double(row.y)});
    }
    std::sort(ends.begin(), ends.end(),
              [](const SCorner& a, const SCorner& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](const SCorner& o, const SCorner& a, const SCorner& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower hull from left to right, then the upper one back.
    std::vector<SCorner> hull(2 * ends.size());
    size_t size = 0;
    for (const SCorner& end : ends) {
        while (size >= 2 && turn(hull[size - 2], hull[size - 1], end) <= 0.0)
            --size;
        hull[size++] = end;
    }
    for (size_t i = ends.size() - 1, lower = size + 1; i-- > 0;) {
        while (size >= lower && turn(hull[size - 2], hull[size - 1], ends[i]) <= 0.0)
            --size;
        hull[size++] = ends[i];
    }
    hull.resize(size > 1 ? size - 1 : size);
    std::vector<SRowSpanOfArea> convex;
    for (const SRowSpanOfArea& row : rows) {
        double left = row.firstX;
        double right = row.lastX;
        for (size_t i = 0; i < hull.size(); ++i) {
            const SCorner& a = hull[i];
            const SCorner& b = hull[(i + 1) % hull.size()];
            if (a.y == b.y || row.y < std::min(a.y, b.y) || row.y > std::max(a.y, b.y))
                continue;
            const double x = a.x + (b.x - a.x) * (row.y - a.y) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        convex.push_back(
            {row.y, static_cast<int32_t>(std::ceil(left - 1e-9)), static_cast<int32_t>(std::floor(right + 1e-9))});
    }
    return convex;
}

}

bool endsStraightAcross(CPixelArea& area, bool firstRow)
{
    const std::vector<SRowSpanOfArea> rows = filledRowsOf(area);
    if (rows.empty())
        return false;
    const SRowSpanOfArea& row = firstRow ? rows.front() : rows.back();
    return row.lastX - row.firstX + 1 >= minimumLidEdgeShare * area.width;
}

double sideRoundnessOf(CPixelArea& area)
{
    // The outer edges of the rows' first and last pixels.
    std::vector<std::pair<double, double>> edges;
    for (const SRowSpanOfArea& row : filledRowsOf(area)) {
        edges.emplace_back(row.firstX - 0.5, row.y);
        edges.emplace_back(row.lastX + 0.5, row.y);
    }
    const std::optional<SFittedCircle> circle = fittedCircle(edges);
    if (!circle)
        return 0.0;
    const double radius = circle->radius;
    double squares = 0.0;
    for (const auto& [x, y] : edges) {
        const double off = std::hypot(x - circle->centreX, y - circle->centreY) - radius;
        squares += off * off / double(edges.size());
    }
    return 1.0 - std::sqrt(squares) / radius;
}

double outlineRoundnessOf(CPixelArea& area)
{
    if (area.getPointCount() == 0)
        return 0.0;
    // A catch light may take a bite out of a small pupil's outline.
    const std::vector<SRowSpanOfArea> rows =
        area.getPointCount() < smallPupilPoints ? convexRowsOf(filledRowsOf(area)) : filledRowsOf(area);
    return std::max({roundnessOfRows(rows), roundnessOfRows(withMirrorBeyond(rows, true)),
                     roundnessOfRows(withMirrorBeyond(rows, false))});
}

double filledShareOf(CPixelArea& area)
{
    area.computeGeometry();
    // The first and last point of each row and of each column, from the
    // box's corner.
    std::vector<std::pair<int32_t, int32_t>> rows(static_cast<size_t>(area.height), {area.width, -1});
    std::vector<std::pair<int32_t, int32_t>> columns(static_cast<size_t>(area.width), {area.height, -1});
    const auto widen = [](std::pair<int32_t, int32_t>& span, int32_t at) {
        span = {std::min(span.first, at), std::max(span.second, at)};
    };
    for (const SAreaPoint& point : area.getPoints()) {
        widen(rows[static_cast<size_t>(point.y - area.minY)], point.x - area.minX);
        widen(columns[static_cast<size_t>(point.x - area.minX)], point.y - area.minY);
    }
    const auto filled = [](const std::vector<std::pair<int32_t, int32_t>>& spans) {
        int64_t sum = 0;
        for (const auto& span : spans)
            sum += span.second >= span.first ? span.second - span.first + 1 : 0;
        return sum;
    };
    const int64_t largest = std::max(filled(rows), filled(columns));
    return largest > 0 ? double(area.getPointCount()) / double(largest) : 0.0;
}

}
