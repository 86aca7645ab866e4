#include "lumivex/image/LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace lvx {

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

}

void SFreeLargeBuffer::operator()(uint8_t* buffer) const
{
    std::free(buffer);
}

ULargeBuffer allocateLargeBuffer(size_t bytes)
{
    if (bytes > std::numeric_limits<size_t>::max() - hugePageBytes)
        throw std::bad_alloc();
    const size_t rounded = std::max(hugePageBytes, (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes);
    ULargeBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(hugePageBytes, rounded)));
    if (!buffer)
        throw std::bad_alloc();
    // Advice only: without huge pages the buffer works as any other.
    ::madvise(buffer.get(), rounded, MADV_HUGEPAGE);
    return buffer;
}

}
