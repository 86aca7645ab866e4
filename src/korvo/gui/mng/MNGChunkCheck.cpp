#include "MNGChunkCheck.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "korvo/gui/image/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <zlib.h>

namespace korvo::gui::format::mng {

using codingratios::codingCanHold;
using codingratios::ECoding;

namespace {

constexpr int32_t signatureSize = 8;
// Length and type before the data, the checksum after it.
constexpr int64_t chunkFrame = 12;

bool fits(uint32_t side)
{
    return side <= static_cast<uint32_t>(maxPictureSide);
}

bool isType(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The samples of a PNG pixel of the colour type; 1 for a type libmng refuses.
uint64_t pngSamples(uint8_t colourType)
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// The data of one PNG or JNG image, from its header to its IEND: whether it
// can fill the image at the best ratio of its coding (CodingRatios.h):
// deflate (IDAT) for the bytes of its samples, JPEG (JDAT) for its 8 x 8
// blocks of luma.
class CImageData {
public:
    void startPng(const uint8_t* header)
    {
        const uint64_t width = byteorder::bigEndian32(header);
        const uint64_t height = byteorder::bigEndian32(header + 4);
        const uint64_t rowBits = width * pngSamples(header[9]) * header[8];
        start(ECoding::skinPngDeflate, (rowBits + 7) / 8 * height);
    }

    void startJng(const uint8_t* header)
    {
        const uint64_t width = byteorder::bigEndian32(header);
        const uint64_t height = byteorder::bigEndian32(header + 4);
        start(ECoding::skinJngJpeg, (width + 7) / 8 * ((height + 7) / 8));
    }

    void add(const uint8_t* type, uint32_t length)
    {
        if ((m_coding == ECoding::skinPngDeflate && isType(type, "IDAT"))
            || (m_coding == ECoding::skinJngJpeg && isType(type, "JDAT")))
            m_stored += length;
    }

    // Ends the image; false when its data cannot fill it.
    bool end()
    {
        const bool fills = !m_coding || codingCanHold(*m_coding, m_stored, m_least);
        m_coding.reset();
        return fills;
    }

private:
    void start(ECoding coding, uint64_t least)
    {
        m_coding = coding;
        m_least = least;
        m_stored = 0;
    }

    std::optional<ECoding> m_coding;
    uint64_t m_least = 0;
    uint64_t m_stored = 0;
};

}

bool picturesFitTheLimit(const uint8_t* bytes, int32_t size)
{
    // The widest side of the images and the largest magnification so far;
    // a magnification may come before or after the images it enlarges.
    uint32_t widestSide = 0;
    uint32_t largestFactor = 1;
    CImageData image;
    for (int64_t offset = signatureSize; offset + chunkFrame <= size;) {
        const uint32_t length = byteorder::bigEndian32(bytes + offset);
        if (length > size - offset - chunkFrame)
            break;
        const uint8_t* type = bytes + offset + 4;
        const uint8_t* data = type + 4;
        // Where an image's width and height stand in the chunk, if it has them.
        int32_t sidesAt = -1;
        if ((isType(type, "IHDR") || isType(type, "JHDR") || isType(type, "BASI")) && length >= 8)
            sidesAt = 0;
        else if (isType(type, "DHDR") && length >= 12)
            sidesAt = 4;
        if (sidesAt >= 0) {
            const uint32_t width = byteorder::bigEndian32(data + sidesAt);
            const uint32_t height = byteorder::bigEndian32(data + sidesAt + 4);
            if (!fits(width) || !fits(height))
                return false;
            widestSide = std::max({widestSide, width, height});
            if (isType(type, "IHDR") && length >= 13)
                image.startPng(data);
            else if (isType(type, "JHDR"))
                image.startJng(data);
        } else if (isType(type, "MAGN")) {
            // Factors of 16 bits from byte 5 on: X, Y, left, right, top, bottom.
            for (uint32_t at = 5; at + 2 <= length; at += 2)
                largestFactor = std::max<uint32_t>(largestFactor, byteorder::bigEndian16(data + at));
        }
        image.add(type, length);
        if (isType(type, "IEND") && !image.end())
            return false;
        // At most 16000 x 65535: no overflow.
        if (!fits(widestSide * largestFactor))
            return false;
        offset += chunkFrame + length;
    }
    return image.end();
}

bool checksumsHold(const uint8_t* bytes, int32_t size)
{
    if (size < signatureSize)
        return false;
    int64_t offset = signatureSize;
    while (offset + chunkFrame <= size) {
        const uint32_t length = byteorder::bigEndian32(bytes + offset);
        if (length > size - offset - chunkFrame)
            return false;
        // The checksum covers the type and the data.
        const uint8_t* typeAndData = bytes + offset + 4;
        const uLong checksum = crc32(crc32(0, nullptr, 0), typeAndData, static_cast<uInt>(length) + 4);
        if (checksum != byteorder::bigEndian32(typeAndData + 4 + length))
            return false;
        offset += chunkFrame + length;
    }
    return offset == size;
}

}
