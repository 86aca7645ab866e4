// A tool's tool-tip text as the GTK tooltip of its box.
#include "winapi/display/NativeWindows.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/controls/ToolTips.h"

#include <gtk/gtk.h>
#include <optional>
#include <string>

namespace winapi::display {

void toolTipChanged(HWND tool)
{
    NativeWindow* native = nativeOf(tool);
    if (!native)
        return;
    const std::u16string text = toolTipTextOf(tool);
    const std::string converted = shownUtf8(text);
    // An empty text removes the tooltip.
    gtk_widget_set_tooltip_text(native->box, !converted.empty() ? converted.c_str() : nullptr);
}

}
