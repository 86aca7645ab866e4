/*
 * Offers unnamed events through the handle table: creation puts an EventObject there, and setting
 * or resetting looks it up by handle and kind.
 */
#include "winapi/kernel32.h"
#include "winapi/threads/WaitableObject.h"

#include <memory>
#include <new>

using winapi::EventObject;
using winapi::ObjectKind;

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name) {
        // Events with a name are refused rather than created without it, which would hide that
        // nothing is shared.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        return winapi::insertHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL WINAPI SetEvent(HANDLE event)
{
    const auto object = winapi::lookupHandleAs<EventObject>(event, ObjectKind::event);
    // A handle that is not an event yields FALSE, and the object stays untouched.
    if (!object)
        return FALSE;
    object->set();
    return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE event)
{
    const auto object = winapi::lookupHandleAs<EventObject>(event, ObjectKind::event);
    if (!object)
        return FALSE;
    object->reset();
    return TRUE;
}
