// Bit and byte helpers of the pixel loops. Format numbers are unchecked, so
// shifts by a negative count or by 32 or more give 0 instead of undefined
// results, and channels of 32 bits or more get a full mask.
#pragma once

#include "byteorder/ByteOrder.h"

#include <cstddef>
#include <cstdint>

namespace korvo::gui::pixelbits {

inline uint32_t shiftLeft(uint32_t value, int32_t shift)
{
    return shift >= 0 && shift < 32 ? value << shift : 0;
}

inline uint32_t shiftRight(uint32_t value, int32_t shift)
{
    return shift >= 0 && shift < 32 ? value >> shift : 0;
}

// 2^bits - 1: 0 for no bits, every bit for 32 or more.
inline uint32_t channelMask(int32_t bits)
{
    if (bits <= 0)
        return 0;
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1;
}

// A pixel of byteCount bytes as an integer, least significant byte first.
// Pixels wider than 4 bytes give their lowest 4; 0 bytes read nothing.
inline uint32_t readPixel(const uint8_t* pixel, int32_t byteCount)
{
    if (byteCount <= 0)
        return 0;
    return static_cast<uint32_t>(byteorder::littleEndian(pixel, byteCount < 4 ? static_cast<size_t>(byteCount) : 4));
}

// Writes the value's lowest byteCount bytes, least significant first; bytes
// past the fourth become 0.
inline void writePixel(uint8_t* pixel, int32_t byteCount, uint32_t value)
{
    for (int32_t i = 0; i < byteCount; ++i)
        pixel[i] = i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : uint8_t{0};
}

}
