/*
 * Keeps one process-wide table of icons, menus, registered resources and shared icons behind a
 * single mutex. The add functions draw a number from the counter, store the object under it and
 * hand the number out as a handle; the with and remove functions look that number up again and
 * check the object's kind. Resources are found by module, kind and a name key, which callers build
 * with resourceKey so that different spellings of a name meet. The mutex is not recursive, so no
 * code that holds it may call another function that takes it.
 */
#include "winapi/windowing/ResourceHandles.h"

#include "winapi/support/HandleRanges.h"

#include <map>
#include <mutex>
#include <tuple>
#include <variant>

namespace winapi {

namespace {

struct Table {
    std::mutex lock;
    HandleCounter handles{userObjectHandles};
    // Icons and menus share one map and one counter; the variant's alternative tells the kinds
    // apart.
    std::map<uintptr_t, std::variant<IconObject, MenuObject>> objects;
    std::map<std::tuple<uintptr_t, ResourceKind, std::u16string>, Resource> resources;
    std::map<std::u16string, HICON> sharedIcons;
};

Table& table()
{
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race for it.
    static Table instance;
    return instance;
}

uintptr_t valueOf(const void* handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

template <class Handle>
Handle handleOf(uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

// The object of that value when it is of that kind; null otherwise.
template <class Object>
Object* objectOf(Table& t, uintptr_t value)
{
    const auto found = t.objects.find(value);
    // get_if yields null for the other alternative, so a menu's handle passed as an icon counts as
    // unknown.
    return found == t.objects.end() ? nullptr : std::get_if<Object>(&found->second);
}

template <class Object>
bool withObject(const void* handle, const std::function<void(Object&)>& action)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    Object* object = objectOf<Object>(t, valueOf(handle));
    if (!object)
        return false;
    // The reference is good only during this call: once the lock is released, another thread may
    // erase the object.
    action(*object);
    return true;
}

// Null with ERROR_NO_SYSTEM_RESOURCES when the range is used up.
template <class Handle>
Handle addObject(std::variant<IconObject, MenuObject> object)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::optional<uintptr_t> value = t.handles.next();
    if (!value) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    t.objects.emplace(*value, std::move(object));
    return handleOf<Handle>(*value);
}

// Puts each digit in front of the earlier ones: 305 grows as "5", "05", "305". The do-while makes
// 0 give "0" rather than an empty text.
std::u16string decimal(unsigned value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return digits;
}

// Changes a to z only, independent of locale; any other character stays as it is.
char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

}

HICON addIcon(IconObject icon)
{
    return addObject<HICON>(std::move(icon));
}

bool withIcon(HICON icon, const std::function<void(IconObject&)>& action)
{
    return withObject(icon, action);
}

bool removeIcon(HICON icon)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const IconObject* object = objectOf<IconObject>(t, valueOf(icon));
    if (!object)
        return false;
    // A shared icon stays in the table, yet the answer is still true because the handle was valid.
    if (!object->shared)
        t.objects.erase(valueOf(icon));
    return true;
}

HMENU addMenu(MenuObject menu)
{
    return addObject<HMENU>(std::move(menu));
}

bool withMenu(HMENU menu, const std::function<void(MenuObject&)>& action)
{
    return withObject(menu, action);
}

bool removeMenu(HMENU menu)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!objectOf<MenuObject>(t, valueOf(menu)))
        return false;
    // A work list instead of recursion. A submenu that is already gone is skipped, and a menu
    // reached twice is not found the second time, so even a cycle ends.
    std::vector<uintptr_t> pending = {valueOf(menu)};
    while (!pending.empty()) {
        const uintptr_t value = pending.back();
        pending.pop_back();
        const MenuObject* object = objectOf<MenuObject>(t, value);
        if (!object)
            continue;
        for (const MenuItem& item : object->items) {
            if (item.subMenu)
                pending.push_back(valueOf(item.subMenu));
        }
        // Erased only after its items were read, since `object` points into the map.
        t.objects.erase(value);
    }
    return true;
}

std::optional<std::u16string> resourceKey(LPCWSTR name)
{
    if (!name)
        return std::nullopt;
    // An integer name is the id itself stored in the pointer, so it must be recognised before the
    // pointer is read as text.
    if (IS_INTRESOURCE(name))
        return u"#" + decimal(static_cast<unsigned>(valueOf(name)));
    std::u16string text(name);
    if (text.empty())
        return std::nullopt;
    if (text[0] == u'#' && text.size() > 1) {
        unsigned id = 0;
        bool digits = true;
        for (size_t i = 1; i < text.size() && digits; ++i) {
            // Checking `id` before it grows bounds it to 0xFFFF * 10 + 9, so a long row of digits
            // cannot overflow. "#70000" ends the loop above 0xFFFF and stays a text key.
            digits = text[i] >= u'0' && text[i] <= u'9' && id <= 0xFFFFu;
            id = id * 10 + static_cast<unsigned>(text[i] - u'0');
        }
        if (digits && id <= 0xFFFFu)
            return resourceKey(MAKEINTRESOURCEW(id));
    }
    for (char16_t& c : text)
        c = upperAscii(c);
    return text;
}

void putResource(HMODULE module, ResourceKind kind, const std::u16string& key, Resource resource)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    // Replaces a resource registered earlier under the same module, kind and key.
    t.resources[{valueOf(module), kind, key}] = std::move(resource);
}

std::optional<Resource> findResource(HMODULE module, ResourceKind kind, const std::u16string& key)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto found = t.resources.find({valueOf(module), kind, key});
    if (found == t.resources.end())
        return std::nullopt;
    // A copy, so the caller can use it after the lock is released.
    return found->second;
}

// Null when nothing was stored under the key. The handle comes back as stored, without a look into
// `objects`.
HICON findSharedIcon(const std::u16string& key)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto found = t.sharedIcons.find(key);
    return found == t.sharedIcons.end() ? nullptr : found->second;
}

void putSharedIcon(const std::u16string& key, HICON icon)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.sharedIcons[key] = icon;
}

}
