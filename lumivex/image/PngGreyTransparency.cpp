/*
 * Rebuilds the transparency table of an 8-bit FreeImage bitmap from the transparent level stored
 * in a grey PNG of 1, 2 or 4 bits a pixel. markTransparentGreyLevel rules out bitmaps without
 * transparency first, then has the PNG at the path walked chunk by chunk for its bit depth and its
 * one transparent level. That level is scaled to the range 0 .. 255 and the whole table is
 * replaced: its entry clear, the rest opaque. Where the file gives no such level, the bitmap keeps
 * its table.
 */
#include "lumivex/image/PngGreyTransparency.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace lvx {

namespace {

constexpr std::array<uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t pngGreyColourType = 0;
constexpr size_t pngHeaderBytes = 13;
constexpr size_t pngChecksumBytes = 4;

struct SGreyTransparency {
    uint8_t bitDepth = 0;
    uint32_t level = 0;
};

uint32_t pngNumberAt(const uint8_t* bytes, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool readPngBytes(std::ifstream& file, uint8_t* bytes, size_t size)
{
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size)));
}

// The bit depth and transparent level of a grey PNG, from its chunks
// before the pixels; nullopt for any other file or one cut short.
std::optional<SGreyTransparency> readGreyTransparency(const std::string& path)
{
    // A file that did not open fails the first read below, so it needs no check of its own.
    std::ifstream file(path, std::ios::binary);
    std::array<uint8_t, pngSignature.size()> signature{};
    if (!readPngBytes(file, signature.data(), signature.size()) || signature != pngSignature)
        return std::nullopt;
    // Empty until IHDR has been read; any other chunk that comes before it ends the search.
    std::optional<uint8_t> bitDepth;
    for (;;) {
        // Each chunk: its data's length, its type, the data, a checksum.
        std::array<uint8_t, 8> start{};
        if (!readPngBytes(file, start.data(), start.size()))
            return std::nullopt;
        const uint32_t length = pngNumberAt(start.data(), 4);
        const uint8_t* type = start.data() + 4;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // Width, height, bit depth, colour type, ...
            std::array<uint8_t, pngHeaderBytes> header{};
            if (length != header.size() || !readPngBytes(file, header.data(), header.size())
                || header[9] != pngGreyColourType)
                return std::nullopt;
            bitDepth = header[8];
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            std::array<uint8_t, 2> level{};
            if (!bitDepth || length != level.size() || !readPngBytes(file, level.data(), level.size()))
                return std::nullopt;
            return SGreyTransparency{*bitDepth, pngNumberAt(level.data(), level.size())};
        } else if (!bitDepth || std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            return std::nullopt;
        } else if (!file.seekg(length, std::ios::cur)) {
            return std::nullopt;
        }
        // The checksum is skipped, not compared. After a seek past the file's end, the next read
        // fails and ends the loop.
        if (!file.seekg(pngChecksumBytes, std::ios::cur))
            return std::nullopt;
    }
}

}

void markTransparentGreyLevel(FIBITMAP* bitmap, const std::string& path)
{
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 8
        || FreeImage_GetTransparencyCount(bitmap) == 0)
        return;
    const std::optional<SGreyTransparency> grey = readGreyTransparency(path);
    if (!grey || (grey->bitDepth != 1 && grey->bitDepth != 2 && grey->bitDepth != 4))
        return;
    const uint32_t highestLevel = (1u << grey->bitDepth) - 1;
    std::array<BYTE, 256> table{};
    table.fill(0xFF);
    // The division is exact for these depths, as 1, 3 and 15 divide 255: level 5 of a 4-bit file
    // is entry 5 * 255 / 15 = 85. A level above the highest leaves every entry opaque.
    if (grey->level <= highestLevel)
        table[grey->level * 255 / highestLevel] = 0;
    FreeImage_SetTransparencyTable(bitmap, table.data(), static_cast<int>(table.size()));
}

}
