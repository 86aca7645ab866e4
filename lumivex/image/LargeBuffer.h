// Buffers of tens of megabytes (whole pictures, their compressed forms).
// In 4 KiB pages their first writes cost one page fault per page; these
// are aligned to 2 MiB and offered to the kernel as huge pages instead.
// Each is a mapping of its own, so that a buffer given back returns its
// memory to the system at once (the C library's heap keeps what is freed
// into it, and after one large block is freed it serves the next ones of
// that size from the heap).
// One freed buffer is kept for the next one of about its size, whose pages
// are then already there: the next picture, its history's copy or a saved
// file's bytes reuse the memory of one before. Of a freed buffer and the
// kept one the larger stays (the freed one when they are alike), never
// larger than the largest buffer in use while one is; it is given back once
// no buffer was asked for or freed for a while (releaseUnusedLargeBuffer,
// called from a timer: LargeBufferRelease.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lvx {

struct SFreeLargeBuffer {
    // The buffer's whole size, as allocated.
    size_t bytes = 0;

    void operator()(uint8_t* buffer) const;
};
using ULargeBuffer = std::unique_ptr<uint8_t, SFreeLargeBuffer>;

// At least the bytes, uninitialised; std::bad_alloc when there is no room.
// Any thread.
ULargeBuffer allocateLargeBuffer(size_t bytes);

// The size of the buffer kept for reuse; 0 when none is. Any thread.
size_t keptLargeBufferBytes();

// Gives the kept buffer back to the system when no buffer was asked for or
// freed since the call before: called every few seconds, it lets the kept
// buffer go after that long without use. Any thread.
void releaseUnusedLargeBuffer();

// Gives the kept buffer back to the system now, before work whose memory
// comes from elsewhere (the C library's heap). Any thread.
void releaseKeptLargeBuffer();

}
