// Gives the memory of a bitmap's rows that were converted back to the
// system while the others are, so that the bitmap and the picture made of
// it are not held whole at once (a bitmap of 16-bit samples is twice the
// picture). Rows are read from the highest address down; whole pages that
// hold only rows read are dropped, a few megabytes at a time. The bitmap's
// pixels are then gone (they would read as zero): it is only freed
// afterwards.
//
// Only the pixels of a block that glibc serves by a mapping of its own are
// dropped: those of blocks larger than its largest mmap threshold (32 MiB
// on 64 bits), which it unmaps when they are freed. A smaller block may
// come from the heap, whose freed memory the next bitmap of about its size
// reuses: dropped, its pages would all fault in again for that bitmap.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"

#include <cstdint>

namespace lvx {

class CReadRowsRelease {
public:
    explicit CReadRowsRelease(FIBITMAP* bitmap);

    // Every row from `lowestRead` up has been read.
    void readFrom(const BYTE* lowestRead);

private:
    uintptr_t m_start;
    uintptr_t m_pageBytes;
    // The end of the pages not yet dropped; 0 when none are dropped.
    uintptr_t m_kept = 0;
};

}
