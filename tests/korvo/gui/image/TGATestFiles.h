// TGA files written byte by byte for the tests: a header record with the
// fields the loader reads, turned into the 18 header bytes, followed by the
// ID, the colour map and the pixel data given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tgatest {

using Bytes = std::vector<uint8_t>;

struct STGAFile {
    uint8_t imageType = 2;
    uint8_t colorMapType = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 32;
    uint8_t descriptor = 0x08;
    Bytes id;
    Bytes pixelData;

    Bytes bytes() const
    {
        Bytes file{static_cast<uint8_t>(id.size()), colorMapType, imageType, 0, 0};
        appendLittleEndian(file, colorMapLength);
        file.push_back(colorMapEntryBits);
        appendLittleEndian(file, 0);
        appendLittleEndian(file, 0);
        appendLittleEndian(file, width);
        appendLittleEndian(file, height);
        file.push_back(depth);
        file.push_back(descriptor);
        file.insert(file.end(), id.begin(), id.end());
        if (colorMapType != 0)
            file.insert(file.end(), size_t{colorMapLength} * ((colorMapEntryBits + 7) / 8), uint8_t{0xEE});
        file.insert(file.end(), pixelData.begin(), pixelData.end());
        return file;
    }

    static void appendLittleEndian(Bytes& bytes, uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
};

}
