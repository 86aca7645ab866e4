// The layer's user objects (icons and menus) and the resources that modules
// registered.
//
// An HICON or HMENU is a number the table gave out, never an address: a
// value the table does not hold, made up or already destroyed, names
// nothing. Handles are pointer-sized and lie above 2^32 (userObjectHandles),
// so code that cuts them to 32 bits fails at once. All functions are
// thread-safe.
#pragma once

#include "winapi/linux.h"
#include "winapi/user32.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winapi {

struct IconObject {
    IconImage image;
    // Loaded with LR_SHARED: lives as long as the process.
    bool shared = false;
};

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    HMENU subMenu = nullptr;
    ULONG_PTR data = 0;
};

struct MenuObject {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Null with ERROR_NO_SYSTEM_RESOURCES when the handles are used up.
HICON addIcon(IconObject icon);
// Runs `action` on the icon under the table's lock (it must not call back
// into the table); false for a handle that names no icon.
bool withIcon(HICON icon, const std::function<void(IconObject&)>& action);
// Removes an unshared icon (a shared one stays); false for a handle that
// names no icon.
bool removeIcon(HICON icon);

// As addIcon.
HMENU addMenu(MenuObject menu);
// As withIcon, for a menu.
bool withMenu(HMENU menu, const std::function<void(MenuObject&)>& action);
// Removes the menu and the menus of its pop-up items; false when it is none.
bool removeMenu(HMENU menu);

// The key of a resource name: "#" and the decimal id for an integer name or
// a text "#" followed by digits, else the text in upper case. Nothing for a
// null or empty name.
std::optional<std::u16string> resourceKey(LPCWSTR name);

enum class ResourceKind { iconGroup, menu };

struct Resource {
    std::vector<uint8_t> iconFile;
    std::vector<MenuTemplateItem> menu;
};

void putResource(HMODULE module, ResourceKind kind, const std::u16string& key, Resource resource);
std::optional<Resource> findResource(HMODULE module, ResourceKind kind, const std::u16string& key);

// Shared icons by their source and size.
HICON findSharedIcon(const std::u16string& key);
void putSharedIcon(const std::u16string& key, HICON icon);

}
