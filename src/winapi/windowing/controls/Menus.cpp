// user32's menus over the layer's object table; menu resources registered
// by modules.
#include "winapi/windowing/ResourceHandles.h"

#include "winapi/user32.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace winapi {

namespace {

// Destroys the pop-ups made for a menu that is not kept.
void removeSubMenus(const MenuObject& menu)
{
    for (const MenuItem& item : menu.items) {
        if (item.subMenu)
            removeMenu(item.subMenu);
    }
}

// A new menu (pop-up or bar) holding the template's items; null, with
// nothing left behind, when the menu handles are used up.
HMENU menuFromTemplate(const std::vector<MenuTemplateItem>& items, bool popup)
{
    // The menu is built from the inside out: each pop-up gets its handle before the menu holding
    // it is added, so a half-filled menu never enters the table.
    MenuObject menu;
    menu.popup = popup;
    for (const MenuTemplateItem& item : items) {
        MenuItem made;
        made.flags = item.flags;
        made.text = item.text;
        if (item.flags & MF_POPUP) {
            made.subMenu = menuFromTemplate(item.children, true);
            if (!made.subMenu) {
                // The failed pop-up has cleaned up after itself and its item is not in the menu
                // yet, so only the earlier items' pop-ups are left to destroy.
                removeSubMenus(menu);
                return nullptr;
            }
        } else {
            made.id = item.id;
        }
        menu.items.push_back(std::move(made));
    }
    // The menu is passed without std::move, because the failure path below still needs its items.
    HMENU handle = addMenu(menu);
    if (!handle)
        removeSubMenus(menu);
    return handle;
}

// Where an item lies: the menu that holds it (the menu itself by position,
// or the menu or pop-up holding the command id) and its index there.
struct ItemPlace {
    HMENU holder = nullptr;
    size_t index = 0;
};

// By position only the given menu is looked at. By command id its own items come first, then its
// pop-ups in order, each with everything below it: an id in a bar's second pop-up is found after
// the whole first one, with the second pop-up as holder. A handle that is no menu finds nothing.
std::optional<ItemPlace> locateItem(HMENU menu, UINT item, UINT flags, int depth = 0)
{
    // Two menus can hold each other as pop-ups, as makeItem refuses only a menu inside itself; the
    // limit ends the search in such a ring.
    if (depth > 64)
        return std::nullopt;
    std::optional<ItemPlace> place;
    std::vector<HMENU> popups;
    withMenu(menu, [&](MenuObject& object) {
        if (flags & MF_BYPOSITION) {
            if (item < object.items.size())
                place = ItemPlace{menu, item};
            return;
        }
        for (size_t i = 0; i < object.items.size() && !place; ++i) {
            const MenuItem& entry = object.items[i];
            // Separators and items that open a pop-up never match a command id.
            if (!entry.subMenu && !(entry.flags & MF_SEPARATOR) && entry.id == item)
                place = ItemPlace{menu, i};
            else if (entry.subMenu)
                popups.push_back(entry.subMenu);
        }
    });
    // The pop-ups are searched after withMenu has returned, so the table's lock is never taken
    // while already held.
    for (size_t i = 0; !place && i < popups.size(); ++i)
        place = locateItem(popups[i], item, flags, depth + 1);
    return place;
}

// Runs `action` on the item under the table's lock; false when there is
// no such item.
bool withItem(HMENU menu, UINT item, UINT flags, const std::function<void(MenuItem&)>& action)
{
    // Finding and using the item are two separate turns under the lock. The menu may change in
    // between, so the index is checked again before the action runs. The action itself must not
    // call other menu functions, as it runs with the lock held.
    const std::optional<ItemPlace> place = locateItem(menu, item, flags);
    bool found = false;
    if (place) {
        withMenu(place->holder, [&](MenuObject& object) {
            if (place->index < object.items.size()) {
                action(object.items[place->index]);
                found = true;
            }
        });
    }
    return found;
}

// A copy of the item; false when there is none.
bool findItem(HMENU menu, UINT item, UINT flags, MenuItem& found)
{
    // Hands out a copy, so callers can read the item after the lock is gone.
    return withItem(menu, item, flags, [&](MenuItem& entry) { found = entry; });
}

// The item that InsertMenuW and AppendMenuW add; false with the error set
// when a pop-up handle is no menu (or the menu itself).
bool makeItem(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text, MenuItem& item)
{
    // MF_BYPOSITION says how the caller named the place; it is no property of the item and must
    // not stay in its flags.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        // For a pop-up the id parameter carries the menu's handle, and the item's own id stays
        // unset.
        item.subMenu = reinterpret_cast<HMENU>(idNewItem);
        if (item.subMenu == menu || !IsMenu(item.subMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
    } else {
        item.id = idNewItem;
    }
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return true;
}

// Removes the item and destroys its pop-up.
BOOL deleteItem(HMENU menu, UINT position, UINT flags)
{
    const std::optional<ItemPlace> place = locateItem(menu, position, flags);
    HMENU popup = nullptr;
    bool removed = false;
    if (place) {
        withMenu(place->holder, [&](MenuObject& object) {
            if (place->index < object.items.size()) {
                // The handle is only noted here; the pop-up is destroyed after withMenu has
                // returned and the item is gone, so no item is left pointing at it.
                popup = object.items[place->index].subMenu;
                object.items.erase(object.items.begin() + static_cast<std::ptrdiff_t>(place->index));
                removed = true;
            }
        });
    }
    if (!removed) {
        // A failure has two causes, told apart by asking whether the menu itself exists.
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (popup)
        removeMenu(popup);
    return TRUE;
}

}

bool registerMenuResource(HINSTANCE module, const char16_t* name, const std::vector<MenuTemplateItem>& items)
{
    const auto key = resourceKey(name);
    if (!module || !key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Resource resource;
    // What is kept is a template: each LoadMenuW builds a fresh menu from it, with handles of its
    // own.
    resource.menu = items;
    putResource(module, ResourceKind::menu, *key, std::move(resource));
    return true;
}

}

using namespace winapi;

HMENU WINAPI CreateMenu()
{
    return addMenu(MenuObject{});
}

HMENU WINAPI CreatePopupMenu()
{
    MenuObject menu;
    menu.popup = true;
    return addMenu(std::move(menu));
}

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem)
{
    MenuItem item;
    if (!makeItem(menu, flags, idNewItem, newItem, item))
        return FALSE;
    // makeItem has checked the pop-up but not the menu itself; that shows only here. The item is
    // moved inside the action, which runs just when the menu exists.
    if (!withMenu(menu, [&](MenuObject& object) { object.items.push_back(std::move(item)); })) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem)
{
    // Checked first, so that a bad handle is not reported as a missing item by the search below.
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    if (!makeItem(menu, flags, idNewItem, newItem, item))
        return FALSE;
    ItemPlace place{menu, position};
    // By command id the new item goes before the item found, which may lie in a pop-up, so the
    // holder can be another menu than the one given.
    if (!(flags & MF_BYPOSITION)) {
        const std::optional<ItemPlace> found = locateItem(menu, position, flags);
        if (!found) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        place = *found;
    }
    if (!withMenu(place.holder, [&](MenuObject& object) {
            // A position past the end appends: with 3 items, position 10 or 0xFFFFFFFF becomes
            // index 3.
            const size_t index = std::min(place.index, object.items.size());
            object.items.insert(object.items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        })) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return deleteItem(menu, position, flags);
}

BOOL WINAPI DestroyMenu(HMENU menu)
{
    if (!removeMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu)
{
    // The action does nothing; withMenu's answer alone tells whether the handle names a menu.
    return withMenu(menu, [](MenuObject&) {}) ? TRUE : FALSE;
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    int count = -1;
    if (!withMenu(menu, [&](MenuObject& object) { count = static_cast<int>(object.items.size()); }))
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return count;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    MenuItem item;
    // Negative positions are refused before the cast would turn them into large unsigned ones. An
    // item that opens a pop-up has no command id and gets the same answer as a missing one.
    if (position < 0 || !findItem(menu, static_cast<UINT>(position), MF_BYPOSITION, item) || item.subMenu)
        return 0xFFFFFFFFu;
    return static_cast<UINT>(item.id);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    MenuItem item;
    if (position < 0 || !findItem(menu, static_cast<UINT>(position), MF_BYPOSITION, item))
        return nullptr;
    return item.subMenu;
}

int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags)
{
    MenuItem found;
    if (!findItem(menu, item, flags, found))
        return 0;
    // Without a buffer the answer is the full length, without the terminator. With one, the text
    // is cut to fit: "Open" into 4 places gives "Ope" and the answer 3.
    if (!text)
        return static_cast<int>(found.text.size());
    if (maxCount <= 0)
        return 0;
    const size_t length = std::min(found.text.size(), static_cast<size_t>(maxCount - 1));
    found.text.copy(text, length);
    text[length] = 0;
    return static_cast<int>(length);
}

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    const auto key = resourceKey(name);
    const auto resource = instance && key ? findResource(instance, ResourceKind::menu, *key) : std::nullopt;
    if (!resource) {
        // A name that yields no key is a bad parameter; a missing module or an unregistered name
        // counts as a resource not found.
        SetLastError(key ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return menuFromTemplate(resource->menu, false);
}

namespace {

// The state bits an item keeps in its flags; the rest is its type.
constexpr UINT stateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFS_HILITE | MFS_DEFAULT;
constexpr UINT oldInfoSize = 44;

// Asked before any other member of the caller's structure is used; both accepted sizes are then
// handled alike.
bool isValidInfoSize(UINT size)
{
    if (size == oldInfoSize || size == sizeof(MENUITEMINFOW))
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

UINT typeOf(const MenuItem& item)
{
    return item.flags & ~(stateBits | MF_POPUP);
}

// An item's flags hold its state, its MF_POPUP mark and its type side by side. Each part is
// replaced only when the mask names it, so giving a checked item a new type leaves it checked.
void applyInfo(MenuItem& item, const MENUITEMINFOW& info)
{
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE))
        item.flags = (item.flags & (stateBits | MF_POPUP)) | (info.fType & ~(stateBits | MF_POPUP));
    // MIIM_TYPE sets type and text together, and a separator loses its text. With MIIM_TYPE
    // otherwise, or MIIM_STRING, a null dwTypeData empties the text.
    if ((info.fMask & MIIM_TYPE) && (info.fType & MFT_SEPARATOR))
        item.text.clear();
    else if (info.fMask & (MIIM_TYPE | MIIM_STRING))
        item.text = info.dwTypeData ? std::u16string(info.dwTypeData) : std::u16string();
    if (info.fMask & MIIM_STATE)
        item.flags = (item.flags & ~stateBits) | (info.fState & stateBits);
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) {
        item.subMenu = info.hSubMenu;
        // MF_POPUP is kept in step with the handle; a null hSubMenu turns the item back into a
        // plain one.
        item.flags = info.hSubMenu ? (item.flags | MF_POPUP) : (item.flags & ~MF_POPUP);
    }
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
}

// cch comes back as the full length, even when the text was cut: "Open" with cch 3 writes "Op" and
// answers 4. A caller can thus ask with a null buffer first and learn the size, adding one for the
// terminator.
void copyText(const std::u16string& text, MENUITEMINFOW& info)
{
    if (info.dwTypeData && info.cch > 0) {
        const size_t length = std::min(text.size(), static_cast<size_t>(info.cch - 1));
        text.copy(info.dwTypeData, length);
        info.dwTypeData[length] = 0;
    }
    info.cch = static_cast<UINT>(text.size());
}

}

BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!info || !isValidInfoSize(info->cbSize))
        return FALSE;
    // The new pop-up is checked before withItem, since IsMenu takes the table's lock that
    // applyInfo runs under. A null handle passes, as it removes the pop-up.
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && (info->hSubMenu == menu || !IsMenu(info->hSubMenu))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!withItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND,
                  [&](MenuItem& entry) { applyInfo(entry, *info); })) {
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info)
{
    if (!info || !isValidInfoSize(info->cbSize))
        return FALSE;
    // Works on a copy, so the caller's structure is filled without the lock; members the mask does
    // not name stay as they were.
    MenuItem found;
    if (!findItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, found)) {
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = typeOf(found);
    if (info->fMask & MIIM_STATE)
        info->fState = found.flags & stateBits;
    if (info->fMask & MIIM_ID)
        info->wID = static_cast<UINT>(found.id);
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found.subMenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = found.data;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING))
        copyText(found.text, *info);
    return TRUE;
}
