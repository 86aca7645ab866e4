/*
 * Slides a cascade's window over resampled copies of a grey region and merges the windows that
 * pass into objects. A search turns the grey values first if asked; then, scale by scale, it
 * narrows the places to weigh, resamples the part they cover, builds integral images of it and
 * runs the stages there. Places are counted in the resampled region, passing windows and their
 * clusters in the searched (turned) region, and the finished objects are turned back and shifted
 * into the picture. The helpers keep no state between searches.
 */
#include "redeye/CascadeSearch.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace imgu {

namespace {

// How far the edges of two windows of one cluster may lie apart, as a share
// of their size.
constexpr double clusterEdgeShare = 0.2;

// The grey values of a region and the sums of them and of their squares over
// any rectangle of it.
class CIntegralImages {
public:
    // The tables have one more row and column than the region. Entry (x, y) sums the values left
    // of x and above y, so row 0 and column 0 stay zero and a rectangle at the edge needs no
    // special case.
    CIntegralImages(const std::vector<double>& grey, int32_t width, int32_t height)
        : m_width(width + 1)
        , m_sums(static_cast<size_t>(width + 1) * (height + 1))
        , m_squares(m_sums.size())
    {
        for (int32_t y = 0; y < height; ++y) {
            double row = 0.0;
            double rowSquares = 0.0;
            for (int32_t x = 0; x < width; ++x) {
                const double value = grey[static_cast<size_t>(y) * width + x];
                row += value;
                rowSquares += value * value;
                // The entry above covers the earlier rows, so the running sum of this row
                // completes the rectangle: for the rows 1 2 and 3 4 the last entry is 3 + 7 = 10.
                m_sums[index(x + 1, y + 1)] = m_sums[index(x + 1, y)] + row;
                m_squares[index(x + 1, y + 1)] = m_squares[index(x + 1, y)] + rowSquares;
            }
        }
    }

    double sum(int32_t x, int32_t y, int32_t width, int32_t height) const
    {
        return boxOf(m_sums, x, y, width, height);
    }
    double squares(int32_t x, int32_t y, int32_t width, int32_t height) const
    {
        return boxOf(m_squares, x, y, width, height);
    }

private:
    size_t index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * m_width + x; }
    // Takes the strips left of and above the rectangle from the sum up to its far corner, then
    // adds back their overlap, which was taken twice. In the rows 1 2 and 3 4 the last pixel alone
    // is 10 - 4 - 3 + 1 = 4. The rectangle must lie inside the region.
    double boxOf(const std::vector<double>& table, int32_t x, int32_t y, int32_t width, int32_t height) const
    {
        return table[index(x + width, y + height)] - table[index(x, y + height)] - table[index(x + width, y)]
            + table[index(x, y)];
    }

    int32_t m_width;
    // Must be declared before m_squares, whose size the constructor takes from this table; members
    // are initialised in the order of their declaration.
    std::vector<double> m_sums;
    std::vector<double> m_squares;
};

// The part (in the resampled pixels) of the grey values resampled by the
// factor (bilinear, a new pixel standing for factor x factor of the old
// ones).
std::vector<double> resampled(const std::vector<double>& grey, int32_t width, int32_t height, double factor,
                              const korvo::CRect& part)
{
    std::vector<double> result(static_cast<size_t>(part.width) * part.height);
    for (int32_t y = 0; y < part.height; ++y) {
        // Pixel centres lie half a pixel in, hence the 0.5 added before scaling and taken off
        // after: at factor 2 the new row 0 reads at 0.5, midway between the old rows 0 and 1. The
        // clamp matters at the edges, as at factor 0.5, where row 0 would read at -0.25.
        const double sourceY = std::clamp((part.y + y + 0.5) * factor - 0.5, 0.0, height - 1.0);
        const auto top = static_cast<int32_t>(sourceY);
        const int32_t bottom = std::min(top + 1, height - 1);
        const double down = sourceY - top;
        for (int32_t x = 0; x < part.width; ++x) {
            const double sourceX = std::clamp((part.x + x + 0.5) * factor - 0.5, 0.0, width - 1.0);
            const auto left = static_cast<int32_t>(sourceX);
            const int32_t right = std::min(left + 1, width - 1);
            const double across = sourceX - left;
            const auto at = [&](int32_t column, int32_t row) {
                return grey[static_cast<size_t>(row) * width + column];
            };
            const double upper = at(left, top) + (at(right, top) - at(left, top)) * across;
            const double lower = at(left, bottom) + (at(right, bottom) - at(left, bottom)) * across;
            result[static_cast<size_t>(y) * part.width + x] = upper + (lower - upper) * down;
        }
    }
    return result;
}

// The rectangles are placed relative to the window's corner (x, y), and just the first rectCount
// entries of rects are read.
double featureSumAt(const SHaarFeature& feature, const CIntegralImages& integrals, int32_t x, int32_t y)
{
    double sum = 0.0;
    for (int32_t i = 0; i < feature.rectCount; ++i) {
        const SHaarRect& rect = feature.rects[static_cast<size_t>(i)];
        sum += rect.weight * integrals.sum(x + rect.x, y + rect.y, rect.width, rect.height);
    }
    return sum;
}

// Whether every stage lets the window at (x, y) pass.
bool passesCascade(const SHaarCascade& cascade, const CIntegralImages& integrals, int32_t x, int32_t y)
{
    const int32_t innerWidth = cascade.windowWidth - 2;
    const int32_t innerHeight = cascade.windowHeight - 2;
    const double area = double(innerWidth) * innerHeight;
    const double sum = integrals.sum(x + 1, y + 1, innerWidth, innerHeight);
    // For n pixels this is n squared times their variance, so its root is n times the deviation
    // without a division: the values 1 and 3 give 2 * 10 - 16 = 4, root 2, which is 2 pixels times
    // a deviation of 1.
    const double spread = area * integrals.squares(x + 1, y + 1, innerWidth, innerHeight) - sum * sum;
    // The window's standard deviation times its area; a flat window is taken
    // as it is.
    const double norm = spread > 0.0 ? std::sqrt(spread) : 1.0;
    // The first stage that fails ends the check, so the later stages cost a rejected window
    // nothing.
    for (const SHaarStage& stage : cascade.stages) {
        double votes = 0.0;
        for (const SHaarWeakClassifier& classifier : stage.classifiers) {
            // Walks a tree from its root, node 0. A positive index leads to another node; zero or
            // less ends the walk at the leaf of the negated index, so -2 means leaves[2]. The test
            // has to come after the step, as the root's own index would end the loop at once.
            int32_t next = 0;
            do {
                const SHaarNode& node = classifier.nodes[static_cast<size_t>(next)];
                const double value =
                    featureSumAt(cascade.features[static_cast<size_t>(node.feature)], integrals, x, y);
                // Scaling the threshold by the norm replaces dividing each feature sum by it. A
                // value equal to the scaled threshold goes right.
                next = value < node.threshold * norm ? node.left : node.right;
            } while (next > 0);
            votes += classifier.leaves[static_cast<size_t>(-next)];
        }
        if (votes < stage.threshold)
            return false;
    }
    return true;
}

// The reach comes from the smaller width and the smaller height, so the order of the two boxes
// does not matter. For 20 x 20 and 23 x 23 boxes it is 0.2 * 40 / 2 = 4; with a common corner
// their far edges lie 3 apart, and they match.
bool isSameObject(const korvo::CRect& a, const korvo::CRect& b)
{
    const double reach = clusterEdgeShare * (std::min(a.width, b.width) + std::min(a.height, b.height)) / 2.0;
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach
        && std::abs(a.x + a.width - b.x - b.width) <= reach && std::abs(a.y + a.height - b.y - b.height) <= reach;
}

// The outer box is widened by a fifth of its own size on each side: one 100 wide at x = 50 takes
// in boxes that start at 30 or later and end at 170 or earlier.
bool liesInside(const korvo::CRect& inner, const korvo::CRect& outer)
{
    const double reachX = clusterEdgeShare * outer.width;
    const double reachY = clusterEdgeShare * outer.height;
    return inner.x >= outer.x - reachX && inner.y >= outer.y - reachY
        && inner.x + inner.width <= outer.x + outer.width + reachX
        && inner.y + inner.height <= outer.y + outer.height + reachY;
}

// Joins matching pairs, averages each cluster, then drops clusters that are parts of others.
// Matches chain: two windows that do not match share a cluster if a third matches both. The work
// grows with the square of the number of windows.
std::vector<SCascadeObject> groupedWindows(const std::vector<korvo::CRect>& windows, int32_t leastNeighbours)
{
    // Clusters as a forest of windows, each pointing towards its cluster's
    // first window.
    std::vector<size_t> parent(windows.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    const auto rootOf = [&](size_t index) {
        // Points each window passed at its grandparent, which shortens later walks without
        // changing any root.
        while (parent[index] != index)
            index = parent[index] = parent[parent[index]];
        return index;
    };
    for (size_t i = 0; i < windows.size(); ++i) {
        for (size_t j = i + 1; j < windows.size(); ++j) {
            // The smaller root wins, so a parent's index never exceeds the window's own. If both
            // already share a root, it is set to itself and nothing changes.
            if (isSameObject(windows[i], windows[j]))
                parent[std::max(rootOf(i), rootOf(j))] = std::min(rootOf(i), rootOf(j));
        }
    }
    struct SSums {
        double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
        int32_t count = 0;
    };
    // One entry per window, but only those at a root's index are filled. The others keep a count
    // of 0 and are dropped below, which needs a leastNeighbours that is not negative.
    std::vector<SSums> sums(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        SSums& cluster = sums[rootOf(i)];
        cluster.x += windows[i].x;
        cluster.y += windows[i].y;
        cluster.width += windows[i].width;
        cluster.height += windows[i].height;
        ++cluster.count;
    }
    std::vector<SCascadeObject> clusters;
    for (const SSums& cluster : sums) {
        if (cluster.count <= leastNeighbours)
            continue;
        const double count = cluster.count;
        clusters.push_back({{static_cast<int32_t>(std::lround(cluster.x / count)),
                             static_cast<int32_t>(std::lround(cluster.y / count)),
                             static_cast<int32_t>(std::lround(cluster.width / count)),
                             static_cast<int32_t>(std::lround(cluster.height / count))},
                            cluster.count});
    }
    std::vector<SCascadeObject> objects;
    for (size_t i = 0; i < clusters.size(); ++i) {
        // The other cluster must be strictly wider, so two clusters cannot rule each other out.
        // Clusters that are themselves dropped still count here, so the order of the clusters does
        // not affect which remain.
        const bool part = std::any_of(clusters.begin(), clusters.end(), [&](const SCascadeObject& other) {
            return &other != &clusters[i] && other.windows >= clusters[i].windows
                && other.box.width > clusters[i].box.width && liesInside(clusters[i].box, other.box);
        });
        if (!part)
            objects.push_back(clusters[i]);
    }
    return objects;
}

// The grey values of a region of the width and height turned by a quarter,
// clockwise or anticlockwise, or by half.
std::vector<double> turned(const std::vector<double>& grey, int32_t width, int32_t height, ESearchTurn turn)
{
    // Reversing the row by row order puts the first pixel last, which is a half turn. The code
    // after this takes whatever is not clockwise as anticlockwise, so upright must not be passed;
    // the search skips the call for it.
    if (turn == ESearchTurn::halfTurn)
        return {grey.rbegin(), grey.rend()};
    std::vector<double> result(grey.size());
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // A clockwise turn takes (x, y) to (height - 1 - y, x), an
            // anticlockwise one to (y, width - 1 - x); the turned rows are
            // height long.
            const int32_t turnedX = turn == ESearchTurn::clockwise ? height - 1 - y : y;
            const int32_t turnedY = turn == ESearchTurn::clockwise ? x : width - 1 - x;
            result[static_cast<size_t>(turnedY) * height + turnedX] = grey[static_cast<size_t>(y) * width + x];
        }
    }
    return result;
}

// A point of a region of the width and height in the coordinates of the
// region turned.
SPicturePoint turnedPoint(const SPicturePoint& point, int32_t width, int32_t height, ESearchTurn turn)
{
    // Must use the same mapping as turned(), or the held point would no longer lie on its own
    // pixel in the searched region.
    switch (turn) {
    case ESearchTurn::upright:
        break;
    case ESearchTurn::clockwise:
        return {height - 1 - point.y, point.x};
    case ESearchTurn::anticlockwise:
        return {point.y, width - 1 - point.x};
    case ESearchTurn::halfTurn:
        return {width - 1 - point.x, height - 1 - point.y};
    }
    return point;
}

// The first and the last place, along one side of the resampled region (of
// the length), of the windows (of the length) weighed, every step from the
// region's edge: all of them, or those that hold the coordinate held (in the
// region before it was resampled by the factor) or miss it by less than a
// cluster's reach.
std::pair<int32_t, int32_t> windowPlaces(int32_t length, int32_t window, int32_t step, double factor,
                                         std::optional<double> held)
{
    int32_t first = 0;
    int32_t last = length - window;
    if (held) {
        // For a window of 20, a factor of 2 and a point held at 99.5, at is 50 and reach 4, so in
        // a long enough region the windows start from 26 to 54.
        const double at = (*held + 0.5) / factor;
        const double reach = clusterEdgeShare * window;
        // Rounded up to a multiple of the step, so that the places are among those a full search
        // would weigh. The last place need not be a multiple, as the caller's loop stops at or
        // before it. First may end up beyond last, which means no windows.
        first = std::max(first, static_cast<int32_t>(std::ceil((at - window - reach) / step)) * step);
        last = std::min(last, static_cast<int32_t>(std::floor(at + reach)));
    }
    return {first, last};
}

// A box of the turned region in the coordinates of the region before the
// turn (of the width and height).
korvo::CRect unturned(const korvo::CRect& box, int32_t width, int32_t height, ESearchTurn turn)
{
    // Undoes turned() for whole boxes. The corner that becomes the top left one is a different
    // corner of the turned box, hence the width or height subtracted; a quarter turn also swaps
    // the two sides.
    switch (turn) {
    case ESearchTurn::upright:
        break;
    case ESearchTurn::clockwise:
        return {box.y, height - box.x - box.width, box.height, box.width};
    case ESearchTurn::anticlockwise:
        return {width - box.y - box.height, box.x, box.height, box.width};
    case ESearchTurn::halfTurn:
        return {width - box.x - box.width, height - box.y - box.height, box.width, box.height};
    }
    return box;
}

}

// The rectangle is clipped before the values are sized, so the first value belongs to the corner
// of the clipped rectangle, not to that of the region asked for.
SGreyRegion greyRegionOf(const SConstPixelPlane& pixels, korvo::CRect region)
{
    SGreyRegion grey;
    korvo::CRect::intersect(grey.rect, region, {0, 0, pixels.width, pixels.height});
    if (grey.rect.width <= 0 || grey.rect.height <= 0)
        return {};
    grey.values.resize(static_cast<size_t>(grey.rect.width) * grey.rect.height);
    for (int32_t y = 0; y < grey.rect.height; ++y) {
        for (int32_t x = 0; x < grey.rect.width; ++x)
            grey.values[static_cast<size_t>(y) * grey.rect.width + x] =
                lumaAt(pixels.pixel(grey.rect.x + x, grey.rect.y + y));
    }
    return grey;
}

// To search one region several times, call greyRegionOf once and pass its result to the other
// overload.
std::vector<SCascadeObject> findWithCascade(const SHaarCascade& cascade, const SConstPixelPlane& pixels,
                                            korvo::CRect region, const SCascadeSearch& search)
{
    return findWithCascade(cascade, greyRegionOf(pixels, region), search);
}

std::vector<SCascadeObject> findWithCascade(const SHaarCascade& cascade, const SGreyRegion& region,
                                            const SCascadeSearch& search)
{
    const korvo::CRect& clipped = region.rect;
    if (clipped.width <= 0 || clipped.height <= 0)
        return {};
    const bool sideways = isQuarterTurn(search.turn);
    const int32_t searchedWidth = sideways ? clipped.height : clipped.width;
    const int32_t searchedHeight = sideways ? clipped.width : clipped.height;
    const bool isTurned = search.turn != ESearchTurn::upright;
    const std::vector<double> turnedGrey =
        isTurned ? turned(region.values, clipped.width, clipped.height, search.turn) : std::vector<double>{};
    const std::vector<double>& grey = isTurned ? turnedGrey : region.values;
    std::optional<SPicturePoint> held;
    // Shifted to the region's corner first, because turnedPoint works inside the region and takes
    // its size before the turn.
    if (search.heldPoint)
        held = turnedPoint({search.heldPoint->x - clipped.x, search.heldPoint->y - clipped.y}, clipped.width,
                           clipped.height, search.turn);
    // The windows that pass, in the searched (turned) region's coordinates.
    std::vector<korvo::CRect> windows;
    const int32_t windowSide = std::max(cascade.windowWidth, cascade.windowHeight);
    // The factor is the number of picture pixels per window pixel: a smallest window of 30 and a
    // side of 20 give 1.5. It must start above 0, and scaleStep must exceed 1 for the loop to end.
    for (double factor = search.smallestWindow / windowSide; windowSide * factor <= search.largestWindow;
         factor *= search.scaleStep) {
        const auto width = static_cast<int32_t>(searchedWidth / factor);
        const auto height = static_cast<int32_t>(searchedHeight / factor);
        // Larger factors shrink the resampled region further, so no later scale can fit the window
        // either.
        if (width < cascade.windowWidth || height < cascade.windowHeight)
            break;
        // A step of 2 at factor 1.5 moves 3 picture pixels, a step of 1 at factor 2.5 moves 2.5.
        const int32_t step = factor > 2.0 ? 1 : 2;
        const auto [firstX, lastX] =
            windowPlaces(width, cascade.windowWidth, step, factor, held ? std::optional{held->x} : std::nullopt);
        const auto [firstY, lastY] =
            windowPlaces(height, cascade.windowHeight, step, factor, held ? std::optional{held->y} : std::nullopt);
        // A later scale may still have windows, so the loop goes on. With a window of 20 and a
        // point held at -10, the last place is -6 at factor 1 but 1 at factor 4.
        if (firstX > lastX || firstY > lastY)
            continue;
        // The part of the resampled region that the windows weighed cover.
        const korvo::CRect part{firstX, firstY, lastX - firstX + cascade.windowWidth,
                                lastY - firstY + cascade.windowHeight};
        const CIntegralImages integrals(resampled(grey, searchedWidth, searchedHeight, factor, part), part.width,
                                        part.height);
        for (int32_t y = firstY; y <= lastY; y += step) {
            for (int32_t x = firstX; x <= lastX; x += step) {
                // The integral images start at the part's corner, so the place is taken relative
                // to it, while the stored window is scaled from its place in the whole resampled
                // region.
                if (passesCascade(cascade, integrals, x - part.x, y - part.y))
                    windows.push_back({static_cast<int32_t>(std::lround(x * factor)),
                                       static_cast<int32_t>(std::lround(y * factor)),
                                       static_cast<int32_t>(std::lround(cascade.windowWidth * factor)),
                                       static_cast<int32_t>(std::lround(cascade.windowHeight * factor))});
            }
        }
    }
    // Grouped after all scales, since windows of neighbouring scales round one object count
    // towards the same cluster.
    std::vector<SCascadeObject> objects = groupedWindows(windows, search.leastNeighbours);
    for (SCascadeObject& object : objects) {
        // Turned back before the shift, as unturned expects boxes relative to the region's corner.
        object.box = unturned(object.box, clipped.width, clipped.height, search.turn);
        object.box.x += clipped.x;
        object.box.y += clipped.y;
    }
    return objects;
}

}
