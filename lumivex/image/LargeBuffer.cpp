#include "lumivex/image/LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <sys/mman.h>
#include <utility>

namespace lvx {

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

// A buffer's own mapping; null start when there is none.
struct SBufferMapping {
    uint8_t* start = nullptr;
    size_t bytes = 0;
};

// A new mapping of the bytes (a multiple of the huge page size) that
// starts on a huge page boundary; null start when there is no room.
SBufferMapping mapBuffer(size_t bytes)
{
    // A huge page more than asked, its ends cut off at the boundaries.
    const size_t mappedBytes = bytes + hugePageBytes;
    void* const mapped = ::mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    auto* const first = static_cast<uint8_t*>(mapped);
    const size_t before = (hugePageBytes - reinterpret_cast<uintptr_t>(first) % hugePageBytes) % hugePageBytes;
    if (before > 0)
        ::munmap(first, before);
    ::munmap(first + before + bytes, hugePageBytes - before);
    return {first + before, bytes};
}

// Gives the mapping's memory back to the system; none, or an empty one,
// does nothing.
void unmapBuffer(SBufferMapping mapping)
{
    if (mapping.start && mapping.bytes > 0)
        ::munmap(mapping.start, mapping.bytes);
}

// The sizes of the buffers in use and the one buffer kept for reuse; never
// destroyed, so that pictures freed at exit find them.
struct SLargeBuffers {
    std::mutex mutex;
    std::multiset<size_t> inUse;
    SBufferMapping kept;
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

// The kept buffer, no longer kept; none when none is.
SBufferMapping takeKept(SLargeBuffers& buffers)
{
    return std::exchange(buffers.kept, SBufferMapping{});
}

// The largest size the kept buffer may have: that of the largest buffer
// in use, unbounded while none is.
size_t keptLimit(const SLargeBuffers& buffers)
{
    return buffers.inUse.empty() ? std::numeric_limits<size_t>::max() : *buffers.inUse.rbegin();
}

// The kept buffer, taken out when it is larger than the limit; none
// otherwise.
SBufferMapping takeKeptAboveLimit(SLargeBuffers& buffers)
{
    return buffers.kept.bytes > keptLimit(buffers) ? takeKept(buffers) : SBufferMapping{};
}

// The kept buffer, in use for the bytes (a multiple of the huge page size),
// when it holds them and is at most twice as large; its pages past them are
// given back. Null when a new one is needed, then counted in use.
ULargeBuffer takeKeptBufferFor(size_t bytes)
{
    SLargeBuffers& buffers = largeBuffers();
    ULargeBuffer reused;
    SBufferMapping unused;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        ++buffers.uses;
        if (buffers.kept.start && buffers.kept.bytes >= bytes && buffers.kept.bytes / 2 <= bytes) {
            buffers.inUse.insert(bytes);
            const SBufferMapping kept = takeKept(buffers);
            reused = ULargeBuffer(kept.start, SFreeLargeBuffer{bytes});
            unused = {kept.start + bytes, kept.bytes - bytes};
        } else {
            buffers.inUse.insert(bytes);
            unused = takeKeptAboveLimit(buffers);
        }
    }
    unmapBuffer(unused);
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
    SBufferMapping unusedKept;
    SBufferMapping unused{buffer, bytes};
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        ++buffers.uses;
        forgetBufferInUse(buffers, bytes);
        unusedKept = takeKeptAboveLimit(buffers);
        // The larger of this and the kept buffer stays; this one, whose
        // memory is the likelier in the caches, when they are alike.
        if (bytes <= keptLimit(buffers) && bytes >= buffers.kept.bytes)
            unused = std::exchange(buffers.kept, unused);
    }
    unmapBuffer(unusedKept);
    unmapBuffer(unused);
}

ULargeBuffer allocateLargeBuffer(size_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max() - 2 * hugePageBytes)
        throw std::bad_alloc();
    const size_t rounded = std::max(hugePageBytes, (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes);
    if (ULargeBuffer reused = takeKeptBufferFor(rounded))
        return reused;
    const SBufferMapping mapping = mapBuffer(rounded);
    if (!mapping.start) {
        SLargeBuffers& buffers = largeBuffers();
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        forgetBufferInUse(buffers, rounded);
        throw std::bad_alloc();
    }
    // Advice only: without huge pages the buffer works as any other.
    ::madvise(mapping.start, mapping.bytes, MADV_HUGEPAGE);
    return ULargeBuffer(mapping.start, SFreeLargeBuffer{mapping.bytes});
}

size_t keptLargeBufferBytes()
{
    SLargeBuffers& buffers = largeBuffers();
    const std::lock_guard<std::mutex> lock(buffers.mutex);
    return buffers.kept.bytes;
}

void releaseUnusedLargeBuffer()
{
    SLargeBuffers& buffers = largeBuffers();
    SBufferMapping unused;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        if (buffers.uses == buffers.usesAtLastCheck)
            unused = takeKept(buffers);
        buffers.usesAtLastCheck = buffers.uses;
    }
    unmapBuffer(unused);
}

void releaseKeptLargeBuffer()
{
    SLargeBuffers& buffers = largeBuffers();
    SBufferMapping unused;
    {
        const std::lock_guard<std::mutex> lock(buffers.mutex);
        unused = takeKept(buffers);
    }
    unmapBuffer(unused);
}

}
