// Thread priorities as nice values of the calling thread. The thread's
// base (its nice value before its first change) and the priority it last
// set are kept per thread; every change places the nice value at the base
// moved by the priority's step.
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int lowestNice = 19;
constexpr int highestNice = -20;

thread_local int currentPriority = THREAD_PRIORITY_NORMAL;
thread_local std::optional<int> baseNice;

HANDLE currentThreadPseudoHandle()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

// How far the priority moves the nice value from the thread's base.
std::optional<int> niceStepOf(int priority)
{
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
        return lowestNice - highestNice;
    case THREAD_PRIORITY_LOWEST:
        return 10;
    case THREAD_PRIORITY_BELOW_NORMAL:
        return 5;
    case THREAD_PRIORITY_NORMAL:
        return 0;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return -5;
    case THREAD_PRIORITY_HIGHEST:
        return -10;
    case THREAD_PRIORITY_TIME_CRITICAL:
        return highestNice - lowestNice;
    default:
        return std::nullopt;
    }
}

}

HANDLE WINAPI GetCurrentThread()
{
    return currentThreadPseudoHandle();
}

BOOL WINAPI SetThreadPriority(HANDLE thread, int priority)
{
    if (thread != currentThreadPseudoHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const std::optional<int> step = niceStepOf(priority);
    if (!step) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const id_t thisThread = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thisThread);
    if (nice == -1 && errno != 0) {
        winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    if (!baseNice)
        baseNice = nice;
    const int wanted = std::clamp(*baseNice + *step, highestNice, lowestNice);
    if (wanted != nice && setpriority(PRIO_PROCESS, thisThread, wanted) != 0) {
        if (errno == EACCES || errno == EPERM)
            SetLastError(ERROR_ACCESS_DENIED);
        else
            winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    currentPriority = priority;
    return TRUE;
}

int WINAPI GetThreadPriority(HANDLE thread)
{
    if (thread != currentThreadPseudoHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return currentPriority;
}
