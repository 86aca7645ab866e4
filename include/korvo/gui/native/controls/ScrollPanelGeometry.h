// The arithmetic of the native scroll panel: the view left for the content
// once the top panel and the needed bars are taken off, and the panel's
// size limits with room for the bars. Bar sizes are the system metrics
// (SM_CXVSCROLL, SM_CYHSCROLL, ...). Modes are EScrollMode values.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/layout/LayoutSize.h"

#include <cstdint>

namespace korvo::gui::win32 {

// The view for an outer size, a content size and a top panel size. A bar
// is counted when the mode has it and the content (for the horizontal bar
// also the top panel) does not fit; two passes, since one bar's room can
// make the other needed.
CSize scrollViewSize(int32_t mode, CSize outer, CSize content, CSize top);

// The client-size limit of a size type from the content's and the top
// panel's limits of the same type; the maximum still wants converting to a
// window size, which the caller does.
SLayoutSize scrollPanelSizeLimit(int32_t mode, int32_t type, const SLayoutSize& content, const SLayoutSize& top);

// Room for the bars of a one-direction mode in a client-size limit: the
// vertical mode adds the bar's width and wants the top panel's height
// plus two arrows; the horizontal one the reverse. Other modes keep it.
CSize scrollPanelLimitRoom(int32_t mode, CSize size, int32_t topHeight);

// A scroll-bar line step: the factor times the view's extent, truncated
// and held within the integer range; 0 and NaN become 1.
int32_t scrollLineStep(double factor, int32_t viewExtent);

}
