#include "MNGChunkCheck.h"

#include "byteorder/ByteOrder.h"

#include "korvo/gui/image/PictureLimits.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace korvo::gui::format::mng {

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

}

bool picturesFitTheLimit(const uint8_t* bytes, int32_t size)
{
    // The widest side of the images and the largest magnification so far;
    // a magnification may come before or after the images it enlarges.
    uint32_t widestSide = 0;
    uint32_t largestFactor = 1;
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
        } else if (isType(type, "MAGN")) {
            // Factors of 16 bits from byte 5 on: X, Y, left, right, top, bottom.
            for (uint32_t at = 5; at + 2 <= length; at += 2)
                largestFactor = std::max<uint32_t>(largestFactor, byteorder::bigEndian16(data + at));
        }
        // At most 16000 x 65535: no overflow.
        if (!fits(widestSide * largestFactor))
            return false;
        offset += chunkFrame + length;
    }
    return true;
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
