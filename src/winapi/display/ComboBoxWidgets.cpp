// The widgets of "COMBOBOX" windows: a GtkComboBoxText with the window's
// entries and selection. A choice in its popup (or with its keys) is the
// user's and reaches the window's parent as CBN_SELCHANGE; the program's
// changes are shown without one.
#include "winapi/display/WidgetHosts.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/controls/ComboBoxes.h"

namespace winapi::display {

namespace {

// The entries' version the widget shows.
constexpr const char* itemsVersionKey = "w32-items-version";

void chosen(GtkComboBox* widget, gpointer)
{
    const HWND window = windowOfHostedWidget(GTK_WIDGET(widget));
    if (!window)
        return;
    comboBoxChosen(window, gtk_combo_box_get_active(widget));
}

void showContent(HWND window, GtkWidget* widget)
{
    const ComboBoxContent content = comboBoxContentOf(window);
    auto* combo = GTK_COMBO_BOX_TEXT(widget);
    g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(chosen), nullptr);
    const auto shownVersion = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), itemsVersionKey));
    if (shownVersion != content.itemsVersion) {
        gtk_combo_box_text_remove_all(combo);
        for (const std::u16string& item : content.items)
            gtk_combo_box_text_append_text(combo, shownUtf8(item).c_str());
        g_object_set_data(G_OBJECT(widget), itemsVersionKey, GUINT_TO_POINTER(content.itemsVersion));
    }
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) != content.selected)
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), content.selected);
    g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(chosen), nullptr);
}

class ComboBoxWidgetHost : public WidgetHost {
public:
    GtkWidget* createWidget(HWND window) const override
    {
        GtkWidget* widget = gtk_combo_box_text_new();
        // No version of the entries shows yet.
        g_object_set_data(G_OBJECT(widget), itemsVersionKey, GUINT_TO_POINTER(~0u));
        showContent(window, widget);
        g_signal_connect(widget, "changed", G_CALLBACK(chosen), nullptr);
        return widget;
    }

    void update(HWND window, GtkWidget* widget, WidgetChange change) const override
    {
        if (change == WidgetChange::state)
            showContent(window, widget);
    }

    bool takesInput() const override { return true; }

    UINT colourMessage(HWND) const override { return WM_CTLCOLORLISTBOX; }
};

}

const WidgetHost& comboBoxWidgetHost()
{
    static const ComboBoxWidgetHost host;
    return host;
}

}
