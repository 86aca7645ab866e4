// Buffers of tens of megabytes (whole pictures, their compressed forms).
// In 4 KiB pages their first writes cost one page fault per page; these
// are aligned to 2 MiB and offered to the kernel as huge pages instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lvx {

struct SFreeLargeBuffer {
    void operator()(uint8_t* buffer) const;
};
using ULargeBuffer = std::unique_ptr<uint8_t, SFreeLargeBuffer>;

// At least the bytes, uninitialised; std::bad_alloc when there is no room.
ULargeBuffer allocateLargeBuffer(size_t bytes);

}
