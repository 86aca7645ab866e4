// The frame a control draws inside its edge while it has the keyboard focus:
// every other pixel of a rectangle, in the drawing's current colour.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/draw/Draw.h"

namespace korvo::gui {

// How far inside the control's edge the frame runs.
inline constexpr int32_t focusFrameInset = 3;

// Draws the frame inside `bounds`; nothing when it is too small for one.
void drawFocusFrame(IDraw& draw, const CRect& bounds);

}
