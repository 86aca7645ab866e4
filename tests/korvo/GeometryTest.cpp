/*
 * Runs the integer rectangle functions through tables of literal cases: default values, overlap,
 * intersection and point containment. A rectangle covers x up to but not including x + width, so
 * {0, 0, 10, 10} ends at 9 and a neighbour starting at 10 shares nothing with it. Rows next to the
 * largest int32_t cover rectangles whose far edge does not fit the coordinate type. A failing row
 * prints its rectangles.
 */
#include "korvo/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

using namespace korvo;

namespace korvo {

// Must stay in the namespace of CRect: googletest finds PrintTo by argument-dependent lookup and
// would otherwise print the raw bytes.
void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

}

namespace {

// A rectangle at largest - 9 with width 10 covers up to largest itself, while x + width is already
// one too big for int32_t.
constexpr int32_t largest = std::numeric_limits<int32_t>::max();

}

TEST(Geometry, defaultsAreZero)
{
    EXPECT_EQ(CRect(), (CRect{0, 0, 0, 0}));
    EXPECT_EQ(CPoint(), (CPoint{0, 0}));
}

TEST(Geometry, overlapsTestsInclusiveEnds)
{
    struct Case {
        CRect a;
        CRect b;
        bool overlaps;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false},   {{0, 0, 10, 10}, {9, 9, 5, 5}, true},
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false}, {{0, 0, 10, 10}, {-5, -5, 5, 20}, false},
        {{0, 0, 10, 10}, {-5, -5, 6, 6}, true},   {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{2, 2, 3, 3}, {0, 0, 10, 10}, true},     {{0, 0, 10, 10}, {20, 20, 5, 5}, false},
        {{0, 0, 10, 10}, {3, -5, 2, 30}, true},   {{largest - 9, 0, 10, 10}, {largest, 5, 10, 10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRect::overlaps(c.a, c.b), c.overlaps)
            << testing::PrintToString(c.a) << testing::PrintToString(c.b);
        // Overlap has to be symmetric, so each row also runs with its arguments exchanged.
        EXPECT_EQ(CRect::overlaps(c.b, c.a), c.overlaps) << "swapped";
    }
}

TEST(Geometry, intersect)
{
    struct Case {
        CRect a;
        CRect b;
        CRect result;
    };
    // For {-5, 4, 8, 20} the left edge is max(0, -5) = 0 and the right one min(10, 3) = 3, so the
    // width is 3; the height is min(10, 24) - 4 = 6. Pairs without common area give all zeros, not
    // a negative size.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {-5, 4, 8, 20}, {0, 4, 3, 6}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {9, 9, 5, 5}, {9, 9, 1, 1}},
        {{largest - 9, 0, 10, 10}, {largest - 4, 0, 10, 10}, {largest - 4, 0, 5, 10}},
    };
    for (const Case& c : cases) {
        // Starts from sevens so that a disjoint pair passes only when intersect really writes the
        // zero rectangle.
        CRect result{7, 7, 7, 7};
        CRect::intersect(result, c.a, c.b);
        EXPECT_EQ(result, c.result) << testing::PrintToString(c.a) << testing::PrintToString(c.b);
    }
    CRect a{0, 0, 10, 10};
    // If a.x became 5 before the right edge of a was computed, that edge would move to 15 and the
    // width come out as 10 instead of 5.
    CRect::intersect(a, a, CRect{5, 5, 10, 10});
    EXPECT_EQ(a, (CRect{5, 5, 5, 5})) << "the result may be an argument";
}

TEST(Geometry, rectContainsPointWithInclusiveEnds)
{
    struct Case {
        CPoint point;
        CRect rect;
        bool contains;
    };
    // An empty rectangle does not even contain its own corner. In the last row x + width exceeds
    // int32_t, yet the point still counts as inside.
    const Case cases[] = {
        {{9, 9}, {0, 0, 10, 10}, true},
        {{10, 0}, {0, 0, 10, 10}, false},
        {{0, 10}, {0, 0, 10, 10}, false},
        {{0, 0}, {0, 0, 10, 10}, true},
        {{-1, 5}, {0, 0, 10, 10}, false},
        {{0, 0}, {0, 0, 0, 0}, false},
        {{3, 4}, {3, 4, 1, 1}, true},
        {{largest, 0}, {largest - 4, 0, 5, 1}, true},
        {{largest, 0}, {largest, 0, 10, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gui::rectContainsPoint(c.point, c.rect), c.contains)
            << c.point.x << "," << c.point.y << " in " << testing::PrintToString(c.rect);
    }
}
