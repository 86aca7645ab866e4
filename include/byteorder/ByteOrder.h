// Numbers read from bytes in a stated byte order: the fields of file
// formats and streams (BMP, TGA, TIFF, PNG, JPEG and icon files, chunk
// files). Header only, for every library of the tree, the layer's too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace byteorder {

// The `count` bytes (at most 8) as an unsigned number, lowest byte first.
constexpr uint64_t littleEndian(const uint8_t* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t index = count; index > 0; --index)
        value = value << 8 | bytes[index - 1];
    return value;
}

// The `count` bytes (at most 8) as an unsigned number, highest byte first.
constexpr uint64_t bigEndian(const uint8_t* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t index = 0; index < count; ++index)
        value = value << 8 | bytes[index];
    return value;
}

constexpr uint16_t littleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(littleEndian(bytes, 2));
}

constexpr uint32_t littleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(littleEndian(bytes, 4));
}

constexpr uint64_t littleEndian64(const uint8_t* bytes)
{
    return littleEndian(bytes, 8);
}

constexpr uint16_t bigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bigEndian(bytes, 2));
}

constexpr uint32_t bigEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bigEndian(bytes, 4));
}

}
