#include "winapi/display/ModalDialogs.h"

#include "winapi/display/NativeWindows.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"

namespace winapi::display {

bool dialogOwnerOf(HWND owner, HWND& topLevel)
{
    topLevel = nullptr;
    if (!owner)
        return true;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    topLevel = GetAncestor(owner, GA_ROOT);
    return true;
}

std::string dialogText(LPCWSTR text)
{
    return text ? shownUtf8(text) : std::string();
}

bool startDialogDisplay()
{
    return startOnThisThread();
}

namespace {

gboolean onDialogMapped(GtkWidget* dialog, GdkEvent*, gpointer)
{
    presentToplevel(dialog);
    return FALSE;
}

}

int runModalDialog(GtkDialog* dialog, HWND topLevel)
{
    NativeWindow* owner = topLevel ? nativeOf(topLevel) : nullptr;
    if (owner && owner->toplevel)
        gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(owner->toplevel));
    gtk_window_set_position(GTK_WINDOW(dialog), owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    const bool disabled = topLevel && IsWindowEnabled(topLevel);
    if (disabled)
        EnableWindow(topLevel, FALSE);
    // The capture's pointer grab would take the dialog's clicks: a dialog run
    // from a mouse handler (a click reported on the release) must have them.
    ReleaseCapture();
    const gulong mapped = g_signal_connect(dialog, "map-event", G_CALLBACK(onDialogMapped), nullptr);
    const int response = gtk_dialog_run(dialog);
    g_signal_handler_disconnect(dialog, mapped);
    if (disabled && IsWindow(topLevel)) {
        EnableWindow(topLevel, TRUE);
        SetForegroundWindow(topLevel);
    }
    return response;
}

}
