#include "lumivex/image/LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace lvx {

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

// The buffer freed last, kept for reuse; never destroyed, so that pictures
// freed at exit find it.
struct SKeptBuffer {
    std::mutex mutex;
    uint8_t* buffer = nullptr;
    size_t bytes = 0;
};

SKeptBuffer& keptBuffer()
{
    static SKeptBuffer& kept = *new SKeptBuffer;
    return kept;
}

// The kept buffer when it holds the bytes and is at most twice as large.
ULargeBuffer takeKeptBuffer(size_t bytes)
{
    SKeptBuffer& kept = keptBuffer();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.buffer || kept.bytes < bytes || kept.bytes / 2 > bytes)
        return nullptr;
    ULargeBuffer buffer(kept.buffer, SFreeLargeBuffer{kept.bytes});
    kept.buffer = nullptr;
    kept.bytes = 0;
    return buffer;
}

}

void SFreeLargeBuffer::operator()(uint8_t* buffer) const
{
    if (!buffer)
        return;
    SKeptBuffer& kept = keptBuffer();
    uint8_t* older = buffer;
    {
        const std::lock_guard<std::mutex> lock(kept.mutex);
        std::swap(older, kept.buffer);
        kept.bytes = bytes;
    }
    std::free(older);
}

ULargeBuffer allocateLargeBuffer(size_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max() - hugePageBytes)
        throw std::bad_alloc();
    const size_t rounded = std::max(hugePageBytes, (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes);
    if (ULargeBuffer reused = takeKeptBuffer(rounded))
        return reused;
    ULargeBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(hugePageBytes, rounded)),
                        SFreeLargeBuffer{rounded});
    if (!buffer)
        throw std::bad_alloc();
    // Advice only: without huge pages the buffer works as any other.
    ::madvise(buffer.get(), rounded, MADV_HUGEPAGE);
    return buffer;
}

}
