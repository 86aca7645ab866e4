#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "winapi/ole32.h"
#include "winapi/winmm.h"

namespace korvo::win32 {

namespace {

// 100-ns units from 1601-01-01 to 1900-01-01 (109207 days).
constexpr int64_t fileTimeOf1900 = 94354848000000000;

}

void CSystem::startClock()
{
    std::lock_guard guard(clockMutex);
    lastTickCount = timeGetTime();
    timeBase = getTime() / 1000 - int64_t{lastTickCount};
}

int64_t CSystem::getTimeMillis()
{
    // Several threads read the clock; the wrap must be counted once.
    std::lock_guard guard(clockMutex);
    const uint32_t tick = timeGetTime();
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

int64_t CSystem::fileTimeToTime(const FILETIME& fileTime)
{
    const uint64_t units = (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
    return (static_cast<int64_t>(units) - fileTimeOf1900) / 10;
}

void CSystem::timeToFileTime(int64_t time, FILETIME& fileTime)
{
    const auto units = static_cast<uint64_t>(time * 10 + fileTimeOf1900);
    fileTime.dwLowDateTime = static_cast<DWORD>(units & 0xFFFFFFFFu);
    fileTime.dwHighDateTime = static_cast<DWORD>(units >> 32);
}

}
