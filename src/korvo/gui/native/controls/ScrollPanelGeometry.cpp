/*
 * Works out pixel sizes for a panel with optional scroll bars: the view left inside an outer size,
 * the layout limits, and the step of one line. The functions keep no state; each result follows
 * from the arguments and, where bars count, the current system metrics. A top part shares the
 * panel's width with the content but takes height away from it, which is why widths are compared
 * while heights are mostly added.
 */
#include "korvo/gui/native/controls/ScrollPanelGeometry.h"

#include "korvo/SaturatedInt.h"
#include "korvo/gui/widgets/ScrollPanel.h"

#include "winapi/user32.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

bool hasHorizontalBar(int32_t mode)
{
    return mode == scrollModeHorizontal || mode == scrollModeBoth;
}

bool hasVerticalBar(int32_t mode)
{
    return mode == scrollModeVertical || mode == scrollModeBoth;
}

}

CSize scrollViewSize(int32_t mode, CSize outer, CSize content, CSize top)
{
    int32_t width = outer.width;
    int32_t height = outer.height - top.height;
    bool horizontalCounted = false;
    bool verticalCounted = false;
    // Two passes, because the space one bar takes can make the other necessary. With both bars
    // allowed and 17 pixels thick, outer 100 x 100, content 95 x 110 and no top, the first pass
    // takes 17 off the width for the height's sake; 83 is then less than 95, so the second takes
    // 17 off the height. The flags keep a bar from being subtracted twice.
    for (int pass = 0; pass < 2; ++pass) {
        if ((width < content.width || width < top.width) && !horizontalCounted && hasHorizontalBar(mode)) {
            height -= GetSystemMetrics(SM_CYHSCROLL);
            horizontalCounted = true;
        }
        if (height < content.height && !verticalCounted && hasVerticalBar(mode)) {
            width -= GetSystemMetrics(SM_CXVSCROLL);
            verticalCounted = true;
        }
    }
    return {width, height};
}

SLayoutSize scrollPanelSizeLimit(int32_t mode, int32_t type, const SLayoutSize& content, const SLayoutSize& top)
{
    SLayoutSize limit;
    if (type == sizeTypeMaximum) {
        limit.width = content.width;
        limit.widthSet = content.widthSet;
        // In a maximum, -1 stands for no value, so it must not take part in the comparison as a
        // small number.
        if ((top.width != -1 && top.width < content.width) || content.width == -1) {
            limit.width = top.width;
            limit.widthSet = top.widthSet;
        }
        if (top.height != -1 && content.height == -1) {
            limit.height = top.height - 1;
            if (!top.widthSet)
                limit.widthSet = false;
        } else {
            limit.height = content.height;
        }
        limit.heightSet = content.heightSet;
        return limit;
    }
    // Both directions scroll, so the content does not matter: the minimum is one bar's thickness
    // plus the two arrow buttons of the other bar, with the top's height added.
    if (type == sizeTypeMinimum && mode == scrollModeBoth) {
        limit.width = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXHSCROLL);
        limit.height = GetSystemMetrics(SM_CYHSCROLL) + 2 * GetSystemMetrics(SM_CYVSCROLL) + top.height;
        limit.widthSet = true;
        limit.heightSet = top.heightSet;
        return limit;
    }
    limit.width = std::max(content.width, top.width);
    // Added in 64 bits and then clamped, so that very large heights do not overflow.
    limit.height = clampToInt32(int64_t{content.height} + top.height);
    limit.widthSet = content.widthSet && top.widthSet;
    limit.heightSet = content.heightSet;
    if (type != sizeTypeMinimum)
        return limit;
    // The scrolling direction needs room only for the bar's two arrows, while the other keeps its
    // full extent plus the bar's thickness.
    if (mode == scrollModeVertical) {
        limit.width = clampToInt32(int64_t{limit.width} + GetSystemMetrics(SM_CXVSCROLL));
        limit.height = clampToInt32(int64_t{top.height} + 2 * GetSystemMetrics(SM_CYVSCROLL));
        limit.heightSet = top.heightSet;
    } else if (mode == scrollModeHorizontal) {
        limit.width = 2 * GetSystemMetrics(SM_CXHSCROLL);
        limit.height = clampToInt32(int64_t{limit.height} + GetSystemMetrics(SM_CYHSCROLL));
        limit.widthSet = true;
    }
    return limit;
}

CSize scrollPanelLimitRoom(int32_t mode, CSize size, int32_t topHeight)
{
    if (mode == scrollModeVertical) {
        size.width += GetSystemMetrics(SM_CXVSCROLL);
        size.height = std::max(size.height, topHeight + 2 * GetSystemMetrics(SM_CYVSCROLL));
    } else if (mode == scrollModeHorizontal) {
        size.height += GetSystemMetrics(SM_CYHSCROLL);
        size.width = std::max(size.width, 2 * GetSystemMetrics(SM_CXHSCROLL));
    }
    return size;
}

int32_t scrollLineStep(double factor, int32_t viewExtent)
{
    const int32_t step = truncateToInt32(factor * viewExtent);
    // A short view can truncate to nothing, as 0.1 of 9 pixels does; a step of 0 would leave the
    // line scroll stuck.
    return step == 0 ? 1 : step;
}

}
