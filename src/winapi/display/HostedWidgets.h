// The display's side of hosted widgets (WidgetHost.h), for its own files.
#pragma once

#include "winapi/display/NativeWindows.h"

#include <gtk/gtk.h>

namespace winapi::display {

// On a hosted widget: its window.
inline constexpr const char* hostedWindowKey = "w32-hosted-window";

// Makes the hosted widget of a new native window whose class has a host.
void attachHostedWidget(NativeWindow& native);
// Keeps the hosted widget at the window's client rectangle.
void placeHostedWidget(NativeWindow& native);
// Every event of the display is asked here before GTK gets it: a pointer
// event on a hosted widget goes to the layer's routing, and on to GTK only
// for a widget that takes input; crossings of other hosted widgets are
// kept from GTK too, so that it shows no hover of its own.
bool isForGtk(GdkEvent* event);
// Whether the event happened on a hosted widget, which routed it already.
bool isOnHostedWidget(GdkEvent* event);
// The hosted widget that takes input and holds the GTK focus of the
// top-level while its window has the layer's focus; null when none.
GtkWidget* focusedInputWidget(GtkWidget* toplevel);
// Sends a pointer event through the layer's input routing (NativeEvents.cpp).
void routePointerEvent(GdkEvent* event);
// The project style sheet for hosted widgets, installed once per screen.
void installControlStyleSheet();
// The style class every hosted widget carries.
inline constexpr const char* controlStyleClass = "w32-control";

}
