// Allocation hooks over glibc's allocator that count the usable size of the
// live blocks and the most of it live at once.
#include "HeapCounter.h"

#ifdef BENCH_COUNTS_HEAP

#include <atomic>
#include <cstddef>
#include <malloc.h>

namespace {

std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void counted(void* block)
{
    if (!block)
        return;
    const auto size = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t live = liveBytes.fetch_add(size) + size;
    int64_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void uncounted(void* block)
{
    if (block)
        liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
}

}

namespace benchsupport {

int64_t restartHeapPeak()
{
    const int64_t live = liveBytes.load();
    peakBytes.store(live);
    return live;
}

int64_t heapPeak()
{
    return peakBytes.load();
}

}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    counted(block);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    counted(block);
    return block;
}

void* realloc(void* block, size_t size)
{
    uncounted(block);
    void* moved = __libc_realloc(block, size);
    counted(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    counted(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result ? 0 : 12;
}

void free(void* block)
{
    uncounted(block);
    __libc_free(block);
}
}

#endif
