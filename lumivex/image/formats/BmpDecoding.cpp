#include "lumivex/image/formats/BmpDecoding.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "lumivex/image/ForwardFileReader.h"
#include "lumivex/image/formats/BitmapAlpha.h"
#include "lumivex/image/formats/DecodedPicture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::ECoding;
using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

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

// Makes the rows the pixels go to; none when it cannot.
using BmpRowsMaker = std::function<std::optional<SPixelRows>()>;

// The colour table in the pixels' byte order; entries past the file's
// table are black. None when the file does not hold the table.
std::optional<BmpColourTable> readBmpColourTable(CFileReader& file, const SBmpHeader& header)
{
    FileBytes entries;
    if (header.colourCount > 0
        && !file.read(header.colourTableOffset, size_t{header.colourCount} * header.colourEntryBytes, entries))
        return std::nullopt;
    BmpColourTable table{};
    for (uint32_t index = 0; index < header.colourCount; ++index) {
        const uint8_t* entry = entries.data() + size_t{index} * header.colourEntryBytes;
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

// Rows are read in file order, the last without its padding.
bool decodeUncompressed(CFileReader& file, const SBmpHeader& header, const BmpColourTable& table,
                        const BmpRowsMaker& makeRows)
{
    const auto width = static_cast<uint32_t>(header.width);
    const auto height = static_cast<uint32_t>(header.height);
    const std::optional<SPixelRows> rows = makeRows();
    if (!rows)
        return false;
    const SBmpChannels channels(header.masks);
    const uint64_t rowBytes = (uint64_t{width} * header.bitCount + 7) / 8;
    const uint64_t padding = header.rowStride() - rowBytes;
    CForwardFileReader pixels(file, header.pixelOffset);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels.next(static_cast<size_t>(rowBytes));
        if (!row || (y + 1 < height && !pixels.skip(padding)))
            return false;
        // The rows of a bottom-up file start at the bottom.
        uint8_t* target = rows->row(header.topDown ? y : height - 1 - y);
        if (header.bitCount <= 8)
            decodeIndexedRow(row, target, width, header.bitCount, table);
        else if (header.bitCount == 24)
            decodeRow24(row, target, width);
        else
            decodeMaskedRow(row, target, width, header.bitCount, channels);
    }
    if (channels.hasAlpha)
        makeOpaqueWhenAlphaIsAllZero(*rows);
    return true;
}

// A code counts a byte of its own for each of these pixels it paints or
// skips: a move across a row skips at most 255 pixels in 4 bytes.
constexpr uint64_t pixelsACountedByte = 64;

// Puts the colours of run-length coded indexes into the rows, from the
// bottom: runs of one index (two alternating ones at 4 bits), literal
// indexes padded to 2 bytes, and the escapes end of row, end of picture and
// move. Pixels no code reaches keep the colour they have. Without rows only
// checks the codes. False for codes past a row's end or the picture's top
// and for codes that end before the picture does; else `countedBytes` is
// the bytes of the codes up to the last one read, each code counting those
// that the pixels it paints or skips make up (CodingRatios.h).
bool decodeRuns(CForwardFileReader& codes, const SBmpHeader& header, const BmpColourTable& table,
                const SPixelRows* rows, uint64_t& countedBytes)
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
    countedBytes = 0;
    while (y < height) {
        const uint8_t* code = codes.next(2);
        if (!code)
            return false;
        const uint8_t runLength = code[0];
        const uint8_t second = code[1];
        uint8_t* row = rows ? rows->row(height - 1 - y) + uint64_t{x} * 4 : nullptr;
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
            const uint8_t* move = codes.next(2);
            if (!move || move[0] > width - x || move[1] > height - y)
                return false;
            count(4, uint64_t{move[1]} * width + move[0]);
            x += move[0];
            y += move[1];
        } else {
            const size_t indexBytes = fourBits ? (second + 1u) / 2u : second;
            const size_t paddedBytes = indexBytes + indexBytes % 2;
            if (second > width - x)
                return false;
            const uint8_t* indexes = codes.next(paddedBytes);
            if (!indexes)
                return false;
            for (uint32_t position = 0; row && position < second; ++position, row += 4)
                std::memcpy(row, table[indexAt(indexes, position)].data(), 4);
            count(2 + paddedBytes, second);
            x += second;
        }
    }
    countedBytes = countedBytesOf(countedPixels);
    return true;
}

// Every pixel in the colour; one line set pixel by pixel, the others copied.
void fillBmpRows(const SPixelRows& rows, const BmpColour& colour)
{
    uint8_t* first = rows.row(0);
    for (uint32_t x = 0; x < rows.width; ++x)
        std::memcpy(first + size_t{x} * 4, colour.data(), colour.size());
    for (uint32_t y = 1; y < rows.height; ++y)
        std::memcpy(rows.row(y), first, size_t{rows.width} * 4);
}

// The codes are checked before the rows are made: moves and an early end
// let a few bytes declare a picture of any size, and broken ones cost no
// more than reading them. Pixels no code reaches have the colour of index 0.
// The codes are read twice, never held whole.
bool decodeRunLength(CFileReader& file, const SBmpHeader& header, const BmpColourTable& table,
                     const BmpRowsMaker& makeRows)
{
    if (!runLengthCodesCanHoldPicture(file, header))
        return false;
    const std::optional<SPixelRows> rows = makeRows();
    if (!rows)
        return false;
    fillBmpRows(*rows, table[0]);
    // False only when the file changed since the check.
    CForwardFileReader codes(file, header.pixelOffset);
    uint64_t countedBytes = 0;
    return decodeRuns(codes, header, table, &*rows, countedBytes);
}

// Decodes the file's pixels into the rows `makeRows` makes; the headers
// decoded, or none when they are not those screened (the file changed in
// between), the file cannot be read, or its pixels are missing or broken.
std::optional<SBmpHeader> decodeBmpFile(const std::string& path, const SBmpHeader& screened,
                                        const BmpRowsMaker& makeRows)
{
    CFileReader file(path);
    FileBytes start;
    if (!file.isOpen()
        || !file.read(0, static_cast<size_t>(std::min<uint64_t>(SBmpHeader::largestByteCount, file.size())), start))
        return std::nullopt;
    const std::optional<SBmpHeader> header = parseBmpHeader(start.data(), start.size(), file.size());
    if (!header || header->width != screened.width || header->height != screened.height
        || header->bitCount != screened.bitCount || !header->fileHoldsPixels())
        return std::nullopt;
    const std::optional<BmpColourTable> table = readBmpColourTable(file, *header);
    if (!table
        || !(header->runLength ? decodeRunLength(file, *header, *table, makeRows)
                               : decodeUncompressed(file, *header, *table, makeRows)))
        return std::nullopt;
    return header;
}

}

std::optional<uint64_t> countRunLengthCodeBytes(CFileReader& file, const SBmpHeader& header)
{
    const std::optional<BmpColourTable> table = readBmpColourTable(file, header);
    if (!table)
        return std::nullopt;
    CForwardFileReader codes(file, header.pixelOffset);
    uint64_t countedBytes = 0;
    if (!decodeRuns(codes, header, *table, nullptr, countedBytes))
        return std::nullopt;
    return countedBytes;
}

bool runLengthCodesCanHoldPicture(CFileReader& file, const SBmpHeader& header)
{
    const std::optional<uint64_t> countedBytes = countRunLengthCodeBytes(file, header);
    return countedBytes
        && codingCanHold(ECoding::bmpRunLength, *countedBytes,
                         static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height));
}

UBitmap decodeBmp(const std::string& path, const SBmpHeader& screened)
{
    UBitmap bitmap;
    const std::optional<SBmpHeader> decoded = decodeBmpFile(path, screened, [&]() -> std::optional<SPixelRows> {
        bitmap = newRgbaBitmap(static_cast<uint32_t>(screened.width), static_cast<uint32_t>(screened.height));
        if (!bitmap)
            return std::nullopt;
        return pixelRowsOf(bitmap.get());
    });
    return decoded ? std::move(bitmap) : nullptr;
}

P<IImage> decodeBmpPicture(const std::string& path, const SBmpHeader& screened)
{
    P<IRGBAImage> picture;
    const std::optional<SBmpHeader> decoded = decodeBmpFile(path, screened, [&]() -> std::optional<SPixelRows> {
        picture = newDecodedPicture({static_cast<int32_t>(screened.width), static_cast<int32_t>(screened.height)});
        return pixelRowsOf(*picture);
    });
    if (!decoded)
        return nullptr;
    return decoded->masks.alpha != 0 ? withAlphaAsDecoded(std::move(picture)) : picture;
}

}
