// comctl32: image lists of icons.
//
// An image list is an object of the layer's own table holding copies of
// icon images, all shown at the list's size. Thread-safe.
#pragma once

#include "winapi/base.h"
#include "winapi/user32.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR32 0x0020u

#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u

// Images of `width` by `height` pixels; the flags and counts only shape the
// storage (every image keeps its alpha or mask).
HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT flags, int initial, int grow);
// The system image list stays (TRUE).
BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
// A copy of the icon's image replaces the image at `index`, or is appended
// for -1. Answers its index, -1 for a bad list, icon or index.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int WINAPI ImageList_GetImageCount(HIMAGELIST list);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// A new icon of the image at the list's size, which the caller destroys.
// ILD_NORMAL and ILD_TRANSPARENT draw the same (the image keeps its
// transparency). Null for a bad list or index.
HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// ---- Tool tips ----
//
// A "tooltips_class32" window keeps a text per tool window (TTF_IDISHWND:
// uId is the tool's handle) and shows it as the tool's GTK tooltip while the
// tool shows on the display. The tool-tip window itself never shows.
#define TOOLTIPS_CLASSW u"tooltips_class32"
#define TTS_ALWAYSTIP 0x01u
#define TTS_NOPREFIX 0x02u
#define TTF_IDISHWND 0x0001u
#define TTF_SUBCLASS 0x0010u
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)

struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFOW = TOOLINFOW*;
// TTM_ADDTOOLW, TTM_UPDATETIPTEXTW, TTM_DELTOOLW (lParam a TOOLINFOW of a
// TTF_IDISHWND tool) answer TRUE, FALSE for another form. TTM_GETTEXTW copies
// the tool's text into lpszText, whose room in characters is wParam.
// TTM_SETMAXTIPWIDTH answers the previous width (-1 at first).

#include "winapi/comctl32/listview.h"
#include "winapi/comctl32/progress.h"
#include "winapi/comctl32/tabs.h"
#include "winapi/comctl32/trackbar.h"
