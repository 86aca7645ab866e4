/*
 * Reads the monotonic clock as a 32-bit millisecond count moved by a process-wide offset, and the
 * realtime clock as a FILETIME.
 */
#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/time/FileTimeValues.h"
#include "winapi/winmm.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<DWORD> timeGetTimeOffset{0};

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
    // The cast keeps the low 32 bits: with offset 0, 4294967297 ms reads as 1, so the count wraps
    // about every 49.7 days.
    return static_cast<DWORD>(milliseconds + timeGetTimeOffset.load());
}

HRESULT WINAPI CoFileTimeNow(FILETIME* fileTime)
{
    if (!fileTime)
        return E_INVALIDARG;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    *fileTime = winapi::fileTimeFromPosix(now.tv_sec, static_cast<uint32_t>(now.tv_nsec));
    return S_OK;
}
