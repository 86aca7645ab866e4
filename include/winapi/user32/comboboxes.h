// user32: the combo box ("COMBOBOX") as a drop-down list of texts
// (CBS_DROPDOWNLIST), shown as a GTK combo box.
//
// The program's CB_SETCURSEL changes the selection silently; a choice of
// the user sends WM_COMMAND with CBN_SELCHANGE in the high word of wParam,
// the control's id in the low word and the control in lParam. The height
// of the window includes the room of the drop-down list; the list shows
// at the top of the window, at the height of one entry.
#pragma once
// Included by winapi/user32.h.

#define WC_COMBOBOXW u"COMBOBOX"

#define CBS_DROPDOWNLIST 0x0003u

#define CB_ERR (-1)

#define CB_ADDSTRING 0x0143u
// wParam the index; answers the count left, CB_ERR for no such entry.
#define CB_DELETESTRING 0x0144u
#define CB_GETCOUNT 0x0146u
// -1 (CB_ERR) while nothing is selected.
#define CB_GETCURSEL 0x0147u
// wParam the index, lParam room for the text; answers its length.
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
// wParam the index (-1: at the end), lParam the text; answers its index.
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
// wParam the index, -1 for none; answers it, or CB_ERR (selecting nothing)
// for an index outside the entries.
#define CB_SETCURSEL 0x014Eu

#define CBN_SELCHANGE 1
