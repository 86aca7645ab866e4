// A built-in window class whose windows show a GTK widget over their client
// area ("BUTTON", "EDIT", "COMBOBOX", "SysListView32"). The class gives one
// WidgetHost for all its windows (WidgetHosts.cpp lists them); the layer
// does the rest:
//   - makes the widget when the window's box is made, keeps it at the
//     client rectangle, and shows, hides and destroys it with the window;
//   - makes it insensitive while the window is disabled;
//   - gives it the font WM_GETFONT answers (at creation and at
//     hostedWidgetChanged(font)) and, before each draw, the colours of the
//     parent's answer to colourMessage, through a style provider of the
//     widget's own; a project style sheet keeps GTK's controls at the sizes
//     the fixed metrics give;
//   - routes pointer input as for any window (our hit test, capture, double
//     clicks) to the window procedure; a host that takesInput also lets GTK
//     handle the events afterwards, gets the GTK focus with the layer's
//     focus, and gets every key but Tab before it becomes WM_KEYDOWN.
// Display thread only.
#pragma once

#include "winapi/user32.h"
#include "winapi/windowing/Display.h"

#include <gtk/gtk.h>

namespace winapi::display {

class WidgetHost {
public:
    virtual ~WidgetHost() = default;

    // The widget of a window being shown, set up from the window's present
    // state; null when the window draws itself (an owner-drawn button).
    virtual GtkWidget* createWidget(HWND window) const = 0;
    // The window's text, class state or style changed (the layer has
    // already applied enabled and font changes).
    virtual void update(HWND window, GtkWidget* widget, WidgetChange change) const = 0;
    virtual bool takesInput() const { return false; }
    // The WM_CTLCOLOR* message that asks the parent for the colours.
    virtual UINT colourMessage(HWND window) const = 0;
};

// The host of the window's class, or null.
const WidgetHost* widgetHostOf(HWND window);

// The window whose hosted widget this is, while the window lives; null
// during its destruction, so that signals GTK emits then are ignored.
HWND windowOfHostedWidget(GtkWidget* widget);

// The window's hosted widget, or null.
GtkWidget* hostedWidgetOf(HWND window);

}
