// GTK windows that stand for top-level windows of ours in another toolkit's
// window model (standInForWindow of linux.h): a window that the toolkit
// makes transient for a stand-in becomes transient for the window it stands
// for when it is realized, so that the window manager keeps it above ours.
// The toolkit's windows are presented as ours are (presentForeignWindow).
// A modal window of any toolkit tells when it goes (modalWindowShows).
#include "winapi/display/NativeWindows.h"
#include "winapi/linux.h"
#include "winapi/windowing/Display.h"

#include <map>

namespace winapi::display {

namespace {

// The stand-ins and the windows they stand for, with a reference each.
std::map<GtkWidget*, HWND>& standIns()
{
    static auto* entries = new std::map<GtkWidget*, HWND>;
    return *entries;
}

void retarget(GtkWindow* window)
{
    GtkWindow* parent = gtk_window_get_transient_for(window);
    const auto found = parent ? standIns().find(GTK_WIDGET(parent)) : standIns().end();
    if (found == standIns().end())
        return;
    NativeWindow* native = rootNativeOf(found->second);
    if (native && native->toplevel)
        gtk_window_set_transient_for(window, GTK_WINDOW(native->toplevel));
}

gboolean onRealize(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GObject* object = G_OBJECT(g_value_get_object(&values[0]));
    if (GTK_IS_WINDOW(object))
        retarget(GTK_WINDOW(object));
    return TRUE;
}

struct SHiddenNotice {
    HWND window;
    UINT message;
};

void postHiddenNotice(GtkWidget*, gpointer data)
{
    const auto* notice = static_cast<const SHiddenNotice*>(data);
    PostMessageW(notice->window, notice->message, 0, 0);
}

void freeHiddenNotice(gpointer data, GClosure*)
{
    delete static_cast<SHiddenNotice*>(data);
}

// "unmap" comes on a hide and on the destruction of a shown window.
void noticeWhenHidden(GtkWindow* window, HWND notified, UINT message)
{
    static const char noticeKey[] = "winapi-hidden-notice";
    if (g_object_get_data(G_OBJECT(window), noticeKey))
        return;
    g_object_set_data(G_OBJECT(window), noticeKey, GINT_TO_POINTER(1));
    g_signal_connect_data(window, "unmap", G_CALLBACK(postHiddenNotice), new SHiddenNotice{notified, message},
                          freeHiddenNotice, GConnectFlags(0));
}

void installRealizeHook()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, onRealize, nullptr, nullptr);
}

}

}

bool winapi::standInForWindow(_GtkWidget* standIn, HWND__* window)
{
    using namespace winapi::display;
    if (!standIn || !GTK_IS_WINDOW(standIn))
        return false;
    auto& entries = standIns();
    const auto found = entries.find(standIn);
    if (!window) {
        if (found != entries.end()) {
            entries.erase(found);
            g_object_unref(standIn);
        }
        return true;
    }
    if (!IsWindow(window))
        return false;
    installRealizeHook();
    if (found == entries.end()) {
        g_object_ref(standIn);
        entries.emplace(standIn, window);
    } else {
        found->second = window;
    }
    return true;
}

bool winapi::presentForeignWindow(_GtkWidget* window)
{
    if (!window || !GTK_IS_WINDOW(window) || !gtk_widget_get_realized(window))
        return false;
    winapi::display::presentToplevel(window);
    return true;
}

bool winapi::modalWindowShows(HWND__* notified, UINT message)
{
    if (!winapi::display::isDisplayThread())
        return false;
    bool shows = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry; entry = entry->next) {
        GtkWindow* window = GTK_WINDOW(entry->data);
        if (!gtk_window_get_modal(window) || !gtk_widget_get_mapped(GTK_WIDGET(window)))
            continue;
        shows = true;
        if (notified)
            winapi::display::noticeWhenHidden(window, notified, message);
    }
    g_list_free(toplevels);
    return shows;
}
