// PNG files written byte by byte for the picture tools' tests, in forms
// FreeImage does not write: grey of 1 to 16 bits, with or without a
// transparent grey level (tRNS), and grey with alpha of 8 or 16 bits. No
// interlace, filter "none" on every row; zlib compresses the rows and sums
// the chunks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace picturetest {

constexpr uint8_t pngGrey = 0;
constexpr uint8_t pngGreyAlpha = 4;

inline void appendPngNumber(std::string& bytes, uint32_t value, int32_t size)
{
    for (int32_t shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

inline void appendPngChunk(std::string& file, const std::string& type, const std::string& data)
{
    appendPngNumber(file, static_cast<uint32_t>(data.size()), 4);
    const std::string body = type + data;
    file += body;
    appendPngNumber(
        file,
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))),
        4);
}

// A PNG of rows already filtered, each starting with its filter byte.
inline std::string pngOfRows(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                             const std::string& rows, const std::string& chunksBeforeData)
{
    uLongf compressedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 6)
        != Z_OK)
        throw std::runtime_error("compress2 failed");
    compressed.resize(compressedSize);

    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendPngNumber(header, width, 4);
    appendPngNumber(header, height, 4);
    header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    appendPngChunk(file, "IHDR", header);
    file += chunksBeforeData;
    appendPngChunk(file, "IDAT", compressed);
    appendPngChunk(file, "IEND", "");
    return file;
}

// A grey picture of the bit depth (1, 2, 4, 8 or 16), each pixel the level
// of `level` (below 2 to the depth); with `transparent`, the level that is
// transparent.
inline std::string greyPng(uint32_t width, uint32_t height, uint8_t bitDepth,
                           const std::function<uint32_t(uint32_t x, uint32_t y)>& level,
                           std::optional<uint16_t> transparent)
{
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        uint32_t bits = 0;
        int32_t bitCount = 0;
        for (uint32_t x = 0; x < width; ++x) {
            bits = (bits << bitDepth) | level(x, y);
            bitCount += bitDepth;
            while (bitCount >= 8) {
                bitCount -= 8;
                rows.push_back(static_cast<char>(bits >> bitCount));
            }
        }
        if (bitCount > 0)
            rows.push_back(static_cast<char>(bits << (8 - bitCount)));
    }
    std::string chunks;
    if (transparent) {
        std::string transparentLevel;
        appendPngNumber(transparentLevel, *transparent, 2);
        appendPngChunk(chunks, "tRNS", transparentLevel);
    }
    return pngOfRows(width, height, bitDepth, pngGrey, rows, chunks);
}

// A grey picture with alpha of 8 or 16 bits a sample, each pixel the level
// and the alpha `sample` gives for samples 0 and 1.
inline std::string greyAlphaPng(uint32_t width, uint32_t height, uint8_t bitDepth,
                                const std::function<uint32_t(uint32_t x, uint32_t y, uint32_t sample)>& sample)
{
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t index = 0; index < 2; ++index)
                appendPngNumber(rows, sample(x, y, index), bitDepth / 8);
        }
    }
    return pngOfRows(width, height, bitDepth, pngGreyAlpha, rows, "");
}

}
