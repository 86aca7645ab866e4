// The registry functions of advapi32 and shlwapi over the file-backed hives.
//
// A handle names its hive, the path of its key and the rights it was opened
// with; every call looks the key up again in the hive's current tree, so a
// key deleted by another handle or process gives ERROR_KEY_DELETED.
#include "winapi/registry/RegistryHandles.h"
#include "winapi/registry/RegistryHive.h"
#include "winapi/time/FileTimeValues.h"

#include "winapi/advapi32.h"
#include "winapi/shlwapi.h"

#include <optional>

using winapi::registry::addKeyHandle;
using winapi::registry::Hive;
using winapi::registry::isPredefinedKey;
using winapi::registry::Key;
using winapi::registry::KeyPath;
using winapi::registry::lookUpKeyHandle;
using winapi::registry::OpenKey;
using winapi::registry::Outcome;
using winapi::registry::removeKeyHandle;
using winapi::registry::Value;

namespace {

constexpr size_t maximumKeyNameLength = 255;
constexpr size_t maximumValueNameLength = 16383;

// Splits a sub-key path at "\"; one trailing "\" is allowed, a leading one
// or an empty part is not.
LSTATUS splitPath(LPCWSTR subKey, KeyPath& parts)
{
    // A null or empty path leaves parts empty and succeeds, which callers read as the handle's own
    // key.
    parts.clear();
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    if (*subKey == u'\\')
        return ERROR_BAD_PATHNAME;
    std::u16string_view rest(subKey);
    while (!rest.empty()) {
        const size_t slash = rest.find(u'\\');
        const std::u16string_view part = rest.substr(0, slash);
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > maximumKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        parts.emplace_back(part);
        if (slash == std::u16string_view::npos)
            break;
        // For "A\B\" the rest becomes empty after B and the loop ends, which is how one trailing
        // backslash passes. In "A\\B" the rest starts with a backslash, so the next part is empty
        // and the path is refused.
        rest = rest.substr(slash + 1);
    }
    return ERROR_SUCCESS;
}

Key* findPath(Key& root, const KeyPath& path, size_t count)
{
    // A count of 0 gives the root itself, and a count one short of the path gives the parent,
    // which deleteKey relies on. The walk stops at the first missing name.
    Key* key = &root;
    for (size_t i = 0; i < count && key; ++i)
        key = key->findSubKey(path[i]);
    return key;
}

// The handle's key, or null with the code for its absence. A predefined
// root's missing key reads as an empty one.
Key* targetKey(Key& root, const OpenKey& open, LSTATUS& error)
{
    Key* key = findPath(root, open.path, open.path.size());
    // Callers that list or count turn the predefined case into an empty result, while a value
    // query passes ERROR_FILE_NOT_FOUND on.
    error = key ? ERROR_SUCCESS : (open.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED);
    return key;
}

// The key at `names` below `key`, making each one that is missing (which
// touches it and its parent, and reports a change). The spellings met are
// appended to `spellings` when given. True when a key was made.
bool obtainPath(Key*& key, const KeyPath& names, Outcome& outcome, KeyPath* spellings = nullptr)
{
    bool made = false;
    for (const std::u16string& name : names) {
        bool created = false;
        Key& next = key->obtainSubKey(name, created);
        if (created) {
            key->touch();
            next.touch();
            made = true;
            // The outcome is set only when a key is made, so a walk that finds every name leaves
            // it as the caller had it.
            outcome = Outcome::changed;
        }
        // The stored spelling is gathered, not the one asked for: opening "SOFTWARE" where the
        // tree has "Software" records "Software".
        if (spellings)
            spellings->push_back(next.name);
        key = &next;
    }
    return made;
}

// The handle's key, made when a predefined root's path is missing.
Key* targetKeyForChange(Key& root, const OpenKey& open, Outcome& outcome, LSTATUS& error)
{
    // An opened handle doesn't bring its deleted key back; it gets ERROR_KEY_DELETED instead.
    if (!open.predefined)
        return targetKey(root, open, error);
    Key* key = &root;
    obtainPath(key, open.path, outcome);
    error = ERROR_SUCCESS;
    return key;
}

// Runs `operation` on the handle's hive when the handle grants `access`.
LSTATUS accessKey(const OpenKey& open, REGSAM access,
                  const std::function<DWORD(Key& root, Outcome& outcome)>& operation)
{
    if ((open.access & access) == 0)
        return ERROR_ACCESS_DENIED;
    return static_cast<LSTATUS>(winapi::registry::accessHive(open.hive, operation));
}

std::u16string_view valueNameOf(LPCWSTR valueName)
{
    // A null name means the key's default value, which is stored under the empty name.
    return valueName ? std::u16string_view(valueName) : std::u16string_view();
}

LSTATUS copyName(std::u16string_view name, LPWSTR buffer, LPDWORD size)
{
    // The room must include the terminating null, while the size handed back excludes it: "Run"
    // needs 4 and reports 3. When the buffer is too small, neither it nor the size is changed.
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = u'\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Type and data of a value by the query protocol.
LSTATUS copyData(const Value& value, LPDWORD type, BYTE* data, LPDWORD dataSize)
{
    // The type is written before the size check, so a caller gets it even with ERROR_MORE_DATA.
    if (type)
        *type = value.type;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (!dataSize)
        return ERROR_SUCCESS;
    // A 12-byte value with room for 8 copies nothing, sets the size to 12 and fails. With a null
    // data pointer the size is reported with success, so callers can ask first and allocate after.
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (data && needed > 0)
        std::memcpy(data, value.data.data(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

void toFileTime(uint64_t ticks, LPFILETIME time)
{
    if (!time)
        return;
    *time = winapi::fileTimeFromUnits(ticks);
}

// Opens or creates the path below the handle's key.
LSTATUS openOrCreate(HKEY key, LPCWSTR subKey, REGSAM desired, bool create, PHKEY result, LPDWORD disposition)
{
    *result = nullptr;
    const std::optional<OpenKey> parent = lookUpKeyHandle(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    KeyPath parts;
    if (const LSTATUS error = splitPath(subKey, parts); error != ERROR_SUCCESS)
        return error;
    // Opening a predefined root with no sub-key gives back the root's own handle; no table entry
    // is made, and the rights stay those of the root.
    if (parts.empty() && parent->predefined && !create) {
        *result = key;
        return ERROR_SUCCESS;
    }
    // Windows documents the depth limit but no code for it; a key too deep
    // is refused as a bad argument, like a name that is too long.
    if (create && parent->path.size() + parts.size() > winapi::registry::maximumKeyDepth)
        return ERROR_INVALID_PARAMETER;

    // predefined stays false, so once its key is deleted the new handle reports ERROR_KEY_DELETED
    // rather than making the key anew.
    OpenKey open;
    open.hive = parent->hive;
    open.path = parent->path;
    open.access = desired;
    bool made = false;
    const LSTATUS status =
        static_cast<LSTATUS>(winapi::registry::accessHive(parent->hive, [&](Key& root, Outcome& outcome) -> DWORD {
            KeyPath full = parent->path;
            full.insert(full.end(), parts.begin(), parts.end());
            LSTATUS error = ERROR_SUCCESS;
            // An existing key opens whatever the parent's rights; then the
            // walk below makes nothing and only gathers the spellings.
            if (!findPath(root, full, full.size())) {
                if (!create) {
                    // Tells a parent deleted since it was opened (ERROR_KEY_DELETED) from a child
                    // that doesn't exist. A predefined parent with a missing path counts as the
                    // latter.
                    if (!targetKey(root, *parent, error) && !parent->predefined)
                        return static_cast<DWORD>(error);
                    return ERROR_FILE_NOT_FOUND;
                }
                if ((parent->access & KEY_CREATE_SUB_KEY) == 0)
                    return ERROR_ACCESS_DENIED;
            }
            // When create is false the full path is known to exist here, so neither walk adds a
            // key. When it is true, a predefined root first gets the missing part of its own path,
            // while an ordinary parent that is gone ends the call.
            Key* walk = targetKeyForChange(root, *parent, outcome, error);
            if (!walk)
                return static_cast<DWORD>(error);
            made = obtainPath(walk, parts, outcome, &open.path);
            return ERROR_SUCCESS;
        }));
    if (status != ERROR_SUCCESS)
        return status;
    // The handle is added after the hive operation succeeded, so a failure there leaves nothing in
    // the table to close.
    HKEY handle = addKeyHandle(std::move(open));
    if (!handle)
        return ERROR_NO_SYSTEM_RESOURCES;
    if (disposition)
        *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = handle;
    return ERROR_SUCCESS;
}

// Deletes the path below the handle's key; `tree` also deletes what is below.
LSTATUS deleteKey(HKEY key, LPCWSTR subKey, bool tree)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    KeyPath parts;
    if (const LSTATUS error = splitPath(subKey, parts); error != ERROR_SUCCESS)
        return error;
    KeyPath full = open->path;
    full.insert(full.end(), parts.begin(), parts.end());
    // An ordinary handle can also name a hive's root: creating with an empty sub-key on
    // HKEY_CURRENT_USER adds one with an empty path, which full.empty() catches. The second test
    // covers HKEY_CLASSES_ROOT, whose own path isn't empty. Past this check full.size() - 1 can't
    // wrap and full.back() exists.
    if (full.empty() || (parts.empty() && open->predefined))
        return ERROR_ACCESS_DENIED; // a root is never deleted
    return static_cast<LSTATUS>(winapi::registry::accessHive(open->hive, [&](Key& root, Outcome& outcome) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        if (!targetKey(root, *open, error) && !open->predefined)
            return static_cast<DWORD>(error);
        Key* parent = findPath(root, full, full.size() - 1);
        Key* doomed = parent ? parent->findSubKey(full.back()) : nullptr;
        if (!doomed)
            return ERROR_FILE_NOT_FOUND;
        // Without tree only sub-keys block the deletion; values go with the key.
        if (!tree && !doomed->subKeys.empty())
            return ERROR_ACCESS_DENIED;
        // The parent owns its sub-keys, so this destroys the key with everything below it, and
        // doomed dangles from here on.
        parent->removeSubKey(full.back());
        parent->touch();
        outcome = Outcome::changed;
        return ERROR_SUCCESS;
    }));
}

}

LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (options != 0)
        return ERROR_INVALID_PARAMETER;
    return openOrCreate(key, subKey, desired, false, result, nullptr);
}

LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR, DWORD options, REGSAM desired,
                               const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // An empty sub-key is accepted and yields a new handle to the same key, but a null one is
    // refused. The class and the security attributes are unnamed parameters and have no effect.
    if (reserved != 0 || options != REG_OPTION_NON_VOLATILE || !subKey)
        return ERROR_INVALID_PARAMETER;
    return openOrCreate(key, subKey, desired, true, result, disposition);
}

LSTATUS WINAPI RegCloseKey(HKEY key)
{
    // Predefined roots have no table entry, so removeKeyHandle would fail for them; closing one
    // succeeds and leaves it usable.
    if (isPredefinedKey(key))
        return ERROR_SUCCESS;
    return removeKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                                LPDWORD dataSize)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    return accessKey(*open, KEY_QUERY_VALUE, [&](Key& root, Outcome&) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        Key* target = targetKey(root, *open, error);
        if (!target)
            return static_cast<DWORD>(error);
        const Value* value = target->findValue(valueNameOf(valueName));
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        return static_cast<DWORD>(copyData(*value, type, data, dataSize));
    });
}

LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                              DWORD dataSize)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (reserved != 0 || (!data && dataSize != 0))
        return ERROR_INVALID_PARAMETER;
    const std::u16string_view name = valueNameOf(valueName);
    if (name.size() > maximumValueNameLength)
        return ERROR_INVALID_PARAMETER;
    return accessKey(*open, KEY_SET_VALUE, [&](Key& root, Outcome& outcome) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        Key* target = targetKeyForChange(root, *open, outcome, error);
        if (!target)
            return static_cast<DWORD>(error);
        Value* value = target->findValue(name);
        if (!value) {
            // A new value goes to the end of the list that RegEnumValueW indexes, so the indexes
            // of the others stay put. An existing one keeps its place and its stored spelling of
            // the name.
            target->values.push_back(Value{std::u16string(name), 0, {}});
            value = &target->values.back();
        }
        value->type = type;
        // Replaces the old data whole. A null data pointer gets here only with dataSize 0, which
        // gives an empty range.
        value->data.assign(data, data + dataSize);
        target->touch();
        outcome = Outcome::changed;
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    return accessKey(*open, KEY_SET_VALUE, [&](Key& root, Outcome& outcome) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        // This is targetKey and not targetKeyForChange: where a predefined root's path is missing
        // there is nothing to remove, so no key is made for it.
        Key* target = targetKey(root, *open, error);
        if (!target)
            return static_cast<DWORD>(error);
        if (!target->removeValue(valueNameOf(valueName)))
            return ERROR_FILE_NOT_FOUND;
        target->touch();
        outcome = Outcome::changed;
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    return deleteKey(key, subKey, false);
}

LSTATUS WINAPI SHDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    return deleteKey(key, subKey, true);
}

LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                             LPDWORD classSize, LPFILETIME lastWriteTime)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!name || !nameSize || reserved || (keyClass && !classSize))
        return ERROR_INVALID_PARAMETER;
    return accessKey(*open, KEY_ENUMERATE_SUB_KEYS, [&](Key& root, Outcome&) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        Key* target = targetKey(root, *open, error);
        if (!target)
            return open->predefined ? ERROR_NO_MORE_ITEMS : static_cast<DWORD>(error);
        if (index >= target->subKeys.size())
            return ERROR_NO_MORE_ITEMS;
        // Sub-keys are kept in case-blind name order, so adding or deleting one between calls
        // shifts the indexes after it. A caller that deletes while listing has to go from the last
        // index down or stay at index 0.
        const Key& subKey = *target->subKeys[index];
        // Copied first, so when the name buffer is too small the class and time outputs stay
        // untouched.
        if (const LSTATUS copied = copyName(subKey.name, name, nameSize); copied != ERROR_SUCCESS)
            return static_cast<DWORD>(copied);
        // The class is reported as an empty string whatever the key.
        if (keyClass && *classSize > 0) {
            keyClass[0] = u'\0';
            *classSize = 0;
        }
        toFileTime(subKey.lastWrite, lastWriteTime);
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                             LPDWORD type, BYTE* data, LPDWORD dataSize)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!valueName || !valueNameSize || reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    return accessKey(*open, KEY_QUERY_VALUE, [&](Key& root, Outcome&) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        Key* target = targetKey(root, *open, error);
        if (!target)
            return open->predefined ? ERROR_NO_MORE_ITEMS : static_cast<DWORD>(error);
        if (index >= target->values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value& value = target->values[index];
        // The name is copied before the data, so when copyData answers ERROR_MORE_DATA the name
        // and its length are already set. valueNameSize then holds the length without the null and
        // must be reset to the buffer's room before a retry.
        if (const LSTATUS copied = copyName(value.name, valueName, valueNameSize); copied != ERROR_SUCCESS)
            return static_cast<DWORD>(copied);
        return static_cast<DWORD>(copyData(value, type, data, dataSize));
    });
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                                LPFILETIME lastWriteTime)
{
    const std::optional<OpenKey> open = lookUpKeyHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (reserved || (keyClass && !classSize))
        return ERROR_INVALID_PARAMETER;
    return accessKey(*open, KEY_QUERY_VALUE, [&](Key& root, Outcome&) -> DWORD {
        LSTATUS error = ERROR_SUCCESS;
        // Stands in for a predefined root's missing key. It is declared out here because target
        // may point to it until the last output is written.
        const Key empty;
        const Key* target = targetKey(root, *open, error);
        if (!target && !open->predefined)
            return static_cast<DWORD>(error);
        if (!target)
            target = &empty;
        // Name lengths are in UTF-16 units without the null, so a caller adds 1 for its buffer;
        // data lengths are in bytes. With a value "a" of 8 bytes and a value "Path" of 2, the
        // results are 4 and 8, each from a different value.
        size_t longestSubKey = 0;
        for (const auto& subKey : target->subKeys)
            longestSubKey = std::max(longestSubKey, subKey->name.size());
        size_t longestName = 0;
        size_t longestData = 0;
        for (const Value& value : target->values) {
            longestName = std::max(longestName, value.name.size());
            longestData = std::max(longestData, value.data.size());
        }
        if (keyClass && *classSize > 0)
            keyClass[0] = u'\0';
        if (classSize)
            *classSize = 0;
        if (subKeys)
            *subKeys = static_cast<DWORD>(target->subKeys.size());
        if (maxSubKeyLength)
            *maxSubKeyLength = static_cast<DWORD>(longestSubKey);
        if (maxClassLength)
            *maxClassLength = 0;
        if (values)
            *values = static_cast<DWORD>(target->values.size());
        if (maxValueNameLength)
            *maxValueNameLength = static_cast<DWORD>(longestName);
        if (maxValueLength)
            *maxValueLength = static_cast<DWORD>(longestData);
        if (securityDescriptorSize)
            *securityDescriptorSize = 0;
        toFileTime(target->lastWrite, lastWriteTime);
        return ERROR_SUCCESS;
    });
}
