// Widgets of another toolkit shown over a window's client area
// (hostForeignWidget of linux.h). They are hosted widgets (WidgetHost.h)
// with these differences: the other toolkit made, styles and destroys the
// widget; the layer keeps a reference while it hosts it and takes it out of
// the box, unharmed, when the window goes; keys go to the widget alone
// (Tab excepted), since the other toolkit passes on what the program wants.
// Display thread only.
#pragma once

#include "winapi/display/NativeWindows.h"

#include <gtk/gtk.h>

namespace winapi::display {

// The widget registered for the window, or null.
GtkWidget* foreignWidgetOf(HWND window);
bool isForeignWidget(GtkWidget* widget);
// Makes the registered widget the content of the window's new native
// window; false when the window has none registered.
bool attachForeignWidget(NativeWindow& native);
// Takes the window's widget out of its box and forgets it (the window is
// being destroyed, or the hosting ends). The reference goes when the other
// toolkit destroys the widget.
void releaseForeignWidget(HWND window);
// Gives the GTK focus to the widget, or to its first descendant that takes
// it, unless the focus is inside it already.
void focusForeignWidget(GtkWidget* widget);

}
