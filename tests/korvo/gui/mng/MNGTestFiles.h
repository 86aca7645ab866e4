// PNG and MNG files written byte by byte for the tests, with zlib for the
// compressed pixel data and the checksums: 8-bit RGBA pictures (colour type
// 6, no interlace, filter "none" on every row), and MNG files of such
// pictures as frames, each shown for its own delay.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mngtest {

using Bytes = std::vector<uint8_t>;

// A picture's pixels as bytes red, green, blue, alpha, row after row.
struct SPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes rgba;
};

// A frame of an MNG file and the milliseconds it stays.
struct SFrame {
    SPicture picture;
    uint32_t delay = 0;
};

inline void appendBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void appendChunk(Bytes& file, const std::string& type, const Bytes& data)
{
    appendBigEndian(file, static_cast<uint32_t>(data.size()));
    const size_t typeStart = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file.data() + typeStart, static_cast<uInt>(file.size() - typeStart));
    appendBigEndian(file, static_cast<uint32_t>(crc));
}

// The rows, each after its filter byte, compressed at the level.
inline Bytes compressedRows(const SPicture& picture, int level)
{
    Bytes raw;
    const size_t rowBytes = size_t{picture.width} * 4;
    for (uint32_t y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), picture.rgba.begin() + static_cast<long>(y * rowBytes),
                   picture.rgba.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes compressed(size);
    if (compress2(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    compressed.resize(size);
    return compressed;
}

inline Bytes headerChunkData(uint32_t width, uint32_t height)
{
    Bytes data;
    appendBigEndian(data, width);
    appendBigEndian(data, height);
    data.insert(data.end(), {8, 6, 0, 0, 0});
    return data;
}

// The picture's IHDR, IDAT and IEND chunks; the compressed data is cut into
// IDAT chunks of at most idatSize bytes.
inline void appendPictureChunks(Bytes& file, const SPicture& picture, size_t idatSize, int level)
{
    appendChunk(file, "IHDR", headerChunkData(picture.width, picture.height));
    const Bytes compressed = compressedRows(picture, level);
    for (size_t start = 0; start < compressed.size(); start += idatSize) {
        const size_t end = std::min(compressed.size(), start + idatSize);
        appendChunk(
            file, "IDAT",
            Bytes(compressed.begin() + static_cast<long>(start), compressed.begin() + static_cast<long>(end)));
    }
    appendChunk(file, "IEND", {});
}

inline Bytes pngFile(const SPicture& picture, size_t idatSize = SIZE_MAX, int level = 6)
{
    Bytes file{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    appendPictureChunks(file, picture, idatSize, level);
    return file;
}

// An MNG file of frames of the given size: MHDR (1000 ticks a second), then
// per frame a FRAM chunk with its delay and the picture, then MEND.
inline Bytes mngFile(uint32_t width, uint32_t height, const std::vector<SFrame>& frames)
{
    Bytes file{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    for (uint32_t value : {width, height, 1000u, 0u, 0u, 0u, 0u})
        appendBigEndian(header, value);
    appendChunk(file, "MHDR", header);
    for (const SFrame& frame : frames) {
        // Framing mode 1, no name, the delay changed from here on.
        Bytes framing{1, 0, 2, 0, 0, 0};
        appendBigEndian(framing, frame.delay);
        appendChunk(file, "FRAM", framing);
        appendPictureChunks(file, frame.picture, SIZE_MAX, 6);
    }
    appendChunk(file, "MEND", {});
    return file;
}

// One chunk as it stands in a file.
inline Bytes chunkBytes(const std::string& type, const Bytes& data)
{
    Bytes bytes;
    appendChunk(bytes, type, data);
    return bytes;
}

// The picture's IHDR, IDAT and IEND chunks.
inline Bytes pictureChunks(const SPicture& picture)
{
    Bytes bytes;
    appendPictureChunks(bytes, picture, SIZE_MAX, 6);
    return bytes;
}

// An MNG file of the size: MHDR (1000 ticks a second), the chunks given
// one after the other, then MEND.
inline Bytes mngOfChunks(uint32_t width, uint32_t height, const std::vector<Bytes>& chunks)
{
    Bytes file = mngFile(width, height, {});
    const Bytes end(file.end() - 12, file.end());
    file.resize(file.size() - end.size());
    for (const Bytes& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    file.insert(file.end(), end.begin(), end.end());
    return file;
}

// A picture of one colour.
inline SPicture plainPicture(uint32_t width, uint32_t height, Bytes rgba)
{
    SPicture picture{width, height, {}};
    for (uint32_t i = 0; i < width * height; ++i)
        picture.rgba.insert(picture.rgba.end(), rgba.begin(), rgba.end());
    return picture;
}

}
