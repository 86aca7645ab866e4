// Critical sections as recursive pthread mutexes placed in the section's bytes.
#include "winapi/kernel32.h"

#include <cassert>
#include <cerrno>
#include <new>
#include <pthread.h>

// The mutex lives inside the caller's structure, with no allocation; the build stops on a platform
// where it would not fit or be misaligned.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

namespace {

pthread_mutex_t* mutexOf(LPCRITICAL_SECTION criticalSection)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(criticalSection->opaque));
}

}

// Must run before any other call on the section, since it creates the mutex that mutexOf finds.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Recursive, so the owning thread can enter again without blocking itself; it must leave as
    // many times as it entered.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    auto* mutex = new (criticalSection->opaque) pthread_mutex_t;
    [[maybe_unused]] const int result = pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    assert(result == 0);
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    [[maybe_unused]] const int result = pthread_mutex_lock(mutexOf(criticalSection));
    // EAGAIN would mean the recursion count overflowed.
    assert(result == 0);
}

// Does not wait: FALSE means that another thread owns the section. Success for the current owner
// adds a level that needs its own LeaveCriticalSection.
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    const int result = pthread_mutex_trylock(mutexOf(criticalSection));
    assert(result == 0 || result == EBUSY);
    return result == 0 ? TRUE : FALSE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    [[maybe_unused]] const int result = pthread_mutex_unlock(mutexOf(criticalSection));
    // EPERM: the calling thread does not own the section.
    assert(result == 0);
}

// Ends the mutex but frees no memory, as the bytes belong to the caller. The section must be
// initialized again before further use.
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    pthread_mutex_t* mutex = mutexOf(criticalSection);
    // EBUSY: someone still owns the section.
    [[maybe_unused]] const int result = pthread_mutex_destroy(mutex);
    assert(result == 0);
}
