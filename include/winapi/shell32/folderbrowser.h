// SHBrowseForFolderW: choosing a folder in a modal dialog over the owner
// (disabled meanwhile) while the thread's messages are still served.
#pragma once

#include "winapi/base.h"

// Called with the dialog's window: BFFM_INITIALIZED before it shows, where
// the callback may send BFFM_SETSELECTIONW to it.
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    // MAX_PATH units: the chosen folder's display name.
    LPWSTR pszDisplayName;
    // The text above the folders.
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

#define BIF_RETURNONLYFSDIRS 0x0001u
#define BIF_NEWDIALOGSTYLE 0x0040u

#define BFFM_INITIALIZED 1u
// wParam TRUE: lParam is a path (LPCWSTR); FALSE: an item-ID list.
#define BFFM_SETSELECTIONW (WM_USER + 103)

// The chosen folder as a new absolute item-ID list (free it with ILFree or
// CoTaskMemFree); null when the user cancelled or no display runs.
PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW info);
