// A hosted widget's own style provider: the window's font and the colours
// of the parent's WM_CTLCOLOR* answer, over the project style sheet.
#pragma once

#include "winapi/user32.h"

#include <gtk/gtk.h>

namespace winapi::display {

// The font WM_GETFONT answers; GTK's own without one.
void applyWidgetFont(GtkWidget* widget, HWND window);
// Asks the parent with `message` (wParam a device context of the window,
// lParam the window): a solid brush answered gives the background, a text
// colour set on the context the text colour; no answer keeps GTK's own.
void refreshWidgetColours(GtkWidget* widget, HWND window, UINT message);

}
