// ole32: the current time as a FILETIME.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"

#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif

// CLOCK_REALTIME as 100-nanosecond intervals since 1601-01-01 (UTC).
HRESULT WINAPI CoFileTimeNow(FILETIME* fileTime);
