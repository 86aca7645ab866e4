// user32: changing menu entries in place, menu bars of windows and context
// menus. The display shows a top-level window's menu bar as a GtkMenuBar in
// the band above its client area and a context menu as a GtkMenu.
#pragma once
// Included by winapi/user32.h.

#define MF_ENABLED 0x00000000u
#define MFS_GRAYED 0x00000003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED
#define MFS_HILITE 0x00000080u
#define MFS_DEFAULT 0x00001000u
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR

#define MIIM_STATE 0x00000001u
#define MIIM_ID 0x00000002u
#define MIIM_SUBMENU 0x00000004u
#define MIIM_CHECKMARKS 0x00000008u
#define MIIM_TYPE 0x00000010u
#define MIIM_DATA 0x00000020u
#define MIIM_STRING 0x00000040u
#define MIIM_BITMAP 0x00000080u
#define MIIM_FTYPE 0x00000100u

// cbSize is 44 (the oldest form, without hbmpItem, whose fields the
// functions then leave alone) or the full size; any other fails with
// ERROR_INVALID_PARAMETER.
struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_TOPALIGN 0x0000u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

#define WM_INITMENUPOPUP 0x0117u

// Sent to the window when Alt and a character open its menu bar (SC_KEYMENU)
// and no entry has that mnemonic: LOWORD(wParam) the character, HIWORD(wParam)
// 0 (the bar), lParam the bar's menu. HIWORD of the answer: MNC_SELECT or
// MNC_EXECUTE opens the entry at the position in LOWORD, anything else (as
// DefWindowProcW's 0) opens nothing.
#define WM_MENUCHAR 0x0120u
#define MNC_IGNORE 0u
#define MNC_CLOSE 1u
#define MNC_EXECUTE 2u
#define MNC_SELECT 3u

// WM_NCHITTEST: the point is on the menu bar.
#define HTMENU 5

#define ERROR_MENU_ITEM_NOT_FOUND 1456u

// Inserts before the item at `position` (by position, or the item with that
// command id, in whichever menu holds it); a position past the end appends,
// an id that no item has fails with ERROR_MENU_ITEM_NOT_FOUND. With MF_POPUP, `idNewItem`
// is the pop-up's HMENU, which then belongs to the menu.
BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
// Removes the item and destroys its pop-up menu, if any.
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
// `byPosition` addresses the item by position, else by command id (searched
// in the pop-ups too). MIIM_TYPE sets the type and, for MFT_STRING, the text
// of dwTypeData (null clears it); MIIM_STRING only the text.
BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
// With MIIM_TYPE or MIIM_STRING the text goes into dwTypeData, cut to
// cch - 1 characters and terminated; cch is set to the text's length. A null
// dwTypeData (or cch 0) only asks for the length.
BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
// Shows the window's menu bar again after its entries changed.
BOOL WINAPI DrawMenuBar(HWND window);
// Shows the menu as a context menu at the screen point and waits until it
// closes, serving the thread's messages meanwhile. With TPM_RETURNCMD it
// answers the chosen command id (0 when nothing was chosen); else it posts
// WM_COMMAND with the id to `owner` and answers TRUE for a choice. Without
// TPM_NONOTIFY, the owner gets WM_INITMENUPOPUP first. Without a display,
// or while another context menu shows, nothing shows and 0 is answered.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
