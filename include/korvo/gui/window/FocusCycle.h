// Tab and Shift+Tab: the focus moves along the window sequence of the window
// that has it (its core's), else along the nearest sequence of its parents
// (a frame's, which holds its controls); from a window outside the sequence
// the walk starts at the sequence's first (or, backwards, last) member.
#pragma once

#include "korvo/gui/window/Window.h"

namespace korvo::gui {

// Focuses the next (previous) member that is enabled and showing; nothing
// happens when no member qualifies or no sequence is found. GUI thread only.
// `own` is the window's sequence as its core keeps it; may be null.
void cycleFocusFrom(IWindow* window, IWindowSequence* own, bool backwards);

}
