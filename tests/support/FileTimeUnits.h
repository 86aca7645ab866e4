// FILETIME as one 64-bit count of 100-ns units since 1601, and back.
#pragma once

#include "winapi/kernel32.h"

#include <cstdint>

namespace testsupport {

inline uint64_t unitsOf(const FILETIME& fileTime)
{
    return (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
}

inline FILETIME fileTimeOf(uint64_t units)
{
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

}
