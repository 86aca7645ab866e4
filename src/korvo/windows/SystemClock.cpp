/*
 * Builds a 64-bit millisecond clock from the 32-bit timeGetTime counter. startClock ties the
 * counter to the system time and must run first; getTimeMillis then adds the tick to that base
 * under the same lock.
 */
#include "korvo/windows/System.h"

#include "winapi/ole32.h"
#include "winapi/winmm.h"

namespace korvo::win32 {

void CSystem::startClock()
{
    std::lock_guard guard(clockMutex);
    lastTickCount = timeGetTime();
    // Chosen so that base plus tick gives the current time in milliseconds. getTime takes no lock,
    // so calling it here cannot deadlock.
    timeBase = getTime() / 1000 - int64_t{lastTickCount};
}

int64_t CSystem::getTimeMillis()
{
    // Several threads read the clock; the wrap must be counted once.
    std::lock_guard guard(clockMutex);
    const uint32_t tick = timeGetTime();
    // The counter wraps after 2^32 ms, about 49.7 days. Going from 4294967290 to 5 raises the base
    // by 2^32, so the result grows by 11.
    if (tick < lastTickCount)
        timeBase += int64_t{1} << 32;
    lastTickCount = tick;
    return timeBase + int64_t{tick};
}

int64_t CSystem::getTime()
{
    FILETIME now{};
    CoFileTimeNow(&now);
    return fileTimeToTime(now);
}

}
