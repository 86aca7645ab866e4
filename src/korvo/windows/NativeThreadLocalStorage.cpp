/*
 * Wraps one Win32 thread-local storage slot, which holds a separate pointer for each thread and
 * lives as long as the object.
 */
#include "korvo/windows/NativeThreadLocalStorage.h"

namespace korvo::win32 {

CNativeThreadLocalStorage::CNativeThreadLocalStorage() : m_index(TlsAlloc())
{
}

CNativeThreadLocalStorage::~CNativeThreadLocalStorage()
{
    // Frees the slot only; whatever the stored pointers refer to remains their owners' concern.
    TlsFree(m_index);
}

void CNativeThreadLocalStorage::setValue(void* value)
{
    TlsSetValue(m_index, value);
}

void* CNativeThreadLocalStorage::getValue() const
{
    return TlsGetValue(m_index);
}

P<ISimpleThreadLocalStorage> createThreadLocalStorage()
{
    return adopt(new CNativeThreadLocalStorage);
}

}
