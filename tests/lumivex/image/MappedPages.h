// How much of an address range is mapped in the process, page by page.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace picturetest {

inline size_t systemPageBytes()
{
    return static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The pages of the range that are mapped in the process.
inline size_t mappedPageCount(const uint8_t* start, size_t bytes)
{
    size_t mapped = 0;
    for (size_t at = 0; at < bytes; at += systemPageBytes()) {
        unsigned char resident = 0;
        // ENOMEM: the page is not mapped.
        if (::mincore(const_cast<uint8_t*>(start + at), systemPageBytes(), &resident) == 0 || errno != ENOMEM)
            ++mapped;
    }
    return mapped;
}

}
