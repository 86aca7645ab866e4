/*
 * Prepares and runs GTK dialogs over a Win32 owner. dialogOwnerOf finds the top-level window and
 * startDialogDisplay must succeed before the dialog is built; runModalDialog or a ModalRun then
 * runs it. The owner's state is held by the ModalRun object, so leaving its scope gives the window
 * back.
 */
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

ModalRun::ModalRun(GtkDialog* dialog, HWND topLevel) : m_dialog(dialog), m_topLevel(topLevel)
{
    NativeWindow* owner = topLevel ? nativeOf(topLevel) : nullptr;
    if (owner && owner->toplevel)
        gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(owner->toplevel));
    const bool overParent = gtk_window_get_transient_for(GTK_WINDOW(dialog)) != nullptr;
    gtk_window_set_position(GTK_WINDOW(dialog), overParent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    // Remembers whether this run did the disabling: an owner that an outer dialog disabled already
    // must stay disabled when this one ends.
    m_disabledOwner = topLevel && IsWindowEnabled(topLevel);
    if (m_disabledOwner)
        EnableWindow(topLevel, FALSE);
}

ModalRun::~ModalRun()
{
    // The nested loop may have destroyed the owner, so the handle is checked first.
    if (m_disabledOwner && IsWindow(m_topLevel)) {
        EnableWindow(m_topLevel, TRUE);
        SetForegroundWindow(m_topLevel);
    }
}

int ModalRun::run()
{
    // The capture's pointer grab would take the dialog's clicks: a dialog run
    // from a mouse handler (a click reported on the release) must have them.
    ReleaseCapture();
    // Shown from a run before, it maps no more.
    if (gtk_widget_get_mapped(GTK_WIDGET(m_dialog)))
        presentToplevel(GTK_WIDGET(m_dialog));
    // Connected for this run only; otherwise repeated runs would pile up handlers on the dialog.
    const gulong mapped = g_signal_connect(m_dialog, "map-event", G_CALLBACK(onDialogMapped), nullptr);
    const int response = gtk_dialog_run(m_dialog);
    g_signal_handler_disconnect(m_dialog, mapped);
    return response;
}

int runModalDialog(GtkDialog* dialog, HWND topLevel)
{
    ModalRun modal(dialog, topLevel);
    return modal.run();
}
}
