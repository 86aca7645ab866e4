// The widgets of "EDIT" windows: a GtkEntry for one line; for several a
// GtkTextView in a GtkScrolledWindow without bars of its own, whose
// vertical scrolling follows the window's standard scroll bar and moves it.
// What the user types becomes the window text (line feeds as carriage-return
// line-feed pairs) and an EN_CHANGE to the parent; the program's text is put
// into the widget without a notification from here.
#include "winapi/display/WidgetHosts.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/controls/Edits.h"

#include <string>

namespace winapi::display {

namespace {

// The window whose text the user's change is being stored in; the host
// then leaves its widget alone.
HWND storingUserText = nullptr;

DWORD styleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

bool isMultiLine(HWND window)
{
    return (styleOf(window) & ES_MULTILINE) != 0;
}

std::string windowTextUtf8(HWND window)
{
    const auto length = static_cast<int>(GetWindowTextLengthW(window));
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return utf8FromUtf16(text.c_str()).value_or(std::string());
}

// A line feed the user typed is a carriage-return line-feed pair in the
// window text.
std::u16string withPairedLineFeeds(const std::u16string& text)
{
    std::u16string paired;
    paired.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n' && (at == 0 || text[at - 1] != u'\r'))
            paired.push_back(u'\r');
        paired.push_back(text[at]);
    }
    return paired;
}

GtkTextView* textViewOf(GtkWidget* widget)
{
    return GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(widget)));
}

// On a widget while its EN_CHANGE waits to be sent.
constexpr const char* changePendingKey = "w32-edit-change-pending";

void sendPendingChange(GtkWidget* hosted)
{
    if (!g_object_get_data(G_OBJECT(hosted), changePendingKey))
        return;
    g_object_set_data(G_OBJECT(hosted), changePendingKey, nullptr);
    if (const HWND window = windowOfHostedWidget(hosted))
        notifyEditChange(window);
}

gboolean sendChangeWhenIdle(gpointer hosted)
{
    sendPendingChange(static_cast<GtkWidget*>(hosted));
    return G_SOURCE_REMOVE;
}

// The next key starts the next edit.
gboolean keyArrives(GtkWidget*, GdkEvent*, gpointer hosted)
{
    sendPendingChange(static_cast<GtkWidget*>(hosted));
    return FALSE;
}

// The window text follows at once; the parent hears of it once the
// widget's handling of the input is done (at the next key at the latest),
// so that one edit of the user (typing over a selection: a deletion and an
// insertion) is one EN_CHANGE.
void storeUserText(GtkWidget* widget, const char* utf8, bool multiLine)
{
    const HWND window = windowOfHostedWidget(widget);
    if (!window)
        return;
    std::u16string text = utf16FromUtf8Replacing(utf8);
    if (multiLine)
        text = withPairedLineFeeds(text);
    storingUserText = window;
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    storingUserText = nullptr;
    if (g_object_get_data(G_OBJECT(widget), changePendingKey))
        return;
    g_object_set_data(G_OBJECT(widget), changePendingKey, widget);
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, sendChangeWhenIdle, g_object_ref(widget), g_object_unref);
}

void entryChanged(GtkEditable* entry, gpointer)
{
    storeUserText(GTK_WIDGET(entry), gtk_entry_get_text(GTK_ENTRY(entry)), false);
}

void bufferChanged(GtkTextBuffer* buffer, gpointer scrolled)
{
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    storeUserText(GTK_WIDGET(scrolled), text, true);
    g_free(text);
}

// The text view scrolled or its text grew: the window's bar shows it.
void adjustmentChanged(GtkAdjustment* adjustment, gpointer scrolled)
{
    const HWND window = windowOfHostedWidget(GTK_WIDGET(scrolled));
    if (!window)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = static_cast<int>(gtk_adjustment_get_lower(adjustment));
    info.nMax = static_cast<int>(gtk_adjustment_get_upper(adjustment)) - 1;
    info.nPage = static_cast<UINT>(gtk_adjustment_get_page_size(adjustment));
    info.nPos = static_cast<int>(gtk_adjustment_get_value(adjustment));
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void showEditText(HWND window, GtkWidget* widget)
{
    const std::string text = windowTextUtf8(window);
    if (isMultiLine(window)) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(textViewOf(widget));
        g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(bufferChanged), widget);
        gtk_text_buffer_set_text(buffer, text.c_str(), -1);
        g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(bufferChanged), widget);
    } else {
        g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(entryChanged), nullptr);
        gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
        g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(entryChanged), nullptr);
    }
}

void showReadOnly(HWND window, GtkWidget* widget)
{
    const bool editable = !(styleOf(window) & ES_READONLY);
    if (isMultiLine(window)) {
        gtk_text_view_set_editable(textViewOf(widget), editable);
        gtk_text_view_set_cursor_visible(textViewOf(widget), editable);
    } else {
        gtk_editable_set_editable(GTK_EDITABLE(widget), editable);
    }
}

// The window's scroll bar moved: the text view follows.
void showScrollPosition(HWND window, GtkWidget* widget)
{
    if (!isMultiLine(window))
        return;
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget));
    gtk_adjustment_set_value(adjustment, GetScrollPos(window, SB_VERT));
}

// The layer gives the focus to the hosted widget: the text view takes it.
void scrolledGrabsFocus(GtkWidget* scrolled, gpointer)
{
    g_signal_stop_emission_by_name(scrolled, "grab-focus");
    gtk_widget_grab_focus(gtk_bin_get_child(GTK_BIN(scrolled)));
}

GtkWidget* newTextView(HWND window)
{
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_EXTERNAL);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_widget_show(view);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    gtk_text_buffer_set_text(buffer, windowTextUtf8(window).c_str(), -1);
    g_signal_connect(buffer, "changed", G_CALLBACK(bufferChanged), scrolled);
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
    g_signal_connect(adjustment, "changed", G_CALLBACK(adjustmentChanged), scrolled);
    g_signal_connect(adjustment, "value-changed", G_CALLBACK(adjustmentChanged), scrolled);
    g_signal_connect(scrolled, "grab-focus", G_CALLBACK(scrolledGrabsFocus), nullptr);
    g_signal_connect(view, "key-press-event", G_CALLBACK(keyArrives), scrolled);
    return scrolled;
}

GtkWidget* newEntry(HWND window)
{
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
    gtk_entry_set_text(GTK_ENTRY(entry), windowTextUtf8(window).c_str());
    g_signal_connect(entry, "changed", G_CALLBACK(entryChanged), nullptr);
    g_signal_connect(entry, "key-press-event", G_CALLBACK(keyArrives), entry);
    return entry;
}

class EditWidgetHost : public WidgetHost {
public:
    GtkWidget* createWidget(HWND window) const override
    {
        GtkWidget* widget = isMultiLine(window) ? newTextView(window) : newEntry(window);
        showReadOnly(window, widget);
        return widget;
    }

    void update(HWND window, GtkWidget* widget, WidgetChange change) const override
    {
        if (change == WidgetChange::text && window != storingUserText)
            showEditText(window, widget);
        else if (change == WidgetChange::state)
            showReadOnly(window, widget);
        else if (change == WidgetChange::style)
            showScrollPosition(window, widget);
    }

    bool takesInput() const override { return true; }

    UINT colourMessage(HWND window) const override
    {
        const bool plain = (styleOf(window) & ES_READONLY) || !IsWindowEnabled(window);
        return plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
};

}

const WidgetHost& editWidgetHost()
{
    static const EditWidgetHost host;
    return host;
}

}
