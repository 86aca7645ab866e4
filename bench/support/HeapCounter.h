// The heap that a program's blocks hold, counted by the allocation hooks of
// HeapCounter.cpp, built into the benchmarks that report a peak heap. The
// hooks are left out under the sanitizers, which own malloc.
#pragma once

#include <cstdint>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define BENCH_COUNTS_HEAP 1
#endif

namespace benchsupport {

#ifdef BENCH_COUNTS_HEAP
// Starts a new peak at the bytes live now, and returns them.
int64_t restartHeapPeak();

// The most bytes live at once since the last restart.
int64_t heapPeak();
#endif

}
