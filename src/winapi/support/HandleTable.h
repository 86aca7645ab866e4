// The process's table of kernel objects behind HANDLE values.
//
// A handle names one reference to a kernel object; the object lives while a
// handle or a caller's shared_ptr holds it. Lookups check the kind, so a
// handle of another kind, a closed handle or a made-up value is refused.
// Thread-safe.
#pragma once

#include "winapi/base.h"

#include <initializer_list>
#include <memory>
#include <optional>

namespace winapi {

enum class ObjectKind {
    file,
    event,
    thread,
    process,
    find,
    globalMemory,
    mutex,
};

class KernelObject {
public:
    explicit KernelObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    ObjectKind kind() const { return m_kind; }

private:
    ObjectKind m_kind;
};

// Adds an object to the table and returns its new handle; null with
// ERROR_NO_SYSTEM_RESOURCES when the kernel objects' range is used up.
HANDLE insertHandle(std::shared_ptr<KernelObject> object);

// The object of `handle` when it is open and of one of `kinds`, else null
// with ERROR_INVALID_HANDLE as the last error.
std::shared_ptr<KernelObject> lookupHandle(HANDLE handle, std::initializer_list<ObjectKind> kinds);

inline std::shared_ptr<KernelObject> lookupHandle(HANDLE handle, ObjectKind kind)
{
    return lookupHandle(handle, {kind});
}

template <class T>
std::shared_ptr<T> lookupHandleAs(HANDLE handle, ObjectKind kind)
{
    return std::static_pointer_cast<T>(lookupHandle(handle, kind));
}

// Removes `handle` from the table; false (ERROR_INVALID_HANDLE) when it is
// not open, or not of `kind` when one is given.
bool removeHandle(HANDLE handle, std::optional<ObjectKind> kind = std::nullopt);

}
