// user32's menus over the layer's object table; menu resources registered
// by modules.
#include "winapi/windowing/ResourceHandles.h"

#include "winapi/user32.h"

#include <algorithm>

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
    MenuObject menu;
    menu.popup = popup;
    for (const MenuTemplateItem& item : items) {
        MenuItem made;
        made.flags = item.flags;
        made.text = item.text;
        if (item.flags & MF_POPUP) {
            // Pop-ups are built before the menu that holds them, as the item needs their handle.
            // If one fails, its own call has already cleaned up below it, so just the pop-ups
            // gathered in `menu` so far remain to be removed.
            made.subMenu = menuFromTemplate(item.children, true);
            if (!made.subMenu) {
                removeSubMenus(menu);
                return nullptr;
            }
        } else {
            made.id = item.id;
        }
        menu.items.push_back(std::move(made));
    }
    // The menu is passed without a move because its items are needed again for the clean-up if no
    // handle is left.
    HMENU handle = addMenu(menu);
    if (!handle)
        removeSubMenus(menu);
    return handle;
}

// The item at a position, or the item with the command id (searched in the
// pop-ups too); false when there is none.
bool findItem(HMENU menu, UINT item, UINT flags, MenuItem& found, int depth = 0)
{
    // AppendMenuW refuses a menu as its own direct pop-up, but a longer loop through other menus
    // is possible; the limit ends the search there.
    if (depth > 64)
        return false;
    // Pop-ups are gathered first and searched after withMenu has returned, so the lookups are
    // never nested inside one another. It also means that an item of this menu wins over one with
    // the same id in a pop-up.
    std::vector<HMENU> popups;
    bool hit = false;
    withMenu(menu, [&](MenuObject& object) {
        if (flags & MF_BYPOSITION) {
            // Separators and pop-up items count as positions too. A search by position gathers no
            // pop-ups, so it stays within this menu.
            if (item < object.items.size()) {
                found = object.items[item];
                hit = true;
            }
            return;
        }
        for (const MenuItem& entry : object.items) {
            if (!entry.subMenu && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
                found = entry;
                hit = true;
                return;
            }
            if (entry.subMenu)
                popups.push_back(entry.subMenu);
        }
    });
    for (size_t i = 0; !hit && i < popups.size(); ++i)
        hit = findItem(popups[i], item, flags, found, depth + 1);
    return hit;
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
    // The template is stored, not a menu; LoadMenuW builds a new menu from it on each successful
    // call.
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
    item.flags = flags;
    if (flags & MF_POPUP) {
        // With MF_POPUP the id parameter carries a menu handle, which is checked before the item
        // is added.
        item.subMenu = reinterpret_cast<HMENU>(idNewItem);
        if (item.subMenu == menu || !IsMenu(item.subMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
    } else {
        item.id = idNewItem;
    }
    if (!(flags & MF_SEPARATOR) && newItem)
        item.text = newItem;
    if (!withMenu(menu, [&](MenuObject& object) { object.items.push_back(std::move(item)); })) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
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
    return withMenu(menu, [](MenuObject&) {}) ? TRUE : FALSE;
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    // The -1 remains when the handle is bad, which tells that case from an empty menu with 0
    // items.
    int count = -1;
    if (!withMenu(menu, [&](MenuObject& object) { count = static_cast<int>(object.items.size()); }))
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return count;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    MenuItem item;
    // The sign is tested before the cast, which would turn -1 into a huge position. An item that
    // opens a pop-up has no command id and gives the same value as a missing item.
    if (position < 0 || !findItem(menu, static_cast<UINT>(position), MF_BYPOSITION, item) || item.subMenu)
        return 0xFFFFFFFFu;
    return static_cast<UINT>(item.id);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    MenuItem item;
    if (position < 0 || !findItem(menu, static_cast<UINT>(position), MF_BYPOSITION, item))
        return nullptr;
    // An item without a pop-up also gives null, so the result does not tell it from a missing
    // position.
    return item.subMenu;
}

int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags)
{
    MenuItem found;
    if (!findItem(menu, item, flags, found))
        return 0;
    // Without a buffer the full length is returned, not counting the terminator; a buffer for the
    // whole text needs one unit more.
    if (!text)
        return static_cast<int>(found.text.size());
    if (maxCount <= 0)
        return 0;
    // The terminator takes one of the maxCount units: "Open" with maxCount 3 is cut to "Op" and
    // returns 2.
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
        // A name that makes no key is a bad parameter; a null instance or an unregistered name
        // counts as not found.
        SetLastError(key ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The outermost menu is made as a bar; the menus nested in it become pop-ups.
    return menuFromTemplate(resource->menu, false);
}
