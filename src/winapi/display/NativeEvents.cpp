// The display's events on a top-level window, handed to the input routing
// and to placement. Events on the windows' boxes are not handled there and
// reach the GtkWindow, so one set of handlers serves a pointer grab too.
#include "winapi/display/ForeignWidgets.h"
#include "winapi/display/HostedWidgets.h"
#include "winapi/display/NativeWindows.h"
#include "winapi/display/VirtualKeys.h"
#include "winapi/windowing/InputRouting.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowPlacement.h"

#include <cmath>

namespace winapi::display {

namespace {

constexpr auto stalePlacement = std::chrono::milliseconds(200);

HWND windowOf(gpointer data)
{
    return static_cast<HWND>(data);
}

// A window being destroyed emits signals; they are ignored.
bool isLive(GtkWidget* toplevel, HWND window)
{
    NativeWindow* native = nativeOf(window);
    return native && native->toplevel == toplevel;
}

POINT screenPoint(gdouble x, gdouble y)
{
    return POINT{static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y))};
}

UINT buttonFlags(guint state)
{
    UINT flags = 0;
    if (state & GDK_SHIFT_MASK)
        flags |= MK_SHIFT;
    if (state & GDK_CONTROL_MASK)
        flags |= MK_CONTROL;
    if (state & GDK_BUTTON1_MASK)
        flags |= MK_LBUTTON;
    if (state & GDK_BUTTON2_MASK)
        flags |= MK_MBUTTON;
    if (state & GDK_BUTTON3_MASK)
        flags |= MK_RBUTTON;
    return flags;
}

InputModifiers modifiersOf(guint state)
{
    return InputModifiers{buttonFlags(state), (state & GDK_MOD1_MASK) != 0};
}

bool buttonOf(guint number, MouseButton& button, UINT& flag)
{
    switch (number) {
    case 1:
        button = MouseButton::left;
        flag = MK_LBUTTON;
        return true;
    case 2:
        button = MouseButton::middle;
        flag = MK_MBUTTON;
        return true;
    case 3:
        button = MouseButton::right;
        flag = MK_RBUTTON;
        return true;
    case 8:
        button = MouseButton::extra1;
        flag = MK_XBUTTON1;
        return true;
    case 9:
        button = MouseButton::extra2;
        flag = MK_XBUTTON2;
        return true;
    default:
        return false;
    }
}

void routeButton(const GdkEventButton* event)
{
    // Double clicks are the layer's own.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return;
    MouseButton button{};
    UINT flag = 0;
    if (!buttonOf(event->button, button, flag))
        return;
    const bool down = event->type == GDK_BUTTON_PRESS;
    InputModifiers modifiers = modifiersOf(event->state);
    modifiers.keyFlags = down ? (modifiers.keyFlags | flag) : (modifiers.keyFlags & ~flag);
    buttonChanged(button, down, screenPoint(event->x_root, event->y_root), modifiers, event->time);
}

void routeMotion(const GdkEventMotion* event)
{
    pointerMoved(screenPoint(event->x_root, event->y_root), modifiersOf(event->state));
}

void routeScroll(const GdkEventScroll* event)
{
    int delta = 0;
    bool horizontal = false;
    switch (event->direction) {
    case GDK_SCROLL_UP:
        delta = WHEEL_DELTA;
        break;
    case GDK_SCROLL_DOWN:
        delta = -WHEEL_DELTA;
        break;
    case GDK_SCROLL_LEFT:
        delta = -WHEEL_DELTA;
        horizontal = true;
        break;
    case GDK_SCROLL_RIGHT:
        delta = WHEEL_DELTA;
        horizontal = true;
        break;
    default:
        return;
    }
    wheelTurned(delta, horizontal, screenPoint(event->x_root, event->y_root), modifiersOf(event->state));
}

// Pointer events on a hosted widget were routed before GTK handled them.
bool isToRoute(GtkWidget* widget, gpointer data, GdkEvent* event)
{
    return isLive(widget, windowOf(data)) && !isOnHostedWidget(event);
}

gboolean onButton(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
    if (isToRoute(widget, data, reinterpret_cast<GdkEvent*>(event)))
        routeButton(event);
    return TRUE;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data)
{
    if (isToRoute(widget, data, reinterpret_cast<GdkEvent*>(event)))
        routeMotion(event);
    return TRUE;
}

gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer data)
{
    if (isToRoute(widget, data, reinterpret_cast<GdkEvent*>(event)))
        routeScroll(event);
    return TRUE;
}

gboolean onLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer data)
{
    if (isLive(widget, windowOf(data)) && event->window == gtk_widget_get_window(widget)
        && event->detail != GDK_NOTIFY_INFERIOR && event->mode == GDK_CROSSING_NORMAL)
        pointerLeft();
    return FALSE;
}

// Keys of the window's menu bar and system commands: F10, and keys with
// Alt (AltGr is no Alt).
bool isMenuKey(int virtualKey, guint state)
{
    if (state & GDK_CONTROL_MASK)
        return false;
    return (state & GDK_MOD1_MASK) || (virtualKey == VK_F10 && !(state & GDK_SHIFT_MASK));
}

gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer data)
{
    const HWND window = windowOf(data);
    if (!isLive(widget, window) || openQueuedMenu(*event))
        return TRUE;
    modifiersReported(window, modifiersOf(event->state));
    const VirtualKey key = virtualKeyOf(*event);
    if (key.code == 0)
        return TRUE;
    const bool down = event->type == GDK_KEY_PRESS;
    // A hosted widget with the focus gets its keys first, Tab excepted; what
    // it leaves is the window's. A foreign one keeps them, its toolkit
    // passes on what the program wants, but for the menu keys.
    if (GtkWidget* input = key.code != VK_TAB ? focusedInputWidget(widget) : nullptr) {
        const bool foreign = isForeignWidget(input);
        if (!(foreign && isMenuKey(key.code, event->state))
            && (gtk_window_propagate_key_event(GTK_WINDOW(widget), event) || foreign)) {
            keyTakenByWidget(key.code, down);
            return TRUE;
        }
    }
    const guint32 unicode = gdk_keyval_to_unicode(event->keyval);
    keyChanged(window, key.code, down, event->hardware_keycode > 8 ? event->hardware_keycode - 8u : 0u, key.extended,
               (event->state & GDK_CONTROL_MASK) ? 0 : unicode, modifiersOf(event->state));
    // Keys, Tab among them, are the program's: GTK's focus chain is not used.
    return TRUE;
}

gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data)
{
    const HWND window = windowOf(data);
    NativeWindow* native = nativeOf(window);
    if (!native || native->toplevel != widget || !gtk_widget_get_realized(widget))
        return FALSE;
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    const RECT placed{x, y, x + event->width, y + event->height};
    if (isOwnRequest(*native, placed)) {
        native->requestTime = {};
        return FALSE;
    }
    // An answer to an earlier request of ours that the last one overtook.
    if (std::chrono::steady_clock::now() - native->requestTime < stalePlacement)
        return FALSE;
    nativeWindowPlaced(window, placed);
    return FALSE;
}

// The active window takes the keyboard once the display shows it.
gboolean onMap(GtkWidget* widget, GdkEvent*, gpointer data)
{
    // A window manager that acts on the map request only after the window
    // was hidden again maps it all the same. Presenting it as the active
    // window would show it again over what came next: withdraw it instead,
    // now that the manager knows it.
    if (!gtk_widget_get_visible(widget)) {
        if (GdkWindow* own = gtk_widget_get_window(widget))
            gdk_window_withdraw(own);
        return TRUE;
    }
    const HWND window = windowOf(data);
    if (isLive(widget, window) && threadInput().active == window)
        presentToplevel(widget);
    return FALSE;
}

gboolean onDelete(GtkWidget* widget, GdkEvent*, gpointer data)
{
    const HWND window = windowOf(data);
    if (isLive(widget, window))
        SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

}

void routePointerEvent(GdkEvent* event)
{
    switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
        routeButton(&event->button);
        break;
    case GDK_MOTION_NOTIFY:
        routeMotion(&event->motion);
        break;
    case GDK_SCROLL:
        routeScroll(&event->scroll);
        break;
    default:
        break;
    }
}

void connectToplevelSignals(NativeWindow& native)
{
    GtkWidget* toplevel = native.toplevel;
    const gpointer window = native.window;
    g_signal_connect(toplevel, "button-press-event", G_CALLBACK(onButton), window);
    g_signal_connect(toplevel, "button-release-event", G_CALLBACK(onButton), window);
    g_signal_connect(toplevel, "motion-notify-event", G_CALLBACK(onMotion), window);
    g_signal_connect(toplevel, "scroll-event", G_CALLBACK(onScroll), window);
    g_signal_connect(toplevel, "leave-notify-event", G_CALLBACK(onLeave), window);
    g_signal_connect(toplevel, "key-press-event", G_CALLBACK(onKey), window);
    g_signal_connect(toplevel, "key-release-event", G_CALLBACK(onKey), window);
    g_signal_connect(toplevel, "configure-event", G_CALLBACK(onConfigure), window);
    g_signal_connect(toplevel, "delete-event", G_CALLBACK(onDelete), window);
    g_signal_connect(toplevel, "map-event", G_CALLBACK(onMap), window);
}

}
