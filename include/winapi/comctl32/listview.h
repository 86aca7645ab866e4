// comctl32: the "SysListView32" list view in report view.
//
// The list view keeps its columns, its item count and each item's selected
// and focused state; everything it shows comes from its parent through
// LVN_GETDISPINFOW when the item is drawn (the list view holds no texts),
// asked only for the cells that show. With LVS_EX_CHECKBOXES a check box
// stands before each item; its state image is asked from the parent when
// the callback mask holds LVIS_STATEIMAGEMASK. The user's selection
// changes reach the parent as LVN_ITEMCHANGED for every item whose state
// changed, or as one LVN_ODSTATECHANGED for a range that a shift-click
// selected; LVM_SETITEMSTATE tells the parent the same way. A click on a
// check box changes no selection. Included by winapi/comctl32.h.
#pragma once

#define WC_LISTVIEWW u"SysListView32"

// Styles.
#define LVS_REPORT 0x0001u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SHAREIMAGELISTS 0x0040u
#define LVS_OWNERDATA 0x1000u
#define LVS_NOSORTHEADER 0x8000u

// Extended styles.
#define LVS_EX_CHECKBOXES 0x0004u
#define LVS_EX_FULLROWSELECT 0x0020u

// Item states.
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVIS_STATEIMAGEMASK 0xF000u
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)

// Item and column masks.
#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u
#define LVCFMT_LEFT 0
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSCW_AUTOSIZE (-1)

// Hit-test answers.
#define LVHT_NOWHERE 0x0001u
#define LVHT_ONITEMICON 0x0002u
#define LVHT_ONITEMLABEL 0x0004u
#define LVHT_ONITEMSTATEICON 0x0008u
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)

// Messages.
#define LVM_FIRST 0x1000u
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)

// Notifications (NMHDR codes).
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LPLVCOLUMNW = LVCOLUMNW*;

struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEMW = LVITEMW*;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};

struct NMLVODSTATECHANGE {
    NMHDR hdr;
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
};

// What the list view answers:
// - LVM_INSERTCOLUMNW (index, LVCOLUMNW*): the new column's index, -1 for
//   a bad description. LVM_SETCOLUMNW, LVM_GETCOLUMNW (text into pszText of
//   room cchTextMax), LVM_DELETECOLUMN: TRUE or FALSE.
// - LVM_SETCOLUMNWIDTH (index, width in the low 16 bits; LVSCW_AUTOSIZE
//   fits the column to its caption); LVM_GETCOLUMNWIDTH.
// - LVM_INSERTITEMW (-, LVITEMW* naming iItem; beyond the end appends):
//   the new item's index; the items after it move down with their states.
//   LVM_DELETEITEM, LVM_DELETEALLITEMS, LVM_GETITEMCOUNT.
// - LVM_SETITEMSTATE (item or -1 for every item, LVITEMW* with state and
//   stateMask of LVIS_SELECTED and LVIS_FOCUSED; one focused item at most);
//   LVM_GETITEMSTATE (item, mask).
// - LVM_UPDATE (item): the item is asked for again when it shows.
// - LVM_GETSTRINGWIDTHW (-, text): the text's width in the list view's font.
// - LVM_APPROXIMATEVIEWRECT (item count or -1 for all, -): the size the
//   items and the header need, width in the low word, height in the high.
// - LVM_HITTEST (-, LVHITTESTINFO* in client coordinates): the item or -1;
//   flags LVHT_ONITEMSTATEICON on a check box, else LVHT_ONITEMLABEL or
//   LVHT_NOWHERE.
// - LVM_ENSUREVISIBLE (item, partial allowed), LVM_GETTOPINDEX.
// - LVM_SETIMAGELIST (LVSIL_SMALL, image list): the previous list. The list
//   view never destroys an image list.
// - LVM_SETEXTENDEDLISTVIEWSTYLE (mask, 0 = every bit; bits): the previous
//   bits. LVM_SETCALLBACKMASK, LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR and their
//   getters.
// - WM_SETFONT, WM_GETFONT.
