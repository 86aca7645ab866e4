// Invariant checks of the fuzz targets: a failed check prints where it failed
// and aborts, so libFuzzer and the replay both report it as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void failCheck(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

}

#define FUZZ_CHECK(condition) ((condition) ? void() : fuzz::failCheck(#condition, __FILE__, __LINE__))
#define FUZZ_FAIL(message) fuzz::failCheck(message, __FILE__, __LINE__)
