// Files that declare a picture of 16000 x 16000 pixels with as many stored
// bytes as the test asks for, for the screens' bounds: the bytes the
// screens count are a hole in the file (it takes no disk), which they never
// read.
#pragma once

#include "PictureFileBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace picturetest {

constexpr uint32_t largestSide = 16000;

// Writes the bytes at the start of the file and makes it `size` bytes long.
inline void writeFileOfSize(const std::string& path, const std::string& start, uint64_t size)
{
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(start.data(), static_cast<std::streamsize>(start.size()));
    }
    std::filesystem::resize_file(path, size);
}

// A classic TIFF of one directory with one strip of `stripBytes` bytes
// after it, the first of them `stripHead` and the rest zeros: the fields as
// given, and the strip's offset and byte count.
inline void writeTiffOfOneStrip(const std::string& path, std::vector<STiffField> fields, uint32_t stripBytes,
                                const std::string& stripHead = "")
{
    fields.push_back({273, 4, {0}});
    fields.push_back({279, 4, {stripBytes}});
    std::sort(fields.begin(), fields.end(),
              [](const STiffField& left, const STiffField& right) { return left.tag < right.tag; });
    // The strip starts where the directory and its values end.
    const uint32_t stripOffset = static_cast<uint32_t>(tiffFileOfDirectories({fields}, "").size());
    for (STiffField& field : fields) {
        if (field.tag == 273)
            field.values = {stripOffset};
    }
    writeFileOfSize(path, tiffFileOfDirectories({fields}, "") + stripHead, uint64_t{stripOffset} + stripBytes);
}

// A PNG of the size, colour type and bit depth whose one IDAT chunk is
// `dataBytes` long; the rest of the chunks are whole.
inline void writePngOfImageData(const std::string& path, uint32_t width, uint32_t height, uint8_t bitDepth,
                                uint8_t colourType, uint32_t dataBytes)
{
    const auto bigEndian32 = [](uint32_t value) {
        return bytesOf({static_cast<int>(value >> 24 & 0xFF), static_cast<int>(value >> 16 & 0xFF),
                        static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)});
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string typeAndData = type + data;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
        return bigEndian32(static_cast<uint32_t>(data.size())) + typeAndData
            + bigEndian32(static_cast<uint32_t>(crc));
    };
    const std::string start = bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})
        + chunk("IHDR", bigEndian32(width) + bigEndian32(height) + bytesOf({bitDepth, colourType, 0, 0, 0}))
        + bigEndian32(dataBytes) + "IDAT";
    // The data's checksum is not looked at before the pixels are decoded.
    const uint64_t imageDataEnd = start.size() + uint64_t{dataBytes} + 4;
    writeFileOfSize(path, start, imageDataEnd);
    std::ofstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(imageDataEnd));
    const std::string end = chunk("IEND", "");
    file.write(end.data(), static_cast<std::streamsize>(end.size()));
}

}
