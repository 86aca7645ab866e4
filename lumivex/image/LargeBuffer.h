// Buffers of tens of megabytes (whole pictures, their compressed forms).
// In 4 KiB pages their first writes cost one page fault per page; these
// are aligned to 2 MiB and offered to the kernel as huge pages instead.
// The two freed last are kept for the next ones of about their size, whose
// pages are then already there: the next picture and its history's copy,
// the result of an edit or a saved file's bytes reuse the memory of the
// ones before.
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

// The bytes of the buffers kept for reuse; 0 when none is. Any thread.
size_t keptLargeBufferBytes();

}
