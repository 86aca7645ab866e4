// Tab and Shift+Tab: the focus moves along the window sequence of the window
// that has it (its core's), else along the nearest sequence of its parents
// (a frame's, which holds its controls); from a window outside the sequence
// the walk starts at the sequence's first (or, backwards, last) member.
// The select fields of a select group are one stop: the walk enters the
// group at its selected field (at the member it meets first when none is
// selected) and leaves the group from any member.
#pragma once

#include "korvo/gui/window/Window.h"

namespace korvo::gui {

// Focuses the next (previous) member that is enabled and showing, and
// answers it; nothing happens, and null is answered, when no member
// qualifies or no sequence is found. GUI thread only. `own` is the window's
// sequence as its core keeps it; may be null.
P<IWindow> cycleFocusFrom(IWindow* window, IWindowSequence* own, bool backwards);

// A frame that opens: unless a member of its window sequence has the focus,
// the first member that can take it gets it, as from a Tab in the frame.
void focusFirstMember(IWindow* frame);

}
