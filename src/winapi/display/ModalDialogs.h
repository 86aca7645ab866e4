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

// Runs the dialog over the top-level window (null: none) and answers what
// gtk_dialog_run answers. The thread's mouse capture ends first, so the
// dialog has the mouse; the dialog takes the keyboard once it shows, as the
// active window does (also where no window manager gives it). The owner,
// when it was enabled, is enabled and brought forward again afterwards.
// Display thread only.
int runModalDialog(GtkDialog* dialog, HWND topLevel);

}
