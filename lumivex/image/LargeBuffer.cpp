#include "lumivex/image/LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <sys/mman.h>

namespace lvx {

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

// The sizes of the buffers in use and the one buffer kept for reuse; never
// destroyed, so that pictures freed at exit find them.
struct SLargeBuffers {
    std::mutex mutex;
    std::multiset<size_t> inUse;
    uint8_t* kept = nullptr;
    size_t keptBytes = 0;
    // Buffers asked for and freed, and their count at the last check for
    // an unused kept buffer.
    uint64_t uses = 0;
    uint64_t usesAtLastCheck = 0;
};

SLargeBuffers& largeBuffers()
{
    static SLargeBuffers& buffers = *new SLargeBuffers;
    return buffers;
}

// The kept buffer, no longer kept; null when none is.
uint8_t* takeKept(SLargeBuffers& buffers)
{
    buffers.keptBytes = 0;
    return std::exchange(buffers.kept, nullptr);
}

// The largest size the kept buffer may have: that of the largest buffer
// in use, unbounded while none is.
size_t keptLimit(const SLargeBuffers& buffers)
{
    return buffers.inUse.empty() ? std::numeric_limits<size_t>::max() : *buffers.inUse.rbegin();
}

// The kept buffer, taken out when it is larger than the limit; null
// otherwise.
uint8_t* takeKeptAboveLimit(SLargeBuffers& buffers)
{
    return buffers.keptBytes > keptLimit(buffers) ? takeKept(buffers) : nullptr;
}

// The kept buffer, in use for the bytes, when it holds them and is at most
// twice as large; null when a new one is needed, then counted in use.
ULargeBuffer takeKeptBufferFor(size_t bytes)
{
    SLargeBuffers& buffers = largeBuffers();
    ULargeBuffer reused;
    uint8_t* unused = nullptr;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        ++buffers.uses;
        if (buffers.kept && buffers.keptBytes >= bytes && buffers.keptBytes / 2 <= bytes) {
            buffers.inUse.insert(buffers.keptBytes);
            const size_t keptBytes = buffers.keptBytes;
            reused = ULargeBuffer(takeKept(buffers), SFreeLargeBuffer{keptBytes});
        } else {
            buffers.inUse.insert(bytes);
            unused = takeKeptAboveLimit(buffers);
        }
    }
    std::free(unused);
    return reused;
}

void forgetBufferInUse(SLargeBuffers& buffers, size_t bytes)
{
    const auto found = buffers.inUse.find(bytes);
    if (found != buffers.inUse.end())
        buffers.inUse.erase(found);
}

}

void SFreeLargeBuffer::operator()(uint8_t* buffer) const
{
    if (!buffer)
        return;
    SLargeBuffers& buffers = largeBuffers();
    uint8_t* unusedKept = nullptr;
    uint8_t* unused = buffer;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        ++buffers.uses;
        forgetBufferInUse(buffers, bytes);
        unusedKept = takeKeptAboveLimit(buffers);
        // The larger of this and the kept buffer stays; this one, whose
        // memory is the likelier in the caches, when they are alike.
        if (bytes <= keptLimit(buffers) && bytes >= buffers.keptBytes) {
            unused = takeKept(buffers);
            buffers.kept = buffer;
            buffers.keptBytes = bytes;
        }
    }
    std::free(unusedKept);
    std::free(unused);
}

ULargeBuffer allocateLargeBuffer(size_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max() - hugePageBytes)
        throw std::bad_alloc();
    const size_t rounded = std::max(hugePageBytes, (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes);
    if (ULargeBuffer reused = takeKeptBufferFor(rounded))
        return reused;
    ULargeBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(hugePageBytes, rounded)),
                        SFreeLargeBuffer{rounded});
    if (!buffer) {
        SLargeBuffers& buffers = largeBuffers();
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        forgetBufferInUse(buffers, rounded);
        throw std::bad_alloc();
    }
    // Advice only: without huge pages the buffer works as any other.
    ::madvise(buffer.get(), rounded, MADV_HUGEPAGE);
    return buffer;
}

size_t keptLargeBufferBytes()
{
    SLargeBuffers& buffers = largeBuffers();
    const std::lock_guard<std::mutex> lock(buffers.mutex);
    return buffers.keptBytes;
}

void releaseUnusedLargeBuffer()
{
    SLargeBuffers& buffers = largeBuffers();
    uint8_t* unused = nullptr;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        if (buffers.uses == buffers.usesAtLastCheck)
            unused = takeKept(buffers);
        buffers.usesAtLastCheck = buffers.uses;
    }
    std::free(unused);
}

}
