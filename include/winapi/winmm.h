// winmm: the millisecond clock.
#pragma once

#include "winapi/base.h"

// Milliseconds of CLOCK_MONOTONIC; wraps to 0 after 2^32 - 1, so compare
// two readings by their unsigned difference.
DWORD WINAPI timeGetTime();
