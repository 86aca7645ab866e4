// Window properties: named handles that live with the window up to and
// including WM_NCDESTROY.
#include "winapi/support/Utf.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <optional>

namespace winapi {

namespace {

// Values up to 0xFFFF are atoms and must not be read as string pointers. An atom's key has a
// nonzero number and a string's has 0, so the two never match, even if the atom was made from that
// string.
std::optional<PropertyKey> keyOf(LPCWSTR name)
{
    if (!name)
        return std::nullopt;
    const auto value = reinterpret_cast<uintptr_t>(name);
    if (value <= 0xFFFF)
        return PropertyKey{value, {}};
    return PropertyKey{0, lowerAscii(name)};
}

using PropertyIterator = decltype(Window::properties)::iterator;

PropertyIterator findProperty(Window& window, const PropertyKey& key)
{
    return std::find_if(window.properties.begin(), window.properties.end(),
                        [&](const auto& property) { return property.first == key; });
}

// What `use` makes of the window's named property; null when the name, the
// window or the property is missing.
template <typename Use>
HANDLE withProperty(HWND handle, LPCWSTR name, Use use)
{
    const auto key = keyOf(name);
    if (!key)
        return nullptr;
    LockedWindow window(handle);
    if (!window)
        return nullptr;
    // `use` runs under the lock, and its iterator is good only until the list changes.
    const auto found = findProperty(*window, *key);
    return found == window->properties.end() ? nullptr : use(*window, found);
}

}

}

using namespace winapi;

BOOL WINAPI SetPropW(HWND handle, LPCWSTR name, HANDLE data)
{
    const auto key = keyOf(name);
    if (!key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedWindow window(handle);
    if (!window)
        return FALSE;
    const auto found = findProperty(*window, *key);
    // Replacing the value in place keeps one entry per key, which lets findProperty stop at the
    // first match. The old handle isn't closed or freed; it stays the caller's concern.
    if (found != window->properties.end())
        found->second = data;
    else
        window->properties.emplace_back(*key, data);
    return TRUE;
}

HANDLE WINAPI GetPropW(HWND handle, LPCWSTR name)
{
    // A property stored with null data looks the same to the caller as a missing one.
    return withProperty(handle, name, [](Window&, PropertyIterator found) { return found->second; });
}

HANDLE WINAPI RemovePropW(HWND handle, LPCWSTR name)
{
    return withProperty(handle, name, [](Window& window, PropertyIterator found) {
        // Copied out first, because erasing invalidates the iterator.
        HANDLE data = found->second;
        window.properties.erase(found);
        return data;
    });
}
