/*
 * Suspends the calling thread with nanosleep, after zero and the all-ones value have been taken as
 * special cases.
 */
#include "winapi/kernel32.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace {

constexpr DWORD sleepForever = 0xFFFFFFFFu;

}

void WINAPI Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == sleepForever) {
        for (;;) {
            timespec day{86400, 0};
            nanosleep(&day, nullptr);
        }
    }
    // 1500 ms becomes 1 s and 500000000 ns, as tv_nsec must stay below one second.
    timespec remaining{static_cast<time_t>(milliseconds / 1000u),
                       static_cast<long>(milliseconds % 1000u) * 1000000L};
    // A signal handler may cut the sleep short; sleep the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}
