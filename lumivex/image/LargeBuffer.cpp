#include "lumivex/image/LargeBuffer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace lvx {

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

// The two buffers freed last, newest first, kept for reuse (a picture
// and what goes with it: its history's copy, the next edit's result);
// never destroyed, so that pictures freed at exit find them.
struct SKeptBuffers {
    std::mutex mutex;
    std::array<uint8_t*, 2> buffers{};
    std::array<size_t, 2> sizes{};
};

SKeptBuffers& keptBuffers()
{
    static SKeptBuffers& kept = *new SKeptBuffers;
    return kept;
}

// A kept buffer that holds the bytes and is at most twice as large.
ULargeBuffer takeKeptBuffer(size_t bytes)
{
    SKeptBuffers& kept = keptBuffers();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    for (size_t slot = 0; slot < kept.buffers.size(); ++slot) {
        if (kept.buffers[slot] && kept.sizes[slot] >= bytes && kept.sizes[slot] / 2 <= bytes) {
            ULargeBuffer buffer(kept.buffers[slot], SFreeLargeBuffer{kept.sizes[slot]});
            kept.buffers[slot] = nullptr;
            kept.sizes[slot] = 0;
            return buffer;
        }
    }
    return nullptr;
}

}

void SFreeLargeBuffer::operator()(uint8_t* buffer) const
{
    if (!buffer)
        return;
    SKeptBuffers& kept = keptBuffers();
    uint8_t* oldest = nullptr;
    {
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.buffers[0]) {
            oldest = kept.buffers[1];
            kept.buffers[1] = kept.buffers[0];
            kept.sizes[1] = kept.sizes[0];
        }
        kept.buffers[0] = buffer;
        kept.sizes[0] = bytes;
    }
    std::free(oldest);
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

size_t keptLargeBufferBytes()
{
    SKeptBuffers& kept = keptBuffers();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    return kept.sizes[0] + kept.sizes[1];
}

}
