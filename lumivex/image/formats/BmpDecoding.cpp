#include "lumivex/image/formats/BmpDecoding.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "lumivex/image/formats/BitmapAlpha.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::ECoding;

namespace {

constexpr uint8_t bmpOpaque = 0xFF;

using BmpColour = std::array<uint8_t, 4>;
using BmpColourTable = std::array<BmpColour, 256>;

// One channel of a masked pixel value, scaled to 8 bits; 0 without a mask.
class CBmpChannel {
public:
    explicit CBmpChannel(uint32_t mask)
        : m_mask(mask)
        , m_shift(mask != 0 ? std::countr_zero(mask) : 0)
        , m_largest(mask >> m_shift)
    {
    }

    uint8_t operator()(uint32_t value) const
    {
        const uint32_t sample = (value & m_mask) >> m_shift;
        if (m_largest == 0xFF || m_largest == 0)
            return static_cast<uint8_t>(sample);
        return static_cast<uint8_t>((uint64_t{sample} * 255 + m_largest / 2) / m_largest);
    }

private:
    uint32_t m_mask;
    int m_shift;
    uint32_t m_largest;
};

struct SBmpChannels {
    explicit SBmpChannels(const SBmpMasks& masks)
        : red(masks.red)
        , green(masks.green)
        , blue(masks.blue)
        , alpha(masks.alpha)
        , hasAlpha(masks.alpha != 0)
    {
    }

    CBmpChannel red;
    CBmpChannel green;
    CBmpChannel blue;
    CBmpChannel alpha;
    bool hasAlpha;
};

void putBmpColour(uint8_t* target, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    target[FI_RGBA_RED] = red;
    target[FI_RGBA_GREEN] = green;
    target[FI_RGBA_BLUE] = blue;
    target[FI_RGBA_ALPHA] = alpha;
}

// The colour table in the bitmap's byte order; entries past the file's
// table are black.
BmpColourTable bmpColourTable(const uint8_t* file, const SBmpHeader& header)
{
    BmpColourTable table{};
    for (uint32_t index = 0; index < header.colourCount; ++index) {
        const uint8_t* entry = file + header.colourTableOffset + uint64_t{index} * header.colourEntryBytes;
        putBmpColour(table[index].data(), entry[2], entry[1], entry[0], bmpOpaque);
    }
    for (uint32_t index = header.colourCount; index < table.size(); ++index)
        table[index][FI_RGBA_ALPHA] = bmpOpaque;
    return table;
}

void decodeIndexedRow(const uint8_t* row, uint8_t* target, uint32_t width, uint16_t bitCount,
                      const BmpColourTable& table)
{
    const auto indexMask = static_cast<uint8_t>((1u << bitCount) - 1);
    for (uint32_t x = 0; x < width; ++x) {
        const uint64_t bit = uint64_t{x} * bitCount;
        const auto index = static_cast<uint8_t>((row[bit / 8] >> (8 - bitCount - bit % 8)) & indexMask);
        std::memcpy(target + uint64_t{x} * 4, table[index].data(), 4);
    }
}

void decodeRow24(const uint8_t* row, uint8_t* target, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, row += 3, target += 4)
        putBmpColour(target, row[2], row[1], row[0], bmpOpaque);
}

void decodeMaskedRow(const uint8_t* row, uint8_t* target, uint32_t width, uint16_t bitCount,
                     const SBmpChannels& channels)
{
    const uint32_t step = bitCount / 8u;
    for (uint32_t x = 0; x < width; ++x, row += step, target += 4) {
        const uint32_t value = step == 4 ? byteorder::littleEndian32(row) : byteorder::littleEndian16(row);
        const uint8_t alpha = channels.hasAlpha ? channels.alpha(value) : bmpOpaque;
        putBmpColour(target, channels.red(value), channels.green(value), channels.blue(value), alpha);
    }
}

UBitmap allocateBmpBitmap(const SBmpHeader& header)
{
    UBitmap bitmap(FreeImage_Allocate(static_cast<int>(header.width), static_cast<int>(header.height), 32,
                                      FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    return holdsPixels(bitmap.get()) ? std::move(bitmap) : nullptr;
}

UBitmap decodeUncompressed(const uint8_t* file, const SBmpHeader& header)
{
    const auto width = static_cast<uint32_t>(header.width);
    const auto height = static_cast<uint32_t>(header.height);
    UBitmap bitmap = allocateBmpBitmap(header);
    if (!bitmap)
        return nullptr;
    const BmpColourTable table = bmpColourTable(file, header);
    const SBmpChannels channels(header.masks);
    const uint64_t stride = header.rowStride();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = file + header.pixelOffset + y * stride;
        // FreeImage's scan lines, like the rows of a bottom-up file, start
        // at the bottom.
        BYTE* target = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(header.topDown ? height - 1 - y : y));
        if (header.bitCount <= 8)
            decodeIndexedRow(row, target, width, header.bitCount, table);
        else if (header.bitCount == 24)
            decodeRow24(row, target, width);
        else
            decodeMaskedRow(row, target, width, header.bitCount, channels);
    }
    if (channels.hasAlpha)
        makeOpaqueWhenAlphaIsAllZero(bitmap.get());
    return bitmap;
}

// A code counts a byte of its own for each of these pixels it paints or
// skips: a move across a row skips at most 255 pixels in 4 bytes.
constexpr uint64_t pixelsACountedByte = 64;

// Puts the colours of run-length coded indexes into the bitmap, rows from
// the bottom: runs of one index (two alternating ones at 4 bits), literal
// indexes padded to 2 bytes, and the escapes end of row, end of picture and
// move. Pixels no code reaches keep the colour they have. Without a bitmap
// only checks the codes. False for codes past a row's end or the picture's
// top and for codes that end before the picture does; else `countedBytes`
// is the bytes of the codes up to the last one read, each code counting
// those that the pixels it paints or skips make up (CodingRatios.h).
bool decodeRuns(const uint8_t* codes, size_t size, const SBmpHeader& header, const BmpColourTable& table,
                FIBITMAP* bitmap, uint64_t& countedBytes)
{
    const auto width = static_cast<uint32_t>(header.width);
    const auto height = static_cast<uint32_t>(header.height);
    const bool fourBits = header.bitCount == 4;
    const auto indexAt = [&](const uint8_t* indexes, uint32_t position) {
        if (!fourBits)
            return indexes[position];
        const uint8_t pair = indexes[position / 2];
        return static_cast<uint8_t>(position % 2 == 0 ? pair >> 4 : pair & 0x0F);
    };
    // The pixels the codes paint or skip, at most pixelsACountedByte for
    // each of their bytes.
    uint64_t countedPixels = 0;
    const auto count = [&countedPixels](uint64_t codeBytes, uint64_t pixels) {
        countedPixels += std::min(pixels, codeBytes * pixelsACountedByte);
    };
    const auto countedBytesOf = [](uint64_t pixels) {
        return pixels / pixelsACountedByte + (pixels % pixelsACountedByte != 0 ? 1 : 0);
    };
    uint32_t x = 0;
    uint32_t y = 0;
    size_t at = 0;
    countedBytes = 0;
    while (y < height) {
        if (size - at < 2)
            return false;
        const uint8_t runLength = codes[at];
        const uint8_t second = codes[at + 1];
        at += 2;
        BYTE* row = bitmap ? FreeImage_GetScanLine(bitmap, static_cast<int>(y)) + uint64_t{x} * 4 : nullptr;
        if (runLength > 0) {
            if (runLength > width - x)
                return false;
            // At 4 bits the run alternates the byte's two indexes.
            const uint8_t* colours[2] = {table[fourBits ? second >> 4 : second].data(),
                                         table[fourBits ? second & 0x0F : second].data()};
            for (uint32_t position = 0; row && position < runLength; ++position, row += 4)
                std::memcpy(row, colours[position % 2], 4);
            count(2, runLength);
            x += runLength;
        } else if (second == 0) {
            count(2, width - x);
            x = 0;
            ++y;
        } else if (second == 1) {
            count(2, uint64_t{height - y} * width - x);
            countedBytes = countedBytesOf(countedPixels);
            return true;
        } else if (second == 2) {
            if (size - at < 2 || codes[at] > width - x || codes[at + 1] > height - y)
                return false;
            count(4, uint64_t{codes[at + 1]} * width + codes[at]);
            x += codes[at];
            y += codes[at + 1];
            at += 2;
        } else {
            const size_t indexBytes = fourBits ? (second + 1u) / 2u : second;
            const size_t paddedBytes = indexBytes + indexBytes % 2;
            if (second > width - x || size - at < paddedBytes)
                return false;
            for (uint32_t position = 0; row && position < second; ++position, row += 4)
                std::memcpy(row, table[indexAt(codes + at, position)].data(), 4);
            count(2 + paddedBytes, second);
            x += second;
            at += paddedBytes;
        }
    }
    countedBytes = countedBytesOf(countedPixels);
    return true;
}

// Every pixel in the colour; one line set pixel by pixel, the others copied.
void fillBmpBitmap(FIBITMAP* bitmap, const BmpColour& colour)
{
    const unsigned width = FreeImage_GetWidth(bitmap);
    BYTE* first = FreeImage_GetScanLine(bitmap, 0);
    for (unsigned x = 0; x < width; ++x)
        std::memcpy(first + x * 4, colour.data(), colour.size());
    for (unsigned y = 1; y < FreeImage_GetHeight(bitmap); ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap, static_cast<int>(y)), first, size_t{width} * 4);
}

// The codes are checked before the bitmap is made: moves and an early end
// let a few bytes declare a picture of any size, and broken ones cost no
// more than reading them. Pixels no code reaches have the colour of index 0.
UBitmap decodeRunLength(const FileBytes& file, const SBmpHeader& header)
{
    if (!runLengthCodesCanHoldPicture(file, header))
        return nullptr;
    UBitmap bitmap = allocateBmpBitmap(header);
    if (!bitmap)
        return nullptr;
    const BmpColourTable table = bmpColourTable(file.data(), header);
    fillBmpBitmap(bitmap.get(), table[0]);
    // Codes that passed the check decode whole.
    uint64_t countedBytes = 0;
    decodeRuns(file.data() + header.pixelOffset, file.size() - header.pixelOffset, header, table, bitmap.get(),
               countedBytes);
    return bitmap;
}

}

std::optional<uint64_t> countRunLengthCodeBytes(const FileBytes& file, const SBmpHeader& header)
{
    uint64_t countedBytes = 0;
    if (!decodeRuns(file.data() + header.pixelOffset, file.size() - header.pixelOffset, header,
                    bmpColourTable(file.data(), header), nullptr, countedBytes))
        return std::nullopt;
    return countedBytes;
}

bool runLengthCodesCanHoldPicture(const FileBytes& file, const SBmpHeader& header)
{
    const std::optional<uint64_t> countedBytes = countRunLengthCodeBytes(file, header);
    return countedBytes
        && codingCanHold(ECoding::bmpRunLength, *countedBytes,
                         static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height));
}

UBitmap decodeBmp(const FileBytes& file, const SBmpHeader& screened)
{
    const std::optional<SBmpHeader> header = parseBmpHeader(file.data(), file.size(), file.size());
    if (!header || header->width != screened.width || header->height != screened.height
        || header->bitCount != screened.bitCount || !header->fileHoldsPixels())
        return nullptr;
    return header->runLength ? decodeRunLength(file, *header) : decodeUncompressed(file.data(), *header);
}

}
