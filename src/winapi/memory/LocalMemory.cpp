// Fixed local memory blocks. Live blocks are remembered, so freeing a block
// twice or an address that is no block fails instead of corrupting the heap.
#include "winapi/kernel32.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

struct SLiveBlocks {
    std::mutex mutex;
    std::unordered_set<void*> blocks;
};

SLiveBlocks& liveBlocks()
{
    static SLiveBlocks live;
    return live;
}

}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes)
{
    if ((flags & ~LMEM_ZEROINIT) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero-byte request still gets a block of its own.
    void* block = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        SLiveBlocks& live = liveBlocks();
        std::lock_guard lock(live.mutex);
        live.blocks.insert(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return block;
}

HLOCAL WINAPI LocalFree(HLOCAL memory)
{
    if (!memory)
        return nullptr;
    SLiveBlocks& live = liveBlocks();
    {
        std::lock_guard lock(live.mutex);
        if (live.blocks.erase(memory) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory;
        }
    }
    std::free(memory);
    return nullptr;
}
