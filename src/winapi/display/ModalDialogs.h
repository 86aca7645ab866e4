// Running a GTK dialog modally over a window of ours: the dialog is
// transient for the owner's top-level window, which is disabled while the
// dialog runs, as Win32 does for its owner. gtk_dialog_run runs a nested
// GLib loop, in which the bridge source keeps the thread's queue served.
#pragma once

#include "winapi/user32.h"

#include <gtk/gtk.h>
#include <string>

namespace winapi::display {

// The top-level window of `owner` (null stays null); false, with
// ERROR_INVALID_WINDOW_HANDLE, when it is not null and no window.
bool dialogOwnerOf(HWND owner, HWND& topLevel);

// The UTF-8 form of a text shown in a dialog: null is empty, a file name's
// byte that is no UTF-8 reads as Latin-1, any other lone surrogate as U+FFFD
// (shownUtf8).
std::string dialogText(LPCWSTR text);

// Starts the display on the calling thread; false without one.
bool startDialogDisplay();

// Running a dialog modally over the top-level window (null: none, and a
// window the dialog is transient for already is kept), once or again and
// again (a chooser that asks a question between its runs): the owner is
// disabled from the first run until the run object goes, then enabled and
// brought forward again when it was enabled before. The dialog stays above
// it all the while: where no window manager keeps it there, bringing the
// owner forward between two runs would hide the dialog behind a window that
// takes no click. Display thread only.
class ModalRun {
public:
    ModalRun(GtkDialog* dialog, HWND topLevel);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Runs the dialog and answers what gtk_dialog_run answers. The thread's
    // mouse capture ends first, so the dialog has the mouse; the dialog
    // takes the keyboard once it shows, as the active window does (also
    // where no window manager gives it), and again when it shows from a run
    // before.
    int run();

private:
    GtkDialog* m_dialog;
    HWND m_topLevel;
    bool m_disabledOwner = false;
};

// Runs the dialog once over the top-level window (null: none) and answers
// what gtk_dialog_run answers (see ModalRun).
int runModalDialog(GtkDialog* dialog, HWND topLevel);
}
