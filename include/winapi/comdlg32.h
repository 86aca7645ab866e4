// comdlg32: the open and save dialogs, shown over their owner (disabled
// meanwhile) while the thread's messages are still served.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <cstddef>

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of a description and its patterns ("*.jpg;*.jpeg"), each
    // terminated, the list ended by an empty text. Patterns match names as
    // FindFirstFileW does, ignoring case.
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    // 1-based; in: the filter shown first, out: the one left selected.
    DWORD nFilterIndex;
    // In: the name (or path) the dialog starts with; out: the chosen path,
    // or with OFN_ALLOWMULTISELECT and several files the folder, then each
    // name, every one terminated, and an empty text at the end.
    LPWSTR lpstrFile;
    // In units, the terminators included.
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    // The folder shown first when lpstrFile names none.
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    // Out: where the (first) name and its extension start in lpstrFile.
    WORD nFileOffset;
    WORD nFileExtension;
    // Without its dot; a save dialog appends it to a chosen name that has no
    // "." before it asks whether to replace a file.
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// The size without the later extensions; both sizes are accepted.
#define OPENFILENAME_SIZE_VERSION_400W (offsetof(OPENFILENAMEW, pvReserved))

#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_EXPLORER 0x00080000u

// CommDlgExtendedError: why the last dialog of the thread returned FALSE
// (0 when the user cancelled).
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define FNERR_INVALIDFILENAME 0x3002u
// The chosen names did not fit lpstrFile: its first unit holds the units
// needed (when that fits in 16 bits).
#define FNERR_BUFFERTOOSMALL 0x3003u

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW dialog);
BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW dialog);
DWORD WINAPI CommDlgExtendedError();
