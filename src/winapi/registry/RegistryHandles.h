// The registry's handle table: what each open HKEY names.
//
// A handle names its hive, the path of its key and the rights it was opened
// with; the predefined roots are known by their values and need no entry.
// Handle values come from the registry keys' own range and are never
// reused, so a closed handle, or a handle of another kind, names nothing.
// Thread-safe.
#pragma once

#include "winapi/advapi32.h"
#include "winapi/registry/RegistryHive.h"

#include <optional>
#include <string>
#include <vector>

namespace winapi::registry {

// The names of a key's path below its hive's root.
using KeyPath = std::vector<std::u16string>;

struct OpenKey {
    Hive hive = Hive::currentUser;
    KeyPath path;
    REGSAM access = 0;
    // A predefined root: missing keys of its path are made on a change and
    // read as empty otherwise.
    bool predefined = false;
};

bool isPredefinedKey(HKEY key);

// What the handle names: a predefined root, or a key opened and not closed
// yet; nothing otherwise.
std::optional<OpenKey> lookUpKeyHandle(HKEY key);

// A new handle for the key; null when the registry keys' range is used up.
HKEY addKeyHandle(OpenKey key);

// Forgets a handle of addKeyHandle; false when it is none that is open.
bool removeKeyHandle(HKEY key);

}
