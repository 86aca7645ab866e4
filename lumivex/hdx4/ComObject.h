// The reference count and QueryInterface of the library's objects. An object
// starts with one reference, which its creator hands out; the last Release
// deletes it. Counts are atomic, so references may move between threads.
#pragma once

#include "lumivex/hdx4/HDX4Interfaces.h"

#include <atomic>
#include <new>

namespace hdx4 {

template <class Object, class Interface, const IID& interfaceId>
class TComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID wanted, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (wanted != iidUnknown && wanted != interfaceId)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override
    {
        const ULONG count = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            delete static_cast<Object*>(this);
        return count;
    }

protected:
    TComObject() = default;
    ~TComObject() = default;

private:
    std::atomic<ULONG> m_count{1};
};

// A new object of the kind in `*result`, E_POINTER for a null result and
// E_OUTOFMEMORY when it cannot be made; no exception leaves the library.
template <class Object, class Interface, class... Arguments>
HRESULT makeObject(Interface** result, Arguments&&... arguments)
{
    if (!result)
        return E_POINTER;
    *result = new (std::nothrow) Object(static_cast<Arguments&&>(arguments)...);
    return *result ? S_OK : E_OUTOFMEMORY;
}

}
