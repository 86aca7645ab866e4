// ole32: the root COM interface and the current time as a FILETIME.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"

// The interface every COM object answers. Objects of our layer are used
// only within the process; the destructor is virtual for our own C++ use.
struct IUnknown {
    virtual ~IUnknown() = default;
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

extern const IID IID_IUnknown;

// CLOCK_REALTIME as 100-nanosecond intervals since 1601-01-01 (UTC).
HRESULT WINAPI CoFileTimeNow(FILETIME* fileTime);
