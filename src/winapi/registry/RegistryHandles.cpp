/*
 * Maps registry handles to the hive, path and rights they stand for. Predefined roots are built
 * afresh from their values, while other handles live in one process-wide table whose mutex guards
 * both the entries and the counter of new values. An entry is added on open, copied out on lookup
 * and erased on close.
 */
#include "winapi/registry/RegistryHandles.h"

#include "winapi/support/HandleRanges.h"

#include <mutex>
#include <unordered_map>

namespace winapi::registry {

namespace {

struct HandleTable {
    std::mutex mutex;
    HandleCounter values{registryKeyHandles};
    std::unordered_map<uintptr_t, OpenKey> keys;
};

HandleTable& handleTable()
{
    static HandleTable table;
    return table;
}

uintptr_t valueOf(HKEY key)
{
    return reinterpret_cast<uintptr_t>(key);
}

std::optional<OpenKey> predefinedKey(HKEY key)
{
    OpenKey open;
    open.access = KEY_ALL_ACCESS;
    open.predefined = true;
    if (key == HKEY_CURRENT_USER) {
        open.hive = Hive::currentUser;
    } else if (key == HKEY_CLASSES_ROOT) {
        // The classes root is a path inside the current user's hive, so its key can be missing
        // from the tree, unlike a hive's root.
        open.hive = Hive::currentUser;
        open.path = {u"Software", u"Classes"};
    } else if (key == HKEY_LOCAL_MACHINE) {
        open.hive = Hive::localMachine;
    } else if (key == HKEY_USERS) {
        open.hive = Hive::users;
    } else {
        return std::nullopt;
    }
    return open;
}

}

bool isPredefinedKey(HKEY key)
{
    return predefinedKey(key).has_value();
}

std::optional<OpenKey> lookUpKeyHandle(HKEY key)
{
    if (auto open = predefinedKey(key))
        return open;
    HandleTable& table = handleTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    const auto found = table.keys.find(valueOf(key));
    if (found == table.keys.end())
        return std::nullopt;
    // A copy is returned, so the caller can use it after the lock is released, even if another
    // thread closes the handle.
    return found->second;
}

HKEY addKeyHandle(OpenKey key)
{
    HandleTable& table = handleTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    const std::optional<uintptr_t> value = table.values.next();
    if (!value)
        return nullptr;
    table.keys.emplace(*value, std::move(key));
    return reinterpret_cast<HKEY>(*value);
}

bool removeKeyHandle(HKEY key)
{
    HandleTable& table = handleTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    return table.keys.erase(valueOf(key)) == 1;
}

}
