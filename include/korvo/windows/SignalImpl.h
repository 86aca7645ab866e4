// The platform's signal: a Win32 event with manual reset, made not set by
// korvo::win32::createSignal. The object owns the event handle and closes it
// when it goes. Any thread may set, reset and wait.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Threads.h"
#include "winapi/kernel32.h"

#include <cstdint>

namespace korvo::win32 {

class CSignalImpl : public CObject, public ISignal {
public:
    // CError ("Error creating event (...).") when the event cannot be made.
    CSignalImpl();
    ~CSignalImpl() override;
    CSignalImpl(const CSignalImpl&) = delete;
    CSignalImpl& operator=(const CSignalImpl&) = delete;

    void set() override;
    void reset() override;
    bool isSet() override;
    bool wait(int64_t timeoutMilliseconds) override;

private:
    HANDLE m_event;
};

P<ISignal> createSignal();

// The Win32 wait time for a framework time-out: INFINITE for any negative
// value; values from INFINITE on become the longest finite wait.
DWORD toWaitMilliseconds(int64_t timeoutMilliseconds);

}
