#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/winmm.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<DWORD> timeGetTimeOffset{0};

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t secondsFrom1601To1970 = 11644473600ull;

}

void winapi::setTimeGetTimeOffset(DWORD offset)
{
    timeGetTimeOffset = offset;
}

DWORD WINAPI timeGetTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds + timeGetTimeOffset.load());
}

HRESULT WINAPI CoFileTimeNow(FILETIME* fileTime)
{
    if (!fileTime)
        return E_INVALIDARG;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Before 1601 cannot happen on a sane clock; the sum stays unsigned.
    const uint64_t ticks = (static_cast<uint64_t>(now.tv_sec) + secondsFrom1601To1970) * 10000000u +
                           static_cast<uint64_t>(now.tv_nsec) / 100u;
    fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return S_OK;
}
