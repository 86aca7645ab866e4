/*
 * Finds the host for a window by looking up its lower-cased class name in a fixed table, and maps
 * between windows and their hosted widgets in both directions. The widget-to-window lookup uses
 * the window-to-widget one to confirm the pairing.
 */
#include "winapi/display/WidgetHosts.h"

#include "winapi/display/HostedWidgets.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"

#include <string>
#include <utility>

namespace winapi::display {

namespace {

// Lower-case class names.
const std::pair<const char16_t*, const WidgetHost& (*)()> widgetHosts[] = {
    {u"button", buttonWidgetHost},
    {u"combobox", comboBoxWidgetHost},
    {u"edit", editWidgetHost},
    {u"syslistview32", listViewWidgetHost},
};

}

const WidgetHost* widgetHostOf(HWND handle)
{
    std::u16string name;
    {
        LockedWindow window(handle);
        if (!window || !window->windowClass)
            return nullptr;
        name = lowerAscii(window->windowClass->name);
    }
    for (const auto& [className, host] : widgetHosts) {
        if (name == className)
            return &host();
    }
    return nullptr;
}

HWND windowOfHostedWidget(GtkWidget* widget)
{
    const auto window = static_cast<HWND>(g_object_get_data(G_OBJECT(widget), hostedWindowKey));
    // The handle stored on the widget counts only while that window's content is still this
    // widget; otherwise a stale handle would be answered.
    return window && hostedWidgetOf(window) == widget ? window : nullptr;
}

GtkWidget* hostedWidgetOf(HWND window)
{
    NativeWindow* native = nativeOf(window);
    return native ? native->content : nullptr;
}

}
