// The project style sheet: GTK's controls made as compact as the sizes that
// the fixed system metrics give (a push button's frame adds 12 x 7 pixels to
// its text, a check mark 20 pixels in width). Labels that still do not fit
// are ellipsized by their hosts.
#include "winapi/display/HostedWidgets.h"

namespace winapi::display {

namespace {

constexpr const char* styleSheet = R"css(
.w32-control { min-width: 0; min-height: 0; margin: 0; }
button.w32-control { padding: 1px 2px; }
checkbutton.w32-control, radiobutton.w32-control { padding: 0; }
checkbutton.w32-control check, radiobutton.w32-control radio {
    min-width: 13px; min-height: 13px; margin: 0 3px 0 0; padding: 0;
}
checkbutton.w32-control label, radiobutton.w32-control label { padding: 0; margin: 0; }
entry.w32-control { padding: 1px 1px; border: none; border-radius: 0; box-shadow: none; }
scrolledwindow.w32-control, scrolledwindow.w32-control textview { border: none; padding: 0; }
combobox.w32-control button.combo { padding: 0 2px; min-height: 0; }
combobox.w32-control arrow { min-width: 12px; min-height: 12px; }
)css";

}

void installControlStyleSheet()
{
    static GdkScreen* installedOn = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen || screen == installedOn)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, styleSheet, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    installedOn = screen;
}

}
