// The size record that layout groups, windows, cores and layouts exchange,
// and the three size types a layout asks for.
//
// Each dimension has a flag that says whether it is known; a group's cached
// record starts as {0, 0, true, true}, invalidateLayout clears both flags and
// setLayoutSize stores the flags it is given. How a layout reads the flags is
// the layout's business.
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvo::gui {

struct SLayoutSize {
    int32_t width = 0;
    int32_t height = 0;
    bool widthSet = true;
    bool heightSet = true;

    friend bool operator==(const SLayoutSize&, const SLayoutSize&) = default;
};

// The size types of getSizeLimit and of a window's size limits.
enum ESizeType : int32_t {
    sizeTypeMinimum = 0,
    sizeTypePreferred = 1,
    sizeTypeMaximum = 2,
};

inline constexpr int32_t sizeTypeCount = 3;

inline constexpr bool isSizeType(int32_t type)
{
    return type >= 0 && type < sizeTypeCount;
}

// Two size-limit answers for one window combined: the larger width and
// height win; a dimension stays known only when both answers know it.
inline SLayoutSize mergeSizeLimits(const SLayoutSize& a, const SLayoutSize& b)
{
    return {std::max(a.width, b.width), std::max(a.height, b.height), a.widthSet && b.widthSet,
            a.heightSet && b.heightSet};
}

}
