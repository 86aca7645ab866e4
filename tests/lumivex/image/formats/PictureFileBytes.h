// The bytes of small BMP, TGA and TIFF files written field by field, for
// the picture tools' tests of forms FreeImage does not write.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace picturetest {

inline std::string littleEndian(uint64_t value, int byteCount)
{
    std::string bytes;
    for (int byte = 0; byte < byteCount; ++byte)
        bytes += static_cast<char>(value >> (8 * byte));
    return bytes;
}

inline std::string bytesOf(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// The words as 2 or 4 bytes each.
inline std::string wordBytes(std::initializer_list<uint32_t> words, int byteCount)
{
    std::string bytes;
    for (const uint32_t word : words)
        bytes += littleEndian(word, byteCount);
    return bytes;
}

struct SBmpForm {
    // 12 (core), 40, 52, 56, 108 or 124.
    uint32_t infoSize = 40;
    int32_t width = 2;
    // Negative: rows from the top.
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // After a 40-byte info header, else in the header from byte 40 on.
    std::vector<uint32_t> masks;
    // Entries of 4 bytes (3 after a core header).
    std::string colourTable;
    // The pixel offset written as 0.
    bool offsetZero = false;

    SBmpForm& withHeader(uint32_t size)
    {
        infoSize = size;
        return *this;
    }
    SBmpForm& withSize(int32_t newWidth, int32_t newHeight)
    {
        width = newWidth;
        height = newHeight;
        return *this;
    }
    SBmpForm& withBits(uint16_t bits)
    {
        bitCount = bits;
        return *this;
    }
    SBmpForm& withCompression(uint32_t method)
    {
        compression = method;
        return *this;
    }
    // Bit fields (3), or with alpha (6).
    SBmpForm& withMasks(std::vector<uint32_t> newMasks, uint32_t method = 3)
    {
        masks = std::move(newMasks);
        compression = method;
        return *this;
    }
    SBmpForm& withColours(std::string table, uint32_t used)
    {
        colourTable = std::move(table);
        coloursUsed = used;
        return *this;
    }
    SBmpForm& withPixelOffsetZero()
    {
        offsetZero = true;
        return *this;
    }
};

// Rows given from the top, each padded to 4 bytes, in the order of a file
// of that height.
inline std::string bmpRows(const std::vector<std::string>& rowsFromTop, int32_t height)
{
    std::string pixels;
    for (size_t index = 0; index < rowsFromTop.size(); ++index) {
        const std::string& row = rowsFromTop[height < 0 ? index : rowsFromTop.size() - 1 - index];
        pixels += row + std::string((4 - row.size() % 4) % 4, '\0');
    }
    return pixels;
}

// The file with its headers, masks and colour table followed by the pixels.
inline std::string bmpFile(const SBmpForm& form, const std::string& pixels)
{
    std::string info = littleEndian(form.infoSize, 4);
    if (form.infoSize == 12) {
        info += littleEndian(static_cast<uint32_t>(form.width), 2)
            + littleEndian(static_cast<uint32_t>(form.height), 2) + littleEndian(1, 2)
            + littleEndian(form.bitCount, 2);
    } else {
        info += littleEndian(static_cast<uint32_t>(form.width), 4)
            + littleEndian(static_cast<uint32_t>(form.height), 4) + littleEndian(1, 2)
            + littleEndian(form.bitCount, 2) + littleEndian(form.compression, 4) + littleEndian(pixels.size(), 4)
            + littleEndian(2835, 4) + littleEndian(2835, 4) + littleEndian(form.coloursUsed, 4) + littleEndian(0, 4);
    }
    std::string masks;
    for (const uint32_t mask : form.masks)
        masks += littleEndian(mask, 4);
    if (form.infoSize > 40) {
        info += masks;
        masks.clear();
        info.resize(form.infoSize, '\0');
    }
    const std::string headers = info + masks + form.colourTable;
    const size_t pixelOffset = 14 + headers.size();
    return "BM" + littleEndian(pixelOffset + pixels.size(), 4) + littleEndian(0, 4)
        + littleEndian(form.offsetZero ? 0 : pixelOffset, 4) + headers + pixels;
}

struct STgaForm {
    uint8_t imageType = 2;
    uint8_t colourMapType = 0;
    uint16_t firstIndex = 0;
    uint16_t mapLength = 0;
    uint8_t entryBits = 0;
    uint16_t width = 2;
    uint16_t height = 2;
    uint8_t depth = 24;
    // Rows from the top, no alpha bits.
    uint8_t descriptor = 0x20;

    STgaForm& withType(uint8_t type, uint8_t bits)
    {
        imageType = type;
        depth = bits;
        return *this;
    }
    STgaForm& withSize(uint16_t newWidth, uint16_t newHeight)
    {
        width = newWidth;
        height = newHeight;
        return *this;
    }
    // Alpha bits in bits 0-3, rows from the right in bit 4, from the top in
    // bit 5.
    STgaForm& withDescriptor(uint8_t bits)
    {
        descriptor = bits;
        return *this;
    }
    STgaForm& withColourMap(uint16_t first, uint16_t length, uint8_t bits)
    {
        colourMapType = 1;
        firstIndex = first;
        mapLength = length;
        entryBits = bits;
        return *this;
    }
};

inline std::string tgaFile(const STgaForm& form, const std::string& colourMap, const std::string& pixels)
{
    return bytesOf({0, form.colourMapType, form.imageType}) + littleEndian(form.firstIndex, 2)
        + littleEndian(form.mapLength, 2) + bytesOf({form.entryBits}) + littleEndian(0, 4)
        + littleEndian(form.width, 2) + littleEndian(form.height, 2) + bytesOf({form.depth, form.descriptor})
        + colourMap + pixels;
}

struct STiffField {
    uint16_t tag = 0;
    // 2 ASCII (a byte a value), 3 SHORT or 4 LONG.
    uint16_t type = 4;
    std::vector<uint32_t> values;
};

// A classic TIFF: the header, the data from byte 8 on, then the
// directories, each (fields in rising tag order) followed by the values
// that do not fit in their field and linked to the next one.
inline std::string tiffFileOfDirectories(const std::vector<std::vector<STiffField>>& directories,
                                         const std::string& data, bool bigEndian = false)
{
    const auto number = [bigEndian](uint64_t value, int byteCount) {
        std::string bytes = littleEndian(value, byteCount);
        return bigEndian ? std::string(bytes.rbegin(), bytes.rend()) : bytes;
    };
    std::string file = (bigEndian ? "MM" : "II") + number(42, 2) + number(8 + data.size(), 4) + data;
    for (size_t index = 0; index < directories.size(); ++index) {
        const std::vector<STiffField>& fields = directories[index];
        const size_t outside = file.size() + 2 + 12 * fields.size() + 4;
        std::string entries;
        std::string values;
        for (const STiffField& field : fields) {
            const int valueBytes = field.type == 2 ? 1 : field.type == 3 ? 2 : 4;
            std::string packed;
            for (const uint32_t value : field.values)
                packed += number(value, valueBytes);
            entries += number(field.tag, 2) + number(field.type, 2) + number(field.values.size(), 4);
            if (packed.size() <= 4) {
                entries += packed + std::string(4 - packed.size(), '\0');
            } else {
                entries += number(outside + values.size(), 4);
                values += packed;
            }
        }
        const size_t next = index + 1 < directories.size() ? outside + values.size() : 0;
        file += number(fields.size(), 2) + entries + number(next, 4) + values;
    }
    return file;
}

// A classic TIFF of one directory.
inline std::string tiffFile(const std::vector<STiffField>& fields, const std::string& data, bool bigEndian = false)
{
    return tiffFileOfDirectories({fields}, data, bigEndian);
}

}
