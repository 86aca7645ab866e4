// The size limits of a component from the `sizelimit` elements of its
// details.
#pragma once

#include "korvo/gui/CGUIBuilder.h"
#include "korvo/gui/LayoutElement.h"
#include "korvo/gui/Window.h"

namespace korvo::gui {

// Per size type (minimum, preferred, maximum) the last lower and upper
// limit given; the window gets limits for each type that has one.
void applySizeLimits(CGUIBuilder& builder, IWindow* window, const CLayoutElement& details);

}
