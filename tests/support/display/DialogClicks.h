// Answering a GTK dialog of this process as a user does: a real click
// (XTEST) on one of its buttons. Include it after GoogleTest: the X headers'
// macros (None, Bool) would trip on it.
#pragma once

#include "support/display/DialogAnswers.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <memory>

namespace displaytest {

// The screen point of the centre of the dialog's button for the response;
// false while the button or the dialog is not on the screen yet.
inline bool buttonCentreOf(GtkDialog* dialog, int response, Display* display, int& x, int& y)
{
    GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(dialog));
    if (!button || !window || !gtk_widget_get_mapped(button))
        return false;
    // Mapped for GTK is not yet shown by the server.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, GDK_WINDOW_XID(window), &attributes) || attributes.map_state != IsViewable)
        return false;
    int inDialogX = 0;
    int inDialogY = 0;
    if (!gtk_widget_translate_coordinates(button, GTK_WIDGET(dialog), gtk_widget_get_allocated_width(button) / 2,
                                          gtk_widget_get_allocated_height(button) / 2, &inDialogX, &inDialogY))
        return false;
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    x = originX + inDialogX;
    y = originY + inDialogY;
    return true;
}

// Clicks the button for the response once the dialog shows, and again every
// second while it still shows (a click may come before the box takes
// input). The dialog's loop ends with the click, so the step is never done
// with it: a click that never reaches the button fails the test at the
// step's bound.
inline DialogStep clickButton(XTestInput& input, int response)
{
    auto lastClick = std::make_shared<std::chrono::steady_clock::time_point>();
    return [&input, response, lastClick](GtkDialog* dialog) {
        int x = 0;
        int y = 0;
        const auto now = std::chrono::steady_clock::now();
        if (now - *lastClick < std::chrono::seconds(1) || !buttonCentreOf(dialog, response, input.display(), x, y))
            return false;
        *lastClick = now;
        input.moveTo(x, y);
        input.click(1);
        return false;
    };
}

// Types the key once the dialog holds the keyboard and `ready` holds for it,
// and again every second while it still shows. Done when another dialog
// shows over it (the key's question); like clickButton, never done with
// the dialog whose loop the key ends.
inline DialogStep pressKey(XTestInput& input, KeySym key, std::function<bool(GtkDialog*)> ready)
{
    auto lastPress = std::make_shared<std::chrono::steady_clock::time_point>();
    auto pressedOn = std::make_shared<GtkDialog*>(nullptr);
    return [&input, key, ready = std::move(ready), lastPress, pressedOn](GtkDialog* dialog) {
        if (*pressedOn && dialog != *pressedOn)
            return true;
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(dialog));
        const auto now = std::chrono::steady_clock::now();
        if (now - *lastPress < std::chrono::seconds(1) || !window
            || !xFocusIsIn(input.display(), GDK_WINDOW_XID(window)) || !ready(dialog))
            return false;
        *lastPress = now;
        *pressedOn = dialog;
        input.tap(key);
        return false;
    };
}

}
