// The size limits of a component from the `sizelimit` elements of its
// details.
#pragma once

#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/builder/LayoutElement.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

// Per size type (minimum, preferred, maximum) the last lower and upper
// limit given; the window gets limits for each type that has one.
void applySizeLimits(CGUIBuilder& builder, IWindow* window, const CLayoutElement& details);

}
