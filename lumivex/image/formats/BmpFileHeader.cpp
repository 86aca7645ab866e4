/*
 * Parses the headers at the start of a BMP file into an SBmpHeader and refuses those whose fields
 * contradict each other. readBmpHeader fetches the bytes and parseBmpHeader interprets them: first
 * the info header by its size, then the compression with its masks, and last where the colour
 * table and the pixels lie. A parsed header does not yet mean that the pixels are there or that
 * the picture has a side above zero; fileHoldsPixels must be asked for that before decoding.
 */
#include "lumivex/image/formats/BmpFileHeader.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/FileBytes.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lvx {

namespace {

constexpr size_t fileHeaderBytes = 14;
constexpr uint32_t coreInfoBytes = 12;
constexpr uint32_t plainInfoBytes = 40;
// The first size with room for the alpha mask: 40 bytes and four masks of 4.
constexpr uint32_t alphaMaskInfoBytes = 56;
constexpr std::array<uint32_t, 5> windowsInfoSizes = {40, 52, 56, 108, 124};

constexpr uint32_t uncompressed = 0;
constexpr uint32_t runLength8 = 1;
constexpr uint32_t runLength4 = 2;
constexpr uint32_t bitFields = 3;
constexpr uint32_t alphaBitFields = 6;

// The bytes of the shortest run-length codes: end of picture.
constexpr uint64_t leastCodeBytes = 2;

// Zero, or one run of set bits inside the pixel.
bool isOneRunInside(uint32_t mask, uint16_t bitCount)
{
    // Bits above a 16-bit pixel could never be set. The test on 32 also avoids shifting a 32-bit
    // value by its full width, which is undefined.
    if (bitCount < 32 && (mask >> bitCount) != 0)
        return false;
    if (mask == 0)
        return true;
    // With the trailing zeros gone, a single run is one less than a power of two: 0x03E0 becomes
    // 0x1F, and 0x1F & 0x20 is 0. A mask with a gap, such as 5, gives 5 & 6 = 4 and is refused.
    const uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

bool areUsable(const SBmpMasks& masks, uint16_t bitCount)
{
    // Bits claimed by the masks so far; two channels may not share one. Single masks may be zero,
    // but not all three colours at once.
    uint32_t taken = 0;
    for (const uint32_t mask : {masks.red, masks.green, masks.blue, masks.alpha}) {
        if (!isOneRunInside(mask, bitCount) || (taken & mask) != 0)
            return false;
        taken |= mask;
    }
    return (masks.red | masks.green | masks.blue) != 0;
}

SBmpMasks uncompressedMasks(uint16_t bitCount)
{
    if (bitCount == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    // The fourth byte is taken as alpha here; decodeUncompressed calls
    // makeOpaqueWhenAlphaIsAllZero for pictures with an alpha mask.
    return {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
}

bool isUncompressedDepth(uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24
        || bitCount == 32;
}

// Reads the masks of bit-field pixels, after a 40-byte info header or in a
// longer one; moves `afterHeaders` past masks that follow the header.
bool readMasks(const uint8_t* info, size_t infoBytesRead, uint32_t compression, SBmpHeader& header,
               uint64_t& afterHeaders)
{
    // Masks after a 40-byte header start at the same offset at which longer headers hold theirs,
    // so the reads below serve both. Only here do they add to the headers' length: three masks end
    // at 14 + 40 + 12 = 66.
    if (header.infoSize == plainInfoBytes) {
        const size_t maskCount = compression == alphaBitFields ? 4 : 3;
        if (infoBytesRead < plainInfoBytes + 4 * maskCount)
            return false;
        afterHeaders += 4 * maskCount;
    } else if (compression == alphaBitFields && header.infoSize < alphaMaskInfoBytes) {
        // A 52-byte header ends after the blue mask, so it cannot hold the alpha mask this
        // compression calls for.
        return false;
    }
    const uint8_t* masks = info + plainInfoBytes;
    header.masks.red = byteorder::littleEndian32(masks);
    header.masks.green = byteorder::littleEndian32(masks + 4);
    header.masks.blue = byteorder::littleEndian32(masks + 8);
    if (compression == alphaBitFields || header.infoSize >= alphaMaskInfoBytes)
        header.masks.alpha = byteorder::littleEndian32(masks + 12);
    return areUsable(header.masks, header.bitCount);
}

}

uint64_t SBmpHeader::rowStride() const
{
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes.
    return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
}

bool SBmpHeader::fileHoldsPixels() const
{
    // An offset past the end would make the subtraction below wrap, and a width of zero would make
    // the stride a zero divisor.
    if (width < 1 || height < 1 || pixelOffset > fileSize)
        return false;
    const uint64_t available = fileSize - pixelOffset;
    // Code lengths cannot be told from the headers; runLengthCodesCanHoldPicture reads the codes
    // themselves.
    if (runLength)
        return available >= leastCodeBytes;
    const uint64_t lastRow = (static_cast<uint64_t>(width) * bitCount + 7) / 8;
    // The last row may lack its padding, and dividing avoids an overflowing product. Two rows of 3
    // pixels at 24 bits need 12 + 9 = 21 bytes: (21 - 9) / 12 = 1 is enough, while 20 bytes give
    // 0.
    return lastRow <= available && static_cast<uint64_t>(height) - 1 <= (available - lastRow) / rowStride();
}

std::optional<SBmpHeader> parseBmpHeader(const uint8_t* bytes, size_t count, uint64_t fileSize)
{
    // The 4 bytes beyond the file header are the info header's size, read before anything else of
    // it.
    if (count < fileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    SBmpHeader header;
    header.fileSize = fileSize;
    header.pixelOffset = byteorder::littleEndian32(bytes + 10);
    header.infoSize = byteorder::littleEndian32(bytes + fileHeaderBytes);
    const uint8_t* info = bytes + fileHeaderBytes;
    const size_t infoBytesRead = count - fileHeaderBytes;
    // Keeps every fixed offset read below within the bytes, except masks after a 40-byte header,
    // which readMasks checks itself.
    if (infoBytesRead < header.infoSize)
        return std::nullopt;
    uint32_t compression = uncompressed;
    uint32_t coloursUsed = 0;
    if (header.infoSize == coreInfoBytes) {
        header.width = byteorder::littleEndian16(info + 4);
        header.height = byteorder::littleEndian16(info + 6);
        header.bitCount = byteorder::littleEndian16(info + 10);
        header.colourEntryBytes = 3;
        if (header.bitCount == 16 || header.bitCount == 32)
            return std::nullopt;
    } else if (std::find(windowsInfoSizes.begin(), windowsInfoSizes.end(), header.infoSize)
               != windowsInfoSizes.end()) {
        header.width = static_cast<int32_t>(byteorder::littleEndian32(info + 4));
        const auto height = static_cast<int32_t>(byteorder::littleEndian32(info + 8));
        header.topDown = height < 0;
        // Negated in 64 bits, as the lowest 32-bit height has no positive counterpart in 32 bits.
        header.height = header.topDown ? -int64_t{height} : height;
        header.bitCount = byteorder::littleEndian16(info + 14);
        compression = byteorder::littleEndian32(info + 16);
        coloursUsed = byteorder::littleEndian32(info + 32);
    } else {
        return std::nullopt;
    }
    if (header.width < 0)
        return std::nullopt;

    uint64_t afterHeaders = fileHeaderBytes + header.infoSize;
    switch (compression) {
    case uncompressed:
        if (!isUncompressedDepth(header.bitCount))
            return std::nullopt;
        if (header.bitCount == 16 || header.bitCount == 32)
            header.masks = uncompressedMasks(header.bitCount);
        break;
    case runLength8:
    case runLength4:
        // Run-length codes need their own depth and run from the bottom row up, as decodeRuns
        // places them.
        if (header.bitCount != (compression == runLength8 ? 8 : 4) || header.topDown)
            return std::nullopt;
        header.runLength = true;
        break;
    case bitFields:
    case alphaBitFields:
        if ((header.bitCount != 16 && header.bitCount != 32)
            || !readMasks(info, infoBytesRead, compression, header, afterHeaders))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    const uint32_t tableSize = header.bitCount <= 8 ? 1u << header.bitCount : 0;
    // A count of 0 means a full table, and a larger count than the indexes can reach is cut: 300
    // at 8 bits becomes 256.
    const uint32_t declared = coloursUsed == 0 ? tableSize : std::min(coloursUsed, tableSize);
    // Without an offset the pixels follow the colour table: the colours
    // used of indexed pixels (all the indexes reach when 0), or the
    // optional table of deeper pixels.
    if (header.pixelOffset == 0)
        header.pixelOffset =
            afterHeaders + uint64_t{tableSize != 0 ? declared : coloursUsed} * header.colourEntryBytes;
    // Pixels may not begin inside the headers; this also keeps the subtraction below from
    // wrapping.
    if (header.pixelOffset < afterHeaders)
        return std::nullopt;
    if (header.bitCount <= 8) {
        // Only entries that end before the pixels count. With 3-byte entries from 26 and pixels at
        // 326, 300 / 3 = 100 are kept even if 256 are declared; decoding shows the rest as black.
        const uint64_t fitting = (header.pixelOffset - afterHeaders) / header.colourEntryBytes;
        header.colourTableOffset = afterHeaders;
        header.colourCount = static_cast<uint32_t>(std::min<uint64_t>(declared, fitting));
        if (header.colourCount == 0)
            return std::nullopt;
    }
    return header;
}

std::optional<SBmpHeader> readBmpHeader(const std::string& utf8Path)
{
    FileBytes bytes;
    uint64_t fileSize = 0;
    if (!readFileStart(utf8Path, SBmpHeader::largestByteCount, bytes, fileSize))
        return std::nullopt;
    return parseBmpHeader(bytes.data(), bytes.size(), fileSize);
}

}
