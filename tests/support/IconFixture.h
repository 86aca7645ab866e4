// Icon files for tests: a directory and one payload per image. The payload
// bytes only mark which image was chosen; nothing decodes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Builds an icon file in memory: a 6-byte header, one 16-byte entry per image, then the payloads.
// Both loops must walk the images in the same order, because each entry's offset is worked out
// before its payload is written.
struct IconFixtureImage {
    int size;
    int bitCount;
    uint8_t marker;
};

inline std::vector<uint8_t> makeIconFile(const std::vector<IconFixtureImage>& images)
{
    std::vector<uint8_t> file = {0, 0, 1, 0, static_cast<uint8_t>(images.size()), 0};
    const size_t payload = 8;
    // The first payload follows the whole directory: five images give 6 + 80 = 86, and the next
    // payloads start at 94, 102 and so on.
    size_t offset = 6 + 16 * images.size();
    for (const auto& image : images) {
        // The side field is one byte, so the format writes 256 as 0.
        const auto side = static_cast<uint8_t>(image.size == 256 ? 0 : image.size);
        const uint8_t entry[16] = {side,
                                   side,
                                   0,
                                   0,
                                   1,
                                   0,
                                   static_cast<uint8_t>(image.bitCount),
                                   0,
                                   payload,
                                   0,
                                   0,
                                   0,
                                   static_cast<uint8_t>(offset),
                                   static_cast<uint8_t>(offset >> 8),
                                   0,
                                   0};
        file.insert(file.end(), entry, entry + 16);
        offset += payload;
    }
    for (const auto& image : images)
        file.insert(file.end(), payload, image.marker);
    return file;
}

// 16 and 32 pixels in two depths, 48 pixels.
inline std::vector<uint8_t> standardIconFile()
{
    return makeIconFile({{16, 8, 0x16}, {16, 32, 0x17}, {32, 32, 0x32}, {32, 4, 0x31}, {48, 32, 0x48}});
}

}
