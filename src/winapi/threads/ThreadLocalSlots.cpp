// Thread-local slots: a process table of indexes and one entry array per thread.
//
// Each index has a state that counts its allocations and frees, so it is odd
// while the index is allocated. A thread's entry remembers the state it was
// written under and counts only while that state is current: freeing an index
// forgets its value on every thread at once without touching their arrays,
// and an index handed out again reads null everywhere.
//
// A thread's array is allocated on its first non-null store and freed by a
// pthread key destructor when the thread ends.
#include "winapi/kernel32.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>

namespace {

constexpr DWORD indexCount = TLS_MINIMUM_AVAILABLE + 1024u;
constexpr DWORD firstArrayLength = 64u;

constinit std::atomic<uint64_t> indexStates[indexCount] = {};
constinit std::mutex allocationMutex;

struct SEntry {
    void* value;
    uint64_t state;
};

thread_local SEntry* threadEntries = nullptr;
thread_local DWORD threadEntryCount = 0;

pthread_key_t cleanupKey;
pthread_once_t cleanupKeyOnce = PTHREAD_ONCE_INIT;

void freeThreadEntries(void* entries)
{
    std::free(entries);
    threadEntries = nullptr;
    threadEntryCount = 0;
}

void createCleanupKey()
{
    pthread_key_create(&cleanupKey, &freeThreadEntries);
}

bool isAllocated(uint64_t state)
{
    return (state & 1u) != 0;
}

// The state of an allocated index, or 0 with ERROR_INVALID_PARAMETER.
uint64_t currentState(DWORD index)
{
    if (index < indexCount) {
        const uint64_t state = indexStates[index].load(std::memory_order_acquire);
        if (isAllocated(state))
            return state;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

bool growThreadEntries(DWORD minimumCount)
{
    const DWORD count = std::min(indexCount, std::max({minimumCount, firstArrayLength, threadEntryCount * 2u}));
    auto* entries = static_cast<SEntry*>(std::realloc(threadEntries, count * sizeof(SEntry)));
    if (!entries)
        return false;
    std::memset(entries + threadEntryCount, 0, (count - threadEntryCount) * sizeof(SEntry));
    if (entries != threadEntries) {
        pthread_once(&cleanupKeyOnce, &createCleanupKey);
        pthread_setspecific(cleanupKey, entries);
    }
    threadEntries = entries;
    threadEntryCount = count;
    return true;
}

}

DWORD WINAPI TlsAlloc()
{
    std::lock_guard lock(allocationMutex);
    for (DWORD index = 0; index < indexCount; ++index) {
        const uint64_t state = indexStates[index].load(std::memory_order_relaxed);
        if (!isAllocated(state)) {
            indexStates[index].store(state + 1, std::memory_order_release);
            return index;
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD tlsIndex)
{
    std::lock_guard lock(allocationMutex);
    const uint64_t state = currentState(tlsIndex);
    if (!state)
        return FALSE;
    indexStates[tlsIndex].store(state + 1, std::memory_order_release);
    return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD tlsIndex)
{
    const uint64_t state = currentState(tlsIndex);
    if (!state)
        return nullptr;
    SetLastError(ERROR_SUCCESS);
    if (tlsIndex >= threadEntryCount)
        return nullptr;
    const SEntry& entry = threadEntries[tlsIndex];
    return entry.state == state ? entry.value : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD tlsIndex, LPVOID tlsValue)
{
    const uint64_t state = currentState(tlsIndex);
    if (!state)
        return FALSE;
    if (tlsIndex >= threadEntryCount) {
        // A thread without an entry reads null already.
        if (!tlsValue)
            return TRUE;
        if (!growThreadEntries(tlsIndex + 1)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
    }
    threadEntries[tlsIndex] = {tlsValue, state};
    return TRUE;
}
