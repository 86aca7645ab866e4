// comctl32: the tab control ("SysTabControl32"), drawn by the layer, and
// the property-sheet page that tells whether the Unicode messages work.
//
// One row of tabs along the top, from the left, over a framed display
// area. TCM_SETCURSEL changes the selection silently. A click on another
// tab (or the Left and Right keys) first sends WM_NOTIFY TCN_SELCHANGING to
// the parent, which vetoes the change by answering TRUE; otherwise the tab
// is selected and TCN_SELCHANGE follows. The first tab inserted into an
// empty control becomes the selected one; removing the selected tab leaves
// none selected. The narrow messages take Latin-1 texts.
#pragma once
// Included by winapi/comctl32.h.

#define WC_TABCONTROLW u"SysTabControl32"

#define TCIF_TEXT 0x0001u

#define TCM_FIRST 0x1300u
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
// wParam the index; TRUE, or FALSE for no such tab.
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
// wParam the index, lParam a RECT for the tab's rectangle; FALSE for no
// such tab.
#define TCM_GETITEMRECT (TCM_FIRST + 10)
// -1 while no tab is selected.
#define TCM_GETCURSEL (TCM_FIRST + 11)
// wParam the index (-1: none); answers the previous selection, or -1 and
// changes nothing for another index outside the tabs.
#define TCM_SETCURSEL (TCM_FIRST + 12)
// wParam TRUE: lParam (a RECT) from a display area to the window rectangle
// that has it; FALSE: from a window rectangle to its display area.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
// wParam the index, lParam a TCITEMW whose pszText receives at most
// cchTextMax - 1 characters and a terminating 0.
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
// wParam the index (past the end: appended), lParam the TCITEMW; answers
// the new tab's index.
#define TCM_INSERTITEMW (TCM_FIRST + 62)

#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

struct TCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// A property-sheet page: only made and destroyed, to learn whether the
// Unicode forms are there. A page whose dwSize is below
// PROPSHEETPAGEW_V1_SIZE is not made.
struct _PSP;
using HPROPSHEETPAGE = _PSP*;

#define PROPSHEETPAGEW_V1_SIZE 40u

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;
    HICON hIcon;
    LPCWSTR pszTitle;
    void* pfnDlgProc;
    LPARAM lParam;
    void* pfnCallback;
    UINT* pcRefParent;
};

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page);
