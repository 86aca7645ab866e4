// The widgets of "BUTTON" windows: GtkButton for push buttons,
// GtkCheckButton for check boxes, GtkRadioButton for radio buttons; none
// for owner-drawn ones. The layer routes their input; the widgets follow
// the window's text, check state and pressed state.
#include "winapi/display/WidgetHosts.h"

#include "winapi/support/Utf.h"

#include <optional>
#include <string>

namespace winapi::display {

namespace {

// A radio button is deselected by selecting this hidden member of its group.
constexpr const char* radioSinkKey = "w32-radio-sink";

// The button types are values within the masked bits, not separate flags, so callers compare the
// result for equality.
UINT buttonType(HWND window)
{
    return static_cast<UINT>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
}

// "&&" shows "&", "&x" underlines x, "_" shows itself.
std::string mnemonicLabel(const std::u16string& text)
{
    // Turns "&" marks into GTK's "_" marks: "E&xit" becomes "E_xit", "A && B" becomes "A & B" and
    // "a_b" becomes "a__b". A single "&" at the very end is dropped.
    std::u16string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'_') {
            label += u"__";
        } else if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&')
                label += u'_';
            label += text[i] == u'_' ? std::u16string(u"__") : std::u16string(1, text[i]);
        } else if (text[i] != u'&') {
            label += text[i];
        }
    }
    return shownUtf8(label);
}

std::u16string windowText(HWND window)
{
    const auto length = static_cast<int>(GetWindowTextLengthW(window));
    // The extra unit is for the terminator GetWindowTextW writes. Resizing to the count it returns
    // drops that again, and also fits a text that got shorter between the two calls.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

void showButtonText(HWND window, GtkWidget* widget)
{
    gtk_button_set_label(GTK_BUTTON(widget), mnemonicLabel(windowText(window)).c_str());
    // A text wider than the button's window is cut short, not the window
    // widened.
    if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget)); label && GTK_IS_LABEL(label))
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
}

// The window owns the state and the widget only mirrors it, so this asks with BM_GETSTATE each
// time instead of trusting what the widget shows.
void showState(HWND window, GtkWidget* widget)
{
    const auto state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
    // The final FALSE adds the flag without clearing the widget's other state flags.
    if (state & BST_PUSHED)
        gtk_widget_set_state_flags(widget, GTK_STATE_FLAG_ACTIVE, FALSE);
    else
        gtk_widget_unset_state_flags(widget, GTK_STATE_FLAG_ACTIVE);
    // Push buttons stop here, as they have no check mark; check and radio buttons are both toggle
    // buttons in GTK.
    if (!GTK_IS_TOGGLE_BUTTON(widget))
        return;
    const bool checked = (state & BST_CHECKED) != 0;
    auto* sink = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), radioSinkKey));
    // GTK keeps one member of a radio group active, so switching the radio button off directly
    // would have no effect. Check boxes have no sink and are set directly.
    if (sink && !checked)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(sink), TRUE);
    else
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
}

// Each radio button gets a group of its own with just the hidden sink, so GTK never deselects
// another window's button; the windows' check states decide that.
GtkWidget* newRadioButton()
{
    GtkWidget* sink = gtk_radio_button_new(nullptr);
    // Takes over the floating reference, as no container will hold the sink. The radio button's
    // data then owns it, and the callback destroys and releases it when that data goes.
    g_object_ref_sink(sink);
    GtkWidget* radio = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(sink));
    g_object_set_data_full(G_OBJECT(radio), radioSinkKey, sink, [](gpointer data) {
        gtk_widget_destroy(static_cast<GtkWidget*>(data));
        g_object_unref(data);
    });
    // Leaves the new radio button unselected until showState applies the window's state.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(sink), TRUE);
    return radio;
}

// Holds no data of its own: all state lives in the window or on the widget, so one constant
// instance serves all button windows.
class ButtonWidgetHost : public WidgetHost {
public:
    GtkWidget* createWidget(HWND window) const override
    {
        GtkWidget* widget = nullptr;
        switch (buttonType(window)) {
        case BS_OWNERDRAW:
            return nullptr;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            widget = gtk_check_button_new();
            break;
        case BS_RADIOBUTTON:
            widget = newRadioButton();
            break;
        default:
            widget = gtk_button_new();
            break;
        }
        // Without this the "_" marks and doubled underscores from mnemonicLabel would show as they
        // are.
        gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
        showButtonText(window, widget);
        showState(window, widget);
        return widget;
    }

    void update(HWND window, GtkWidget* widget, WidgetChange change) const override
    {
        if (change == WidgetChange::text)
            showButtonText(window, widget);
        else if (change == WidgetChange::state)
            showState(window, widget);
    }

    UINT colourMessage(HWND window) const override
    {
        return buttonType(window) == BS_PUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    }
};

}

const WidgetHost& buttonWidgetHost()
{
    static const ButtonWidgetHost host;
    return host;
}

}
