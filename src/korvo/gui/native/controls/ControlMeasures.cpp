/*
 * Computes the outer size of native controls from the size of their content, using the system's
 * current metrics.
 */
#include "korvo/gui/native/controls/ControlMeasures.h"

#include "winapi/user32.h"

#include <algorithm>

namespace korvo::gui::win32 {

// Uses -1 in both directions as the mark for no limit.
SLayoutSize unlimitedSize()
{
    return sizeLimitOf(CSize{-1, -1});
}

SLayoutSize sizeLimitOf(CSize size)
{
    return SLayoutSize{size.width, size.height, true, true};
}

// With edges 2 pixels wide, content of 50 by 13 becomes 50 + 4 + 8 = 62 by 13 + 4 + 3 = 20.
CSize withPushButtonFrame(CSize content)
{
    return CSize{content.width + 2 * GetSystemMetrics(SM_CXEDGE) + 8,
                 content.height + 2 * GetSystemMetrics(SM_CYEDGE) + 3};
}

CSize withEditFrame(CSize content)
{
    return CSize{content.width + 2 * GetSystemMetrics(SM_CXEDGE) + 2,
                 content.height + 2 * GetSystemMetrics(SM_CYEDGE) + 2};
}

CSize withCheckMark(CSize content)
{
    // The mark stands beside the text, so widths add up while the taller of the two sets the
    // height.
    return CSize{content.width + GetSystemMetrics(SM_CXSMICON) + 4,
                 std::max(content.height, GetSystemMetrics(SM_CYSMICON))};
}

CSize withDropListFrame(CSize content)
{
    return CSize{content.width + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + 8,
                 std::max(content.height, GetSystemMetrics(SM_CYVSCROLL)) + 2 * GetSystemMetrics(SM_CYEDGE) + 3};
}

}
