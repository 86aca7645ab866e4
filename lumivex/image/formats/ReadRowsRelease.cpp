#include "lumivex/image/formats/ReadRowsRelease.h"

#include <sys/mman.h>
#include <unistd.h>

namespace lvx {

namespace {

// glibc's DEFAULT_MMAP_THRESHOLD_MAX: its mmap threshold, which rises to
// the size of each mapped block freed, never rises above it, so that
// larger blocks are mapped whenever the heap's free top cannot hold them.
constexpr uintptr_t largestMmapThreshold = (uintptr_t{4} << 20) * sizeof(long);
constexpr uintptr_t releasedAtOnce = uintptr_t{4} << 20;

}

CReadRowsRelease::CReadRowsRelease(FIBITMAP* bitmap)
    : m_start(reinterpret_cast<uintptr_t>(FreeImage_GetBits(bitmap)))
    , m_pageBytes(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)))
{
    const uintptr_t bytes = uintptr_t{FreeImage_GetPitch(bitmap)} * FreeImage_GetHeight(bitmap);
    if (bytes > largestMmapThreshold && m_pageBytes > 0)
        m_kept = (m_start + bytes) / m_pageBytes * m_pageBytes;
}

void CReadRowsRelease::readFrom(const BYTE* lowestRead)
{
    const uintptr_t from = (reinterpret_cast<uintptr_t>(lowestRead) + m_pageBytes - 1) / m_pageBytes * m_pageBytes;
    if (m_kept == 0 || from < m_start || from + releasedAtOnce > m_kept)
        return;
    ::madvise(reinterpret_cast<void*>(from), m_kept - from, MADV_DONTNEED);
    m_kept = from;
}

}
