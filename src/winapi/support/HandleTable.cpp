/*
 * Keeps one mutex-guarded map from handle values to shared kernel objects and builds the public
 * handle functions on it. Inserting takes the counter's next value, looking up copies the shared
 * pointer out, and removing gives up only the table's reference. The table itself answers failure
 * with null; the functions around it set the last error.
 */
#include "winapi/support/HandleTable.h"

#include "winapi/kernel32.h"
#include "winapi/support/HandleRanges.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace winapi {

namespace {

// Handle values come from the kernel objects' range and are not reused, so
// a stale handle never reaches a newer object.
class HandleTable {
public:
    // Null when the range is used up.
    HANDLE insert(std::shared_ptr<KernelObject> object)
    {
        std::lock_guard lock(m_mutex);
        const std::optional<uintptr_t> value = m_values.next();
        if (!value)
            return nullptr;
        m_objects.emplace(*value, std::move(object));
        return reinterpret_cast<HANDLE>(*value);
    }

    std::shared_ptr<KernelObject> find(HANDLE handle)
    {
        std::lock_guard lock(m_mutex);
        const auto entry = m_objects.find(reinterpret_cast<uintptr_t>(handle));
        // The copy keeps the object alive for the caller even if another thread removes the handle
        // right after.
        return entry == m_objects.end() ? nullptr : entry->second;
    }

    // Without a kind any open handle is removed.
    std::shared_ptr<KernelObject> remove(HANDLE handle, std::optional<ObjectKind> kind)
    {
        std::lock_guard lock(m_mutex);
        const auto entry = m_objects.find(reinterpret_cast<uintptr_t>(handle));
        // A handle of the wrong kind stays in the table, so a refused removal changes nothing.
        if (entry == m_objects.end() || (kind && entry->second->kind() != *kind))
            return nullptr;
        // Moved out first, so that the erase does not run the object's destructor under the lock.
        auto object = std::move(entry->second);
        m_objects.erase(entry);
        return object;
    }

private:
    std::mutex m_mutex;
    HandleCounter m_values{kernelObjectHandles};
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> m_objects;
};

HandleTable& handleTable()
{
    static HandleTable table;
    return table;
}

}

HANDLE insertHandle(std::shared_ptr<KernelObject> object)
{
    HANDLE handle = handleTable().insert(std::move(object));
    if (!handle)
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return handle;
}

std::shared_ptr<KernelObject> lookupHandle(HANDLE handle, std::initializer_list<ObjectKind> kinds)
{
    auto object = handleTable().find(handle);
    if (!object || std::find(kinds.begin(), kinds.end(), object->kind()) == kinds.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

bool removeHandle(HANDLE handle, std::optional<ObjectKind> kind)
{
    // The object is destroyed outside the table's lock.
    auto object = handleTable().remove(handle, kind);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Ends the table's reference; a caller still holding a pointer from lookupHandle keeps the
    // object alive.
    object.reset();
    return true;
}

}

// Passes no kind, so any open handle is accepted.
BOOL WINAPI CloseHandle(HANDLE object)
{
    return winapi::removeHandle(object) ? TRUE : FALSE;
}
