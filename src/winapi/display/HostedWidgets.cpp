// Hosted widgets: made, placed, enabled, styled and fed input by the layer
// for the classes of WidgetHosts.cpp.
#include "winapi/display/HostedWidgets.h"

#include "winapi/display/ForeignWidgets.h"
#include "winapi/display/W32Box.h"
#include "winapi/display/WidgetHost.h"
#include "winapi/display/WidgetStyle.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

namespace winapi::display {

namespace {

bool isPointerEvent(GdkEventType type)
{
    switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
        return true;
    default:
        return false;
    }
}

bool isCrossingEvent(GdkEventType type)
{
    return type == GDK_ENTER_NOTIFY || type == GDK_LEAVE_NOTIFY;
}

// Walks up from the widget, itself included, because events and focus often land on an inner part
// of a hosted widget. The nearest widget carrying the key decides.
HWND hostedAncestorWindow(GtkWidget* widget)
{
    for (GtkWidget* each = widget; each; each = gtk_widget_get_parent(each)) {
        if (g_object_get_data(G_OBJECT(each), hostedWindowKey))
            return windowOfHostedWidget(each);
    }
    return nullptr;
}

}

bool isForGtk(GdkEvent* event)
{
    const GdkEventType type = gdk_event_get_event_type(event);
    // Keys, exposes and other event types go to GTK without a look at the widget.
    if (!isPointerEvent(type) && !isCrossingEvent(type))
        return true;
    GtkWidget* widget = gtk_get_event_widget(event);
    const HWND window = widget ? hostedAncestorWindow(widget) : nullptr;
    if (!window)
        return true;
    if (isPointerEvent(type))
        routePointerEvent(event);
    // Looked up after the routing, so a window whose native side went away meanwhile gives null
    // and the event stops here.
    const NativeWindow* native = nativeOf(window);
    return native && native->host->takesInput();
}

namespace {

// Runs before the widget paints itself, so the colours are current for this very draw; FALSE lets
// GTK's own drawing follow.
gboolean onDraw(GtkWidget* widget, cairo_t*, gpointer)
{
    if (const HWND window = windowOfHostedWidget(widget)) {
        const NativeWindow* native = nativeOf(window);
        refreshWidgetColours(widget, window, native->host->colourMessage(window));
    }
    return FALSE;
}

}

void attachHostedWidget(NativeWindow& native)
{
    // A registered foreign widget comes before the class's own host, and skips the style class,
    // font and draw handler set below.
    if (attachForeignWidget(native))
        return;
    const WidgetHost* host = widgetHostOf(native.window);
    if (!host)
        return;
    GtkWidget* widget = host->createWidget(native.window);
    if (!widget)
        return;
    installControlStyleSheet();
    g_object_set_data(G_OBJECT(widget), hostedWindowKey, native.window);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), controlStyleClass);
    gtk_widget_set_can_focus(widget, host->takesInput() ? TRUE : FALSE);
    g_signal_connect(widget, "draw", G_CALLBACK(onDraw), nullptr);
    // Content and host are set before placing, since placeHostedWidget does nothing while the
    // content is null.
    native.content = widget;
    native.host = host;
    gtk_widget_set_sensitive(widget, IsWindowEnabled(native.window));
    applyWidgetFont(widget, native.window);
    gtk_widget_show(widget);
    placeHostedWidget(native);
}

void placeHostedWidget(NativeWindow& native)
{
    if (!native.content)
        return;
    RECT client{};
    {
        // The inner block ends the lock before placeWidget, so nothing GTK calls while placing
        // runs with the window locked.
        LockedWindow window(native.window);
        if (!window)
            return;
        client = clientRectInNative(*window);
    }
    // Each side is at least 1: an empty client area of 120 by 0 gives a widget of 120 by 1.
    const GtkAllocation allocation{client.left, client.top, std::max(1, width(client)), std::max(1, height(client))};
    placeWidget(native.box, native.content, allocation);
}

void hostedWidgetChanged(HWND window, WidgetChange change)
{
    NativeWindow* native = nativeOf(window);
    if (!native || !native->content)
        return;
    // Enabling is handled here alone and the host is not told; a font change is applied here and
    // then passed to the host too; other changes go to the host only.
    switch (change) {
    case WidgetChange::enabled:
        gtk_widget_set_sensitive(native->content, IsWindowEnabled(window));
        return;
    case WidgetChange::font:
        applyWidgetFont(native->content, window);
        break;
    default:
        break;
    }
    native->host->update(window, native->content, change);
}

bool isOnHostedWidget(GdkEvent* event)
{
    GtkWidget* widget = gtk_get_event_widget(event);
    return widget && hostedAncestorWindow(widget) != nullptr;
}

GtkWidget* focusedInputWidget(GtkWidget* toplevel)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
    if (!focus)
        return nullptr;
    const HWND window = hostedAncestorWindow(focus);
    // GTK's focus counts only when the layer's focus is on the same window; while the two differ
    // there is no input widget.
    if (!window || window != GetFocus())
        return nullptr;
    const NativeWindow* native = nativeOf(window);
    // Gives the hosted widget as a whole, even when the GTK focus is on a child inside it.
    return native->host->takesInput() ? native->content : nullptr;
}

}
