/*
 * Keeps one pointer per thread in a Windows TLS index, allocated by the constructor and freed by
 * the destructor. What the pointers lead to is not owned and has to be freed by whoever stored it.
 */
#include "korvo/corewin32/NativeThreadLocalStorage.h"

#include "korvo/Errors.h"
#include "korvo/corewin32/Win32Error.h"

namespace korvo::win32 {

CNativeThreadLocalStorage::CNativeThreadLocalStorage() : m_index(TlsAlloc())
{
    if (m_index == TLS_OUT_OF_INDEXES) {
        // Read at once, before another call can replace the code.
        const DWORD error = GetLastError();
        if (error != 0)
            throwWin32Error(error,
                            String::fromLatin1Literal("Error allocating thread-local storage (%ERRORDESC%)."));
        throw CError(String::fromLatin1Literal("Error allocating thread-local storage."), String());
    }
}

CNativeThreadLocalStorage::~CNativeThreadLocalStorage()
{
    TlsFree(m_index);
}

void CNativeThreadLocalStorage::setValue(void* value)
{
    TlsSetValue(m_index, value);
}

// Gives null in a thread that has stored nothing yet.
void* CNativeThreadLocalStorage::getValue() const
{
    return TlsGetValue(m_index);
}

P<ISimpleThreadLocalStorage> createThreadLocalStorage()
{
    return adopt(new CNativeThreadLocalStorage);
}

}
