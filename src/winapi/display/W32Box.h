// The widget of every window handle: a container with a window of its own
// that places each child at the child window's exact rectangle (no size
// negotiation) and draws through the window model (the non-client area,
// then WM_PAINT). Its GDK window is client-side, so positions beyond 16
// bits stay exact.
#pragma once

#include "winapi/user32.h"

#include <gtk/gtk.h>
#include <vector>

G_BEGIN_DECLS

#define W32_TYPE_BOX (w32_box_get_type())
G_DECLARE_FINAL_TYPE(W32Box, w32_box, W32, BOX, GtkContainer)

G_END_DECLS

namespace winapi::display {

GtkWidget* newBox(HWND window);
HWND windowOfBox(GtkWidget* box);
// Stops the box from reaching the model (the window is being destroyed).
void detachBox(GtkWidget* box);
// Adds a child box; children are kept bottom first.
void addChildBox(GtkWidget* box, GtkWidget* child);
// Places a widget that is no window's box (a menu bar) at a rectangle of
// the box, which keeps it there; adds it as a child first when needed.
void placeWidget(GtkWidget* box, GtkWidget* widget, const GtkAllocation& allocation);
// Puts the child boxes in this order (bottom first).
void orderChildBoxes(GtkWidget* box, const std::vector<GtkWidget*>& bottomFirst);

}
