// The "EDIT" system class (winapi/user32/edits.h): a GTK entry, or for
// ES_MULTILINE a GTK text view (EditWidgets.cpp), that the user types into.
// The window text is the control's text; the display stores the user's
// changes in it and sends EN_CHANGE. The vertical scroll bar of a
// multi-line control is the window's own standard bar, kept in step with
// the text view's scrolling.
#pragma once

#include "winapi/user32.h"

namespace winapi {

class WindowTable;

// Enters the class in a new window table.
void addEditClass(WindowTable& table);

// Sends EN_CHANGE to the control's parent.
void notifyEditChange(HWND window);

}
