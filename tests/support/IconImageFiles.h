// Icon files with real images for the tests that decode and draw icons: a
// 32-bit DIB, a 1-bit (monochrome) DIB with its masks, or a PNG stream.
#pragma once

#include "support/TemporaryFolder.h"

#include "winapi/user32.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// 3 × 2 pixels, RGBA rows: red, green, transparent blue; white at alpha
// 128, (10, 20, 30), black.
inline const std::vector<uint8_t> smallPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00,
    0x00, 0x00, 0x1A, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x0C, 0xC1,
    0xE8, 0xFF, 0xFF, 0x06, 0x2E, 0x11, 0x39, 0x20, 0x8B, 0xE1, 0x3F, 0x00, 0x90, 0x9F, 0x0A, 0xB3, 0xB0,
    0xF1, 0xE2, 0xED, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

inline void putLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An icon file holding one image of the given size and depth.
inline std::vector<uint8_t> iconFileOf(int width, int height, int bitCount, const std::vector<uint8_t>& image)
{
    std::vector<uint8_t> file(6 + 16, 0);
    putLittleEndian(file, 2, 1, 2);
    putLittleEndian(file, 4, 1, 2);
    file[6] = static_cast<uint8_t>(width);
    file[7] = static_cast<uint8_t>(height);
    putLittleEndian(file, 10, 1, 2);
    putLittleEndian(file, 12, static_cast<uint32_t>(bitCount), 2);
    putLittleEndian(file, 14, static_cast<uint32_t>(image.size()), 4);
    putLittleEndian(file, 18, static_cast<uint32_t>(file.size()), 4);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

inline std::vector<uint8_t> dibHeader(int width, int height, int bitCount, size_t paletteSize)
{
    std::vector<uint8_t> bytes(40 + paletteSize, 0);
    putLittleEndian(bytes, 0, 40, 4);
    putLittleEndian(bytes, 4, static_cast<uint32_t>(width), 4);
    putLittleEndian(bytes, 8, static_cast<uint32_t>(2 * height), 4);
    putLittleEndian(bytes, 12, 1, 2);
    putLittleEndian(bytes, 14, static_cast<uint32_t>(bitCount), 2);
    return bytes;
}

// Rows of one bit a pixel, bottom-up, from bits given top-down (one byte a
// pixel, 0 or 1).
inline void appendBitRows(std::vector<uint8_t>& bytes, int width, int height, const std::vector<uint8_t>& bits)
{
    const size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            if (bits[static_cast<size_t>(y * width + x)])
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
}

// A 32-bit image from 0xAARRGGBB pixels given top-down; its AND mask is
// clear.
inline std::vector<uint8_t> colourDib(int width, int height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes = dibHeader(width, height, 32, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            bytes.resize(bytes.size() + 4);
            putLittleEndian(bytes, bytes.size() - 4, pixels[static_cast<size_t>(y * width + x)], 4);
        }
    }
    appendBitRows(bytes, width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), 0));
    return bytes;
}

// A 1-bit image with the palette black, white: the XOR bits, then the AND
// bits, each given top-down.
inline std::vector<uint8_t> monochromeDib(int width, int height, const std::vector<uint8_t>& xorBits,
                                          const std::vector<uint8_t>& andBits)
{
    std::vector<uint8_t> bytes = dibHeader(width, height, 1, 8);
    putLittleEndian(bytes, 44, 0x00FFFFFFu, 4);
    appendBitRows(bytes, width, height, xorBits);
    appendBitRows(bytes, width, height, andBits);
    return bytes;
}

// Writes the icon file into the folder and loads it at the size (0: the
// image's); the caller destroys the icon.
inline HICON loadIconFile(const TemporaryFolder& folder, const std::string& name, const std::vector<uint8_t>& file,
                          int width = 0, int height = 0)
{
    const std::string path = folder.file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::u16string wide(path.begin(), path.end());
    return static_cast<HICON>(LoadImageW(nullptr, wide.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE));
}

}
