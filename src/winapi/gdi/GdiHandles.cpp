/*
 * Hands out GDI handle values from one counter, under a mutex of its own.
 */
#include "winapi/gdi/GdiHandles.h"

#include "winapi/support/HandleRanges.h"

#include <mutex>

namespace winapi {

std::optional<uintptr_t> nextGdiHandle()
{
    static std::mutex mutex;
    static HandleCounter counter{gdiObjectHandles};
    std::lock_guard lock(mutex);
    return counter.next();
}

}
