/*
 * Keeps a map from windows to widgets made by another toolkit and ties each widget to its window's
 * native side and focus. hostForeignWidget registers a widget with one reference and connects the
 * signals; attachForeignWidget puts it into the native window, at once or when that window is
 * made. releaseForeignWidget undoes both, and GTK's destroy signal decides when the reference is
 * dropped. Focus runs both ways: GTK focus entering the widget sets the window's focus, and
 * focusForeignWidget moves GTK focus into the widget.
 */
#include "winapi/display/ForeignWidgets.h"

#include "winapi/display/HostedWidgets.h"
#include "winapi/display/WidgetHost.h"
#include "winapi/linux.h"
#include "winapi/windowing/WindowTable.h"

#include <map>

namespace winapi::display {

namespace {

// Fills native.host for widgets the layer neither makes nor updates. takesInput is true so that
// isForGtk lets their pointer events through to GTK.
class ForeignWidgetHost : public WidgetHost {
public:
    GtkWidget* createWidget(HWND) const override { return nullptr; }
    void update(HWND, GtkWidget*, WidgetChange) const override {}
    bool takesInput() const override { return true; }
    UINT colourMessage(HWND) const override { return 0; }
};

const ForeignWidgetHost foreignHost;

// One reference each.
std::map<HWND, GtkWidget*>& foreignWidgets()
{
    // Never freed, so a destroy signal that arrives while the process exits still finds the map.
    static auto* widgets = new std::map<HWND, GtkWidget*>;
    return *widgets;
}

bool isInside(GtkWidget* widget, GtkWidget* ancestor)
{
    return widget && (widget == ancestor || gtk_widget_is_ancestor(widget, ancestor));
}

// The GTK focus entered the widget (a click, the other toolkit's own
// request): the window takes the layer's focus too.
void onSetFocusChild(GtkContainer* container, GtkWidget* child, gpointer)
{
    // A null child means the focus is leaving, which must not pull the window's focus back.
    if (!child)
        return;
    const HWND window = windowOfHostedWidget(GTK_WIDGET(container));
    if (window && GetFocus() != window)
        SetFocus(window);
}

gboolean onFocusIn(GtkWidget* widget, GdkEvent*, gpointer)
{
    const HWND window = windowOfHostedWidget(widget);
    if (window && GetFocus() != window)
        SetFocus(window);
    return FALSE;
}

// The other toolkit destroyed its widget.
void onDestroy(GtkWidget* widget, gpointer)
{
    for (const auto& [window, hosted] : foreignWidgets()) {
        if (hosted == widget) {
            // This erases the entry the loop stands on, so the loop must not go on after it.
            releaseForeignWidget(window);
            return;
        }
    }
}

// The reference of a widget whose hosting ended before the other toolkit
// destroyed it: the toolkit may hold none of its own and still use it.
void onDestroyAfterHosting(GtkWidget* widget, gpointer)
{
    // Disconnected first because GTK can emit destroy more than once, and a second run would drop
    // the reference again.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onDestroyAfterHosting), nullptr);
    g_object_unref(widget);
}

bool isOwnChildWindow(HWND handle)
{
    LockedWindow window(handle);
    return window && window->parent && !window->destroying && isOwnThread(*window);
}

void findFocusTarget(GtkWidget* widget, gpointer data)
{
    auto** found = static_cast<GtkWidget**>(data);
    // gtk_container_foreach cannot be stopped early, so once a target is found the remaining calls
    // return here. A hidden widget is skipped with everything inside it.
    if (*found || !gtk_widget_get_visible(widget))
        return;
    if (gtk_widget_get_can_focus(widget)) {
        *found = widget;
        return;
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), findFocusTarget, data);
}

// The first descendant that takes the focus, else the widget itself: a
// toolkit's scrolled window takes the focus too, but its inner area is
// where the toolkit looks for it.
GtkWidget* focusTargetIn(GtkWidget* widget)
{
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), findFocusTarget, &found);
    if (!found && gtk_widget_get_can_focus(widget))
        found = widget;
    return found;
}

void takeOutOfParent(GtkWidget* widget)
{
    if (GtkWidget* parent = gtk_widget_get_parent(widget))
        gtk_container_remove(GTK_CONTAINER(parent), widget);
}

}

GtkWidget* foreignWidgetOf(HWND window)
{
    const auto found = foreignWidgets().find(window);
    return found == foreignWidgets().end() ? nullptr : found->second;
}

bool isForeignWidget(GtkWidget* widget)
{
    const HWND window = windowOfHostedWidget(widget);
    return window && foreignWidgetOf(window) == widget;
}

bool attachForeignWidget(NativeWindow& native)
{
    GtkWidget* widget = foreignWidgetOf(native.window);
    if (!widget)
        return false;
    takeOutOfParent(widget);
    g_object_set_data(G_OBJECT(widget), hostedWindowKey, native.window);
    native.content = widget;
    native.host = &foreignHost;
    gtk_widget_show(widget);
    placeHostedWidget(native);
    return true;
}

void releaseForeignWidget(HWND window)
{
    GtkWidget* widget = foreignWidgetOf(window);
    if (!widget)
        return;
    // Erased before the widget is moved, so a nested call for the same window finds nothing and
    // returns.
    foreignWidgets().erase(window);
    if (NativeWindow* native = nativeOf(window); native && native->content == widget) {
        native->content = nullptr;
        native->host = nullptr;
        takeOutOfParent(widget);
    }
    g_object_set_data(G_OBJECT(widget), hostedWindowKey, nullptr);
    // These must match the function and null data used when connecting; a handler left behind
    // would act for a window that no longer hosts the widget.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onSetFocusChild), nullptr);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onFocusIn), nullptr);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onDestroy), nullptr);
    // During destruction, as when onDestroy calls this, the reference can go now. Otherwise it is
    // kept until the widget's own destroy signal.
    if (gtk_widget_in_destruction(widget))
        g_object_unref(widget);
    else
        g_signal_connect(widget, "destroy", G_CALLBACK(onDestroyAfterHosting), nullptr);
}

void focusForeignWidget(GtkWidget* widget)
{
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    GtkWidget* target = focusTargetIn(widget);
    if (!target || !GTK_IS_WINDOW(toplevel))
        return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
    // Focus on another descendant is left alone, but focus on the outer widget itself still moves
    // to the target: from a scrolled window to its inner area, for example.
    if (focus == target || (focus != widget && isInside(focus, widget)))
        return;
    gtk_widget_grab_focus(target);
}

}

bool winapi::hostForeignWidget(HWND__* window, _GtkWidget* widget)
{
    using namespace winapi::display;
    if (!isOwnChildWindow(window))
        return false;
    if (foreignWidgetOf(window) == widget)
        return true;
    // Ends the hosting of the previous widget, if there was one; with a null widget that is the
    // whole job.
    releaseForeignWidget(window);
    if (!widget)
        return true;
    g_object_ref(widget);
    foreignWidgets()[window] = widget;
    if (GTK_IS_CONTAINER(widget))
        g_signal_connect(widget, "set-focus-child", G_CALLBACK(onSetFocusChild), nullptr);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(onFocusIn), nullptr);
    g_signal_connect(widget, "destroy", G_CALLBACK(onDestroy), nullptr);
    // A native window that is still empty takes the widget now; one made later gets it through
    // attachHostedWidget.
    if (NativeWindow* native = nativeOf(window); native && !native->content)
        attachForeignWidget(*native);
    return true;
}
