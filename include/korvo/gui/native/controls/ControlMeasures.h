// The size-limit rules of the native control cores. A core answers the
// maximum (size type 2) with unlimitedSize(); for the minimum and preferred
// sizes it measures its text (the core window's getTextExtent in the
// control's font: text width by font height) and adds its frame through
// clientToWindowLimitSize, built from one of the rules below. The system
// metrics are read at each call.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/layout/LayoutSize.h"

namespace korvo::gui::win32 {

// {-1, -1}, both flags set.
SLayoutSize unlimitedSize();
// The size with both flags set.
SLayoutSize sizeLimitOf(CSize size);

// Width + 2 x SM_CXEDGE + 8, height + 2 x SM_CYEDGE + 3.
CSize withPushButtonFrame(CSize content);
// Width + 2 x SM_CXEDGE + 2, height + 2 x SM_CYEDGE + 2.
CSize withEditFrame(CSize content);
// Width + SM_CXSMICON + 4, height at least SM_CYSMICON.
CSize withCheckMark(CSize content);
// Width + SM_CXVSCROLL + 2 x SM_CXEDGE + 8; height at least SM_CYVSCROLL,
// then + 2 x SM_CYEDGE + 3.
CSize withDropListFrame(CSize content);

}
