#include "lumivex/image/formats/TiffPixelData.h"

#include "codingratios/CodingRatios.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::codingRatio;
using codingratios::ECoding;
using codingratios::ECodingUnit;

namespace {

constexpr uint64_t compressionNone = 1;

// More strips or tiles than any picture of up to 16000 x 16000 pixels
// needs.
constexpr uint64_t mostBlocks = uint64_t{1} << 24;

constexpr uint64_t tiffLargest = std::numeric_limits<uint64_t>::max();

uint64_t saturatingProduct(uint64_t left, uint64_t right)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(left, right, &product) ? tiffLargest : product;
}

uint64_t saturatingSum(uint64_t left, uint64_t right)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(left, right, &sum) ? tiffLargest : sum;
}

uint64_t roundedUpQuotient(uint64_t dividend, uint64_t divisor)
{
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

// The CCITT codings code bilevel pictures only.
bool isBilevelLayout(const STiffSampleLayout& layout)
{
    return layout.bitsPerSample == 1 && layout.samplesPerPixel == 1;
}

// The coding of the compression for the layout (CodingRatios.h).
ECoding tiffCodingOf(uint64_t compression, const STiffSampleLayout& layout)
{
    switch (compression) {
    case compressionNone:
        return layout.photometric == tiffphotometric::yCbCr ? ECoding::tiffUncompressedSubsampled
                                                            : ECoding::tiffUncompressed;
    case 32773:
        return ECoding::tiffPackBits;
    case 5:
        return ECoding::tiffLzw;
    case 8:
    case 32946:
        return ECoding::tiffDeflate;
    case 6:
    case 7:
        return ECoding::tiffJpeg;
    case 2:
    case 32771:
        return isBilevelLayout(layout) ? ECoding::tiffCcittRunLength : ECoding::tiffOther;
    case 3:
        return isBilevelLayout(layout) ? ECoding::tiffCcittGroup3 : ECoding::tiffOther;
    case 4:
        return isBilevelLayout(layout) ? ECoding::tiffCcittGroup4 : ECoding::tiffOther;
    case 50000:
        return ECoding::tiffZstd;
    case 34925:
        return ECoding::tiffLzma;
    case 50001:
        return ECoding::tiffWebp;
    case 34887:
        return ECoding::tiffLerc;
    default:
        return ECoding::tiffOther;
    }
}

// The bytes that lie under one block or more: blocks may share their bytes
// (a hundred strips pointing at one small frame), and each byte is decoded
// as often as it is shared, so only the file's own bytes count.
uint64_t bytesUnderBlocks(const std::vector<uint64_t>& offsets, const std::vector<uint64_t>& byteCounts)
{
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    ranges.reserve(offsets.size());
    for (size_t block = 0; block < offsets.size(); ++block)
        ranges.emplace_back(offsets[block], saturatingSum(offsets[block], byteCounts[block]));
    std::sort(ranges.begin(), ranges.end());
    uint64_t bytes = 0;
    uint64_t coveredTo = 0;
    for (const auto& [start, end] : ranges) {
        const uint64_t from = std::max(start, coveredTo);
        if (end > from) {
            bytes += end - from;
            coveredTo = end;
        }
    }
    return bytes;
}

// The picture's strips or tiles.
struct STiffBlocks {
    uint64_t count = 0;
    uint64_t pixelBits = 0;
    // Bytes of a block's row.
    uint64_t rowBytes = 0;
    // The picture's bytes uncompressed, tiles with their margins.
    uint64_t pictureBytes = 0;
};

std::optional<STiffBlocks> blocksOf(CTiffDirectory& directory, const STiffSampleLayout& layout,
                                    STiffPictureSize size)
{
    if (layout.samplesPerPixel < 1 || layout.bitsPerSample < 1)
        return std::nullopt;
    const bool separate = layout.planes == ETiffPlanes::separate;
    STiffBlocks blocks;
    const uint64_t planes = separate ? layout.samplesPerPixel : 1;
    blocks.pixelBits =
        separate ? layout.bitsPerSample : saturatingProduct(layout.bitsPerSample, layout.samplesPerPixel);
    if (layout.blocks == ETiffBlocks::tiles) {
        const std::optional<uint64_t> tileWidth = directory.value(tifftag::tileWidth, 0);
        const std::optional<uint64_t> tileLength = directory.value(tifftag::tileLength, 0);
        if (!tileWidth || !tileLength || *tileWidth == 0 || *tileLength == 0)
            return std::nullopt;
        blocks.count = saturatingProduct(saturatingProduct(roundedUpQuotient(size.width, *tileWidth),
                                                           roundedUpQuotient(size.height, *tileLength)),
                                         planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(*tileWidth, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(blocks.count, saturatingProduct(blocks.rowBytes, *tileLength));
    } else {
        const std::optional<uint64_t> rowsPerStrip = directory.value(tifftag::rowsPerStrip, size.height);
        if (!rowsPerStrip || *rowsPerStrip == 0)
            return std::nullopt;
        blocks.count =
            saturatingProduct(roundedUpQuotient(size.height, std::min(*rowsPerStrip, size.height)), planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(size.width, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(planes, saturatingProduct(size.height, blocks.rowBytes));
    }
    if (blocks.count > mostBlocks)
        return std::nullopt;
    return blocks;
}

}

std::optional<STiffPixelData> readTiffPixelData(CTiffDirectory& directory, const STiffSampleLayout& layout,
                                                STiffPictureSize size, uint64_t fileSize)
{
    const std::optional<uint64_t> compression = directory.value(tifftag::compression, compressionNone);
    if (!compression || size.width < 1 || size.height < 1)
        return std::nullopt;
    const bool tiled = layout.blocks == ETiffBlocks::tiles;
    const std::optional<STiffBlocks> blocks = blocksOf(directory, layout, size);
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> byteCounts;
    if (!blocks || !directory.values(tiled ? tifftag::tileOffsets : tifftag::stripOffsets, blocks->count, offsets)
        || !directory.values(tiled ? tifftag::tileByteCounts : tifftag::stripByteCounts, blocks->count, byteCounts))
        return std::nullopt;
    for (uint64_t block = 0; block < blocks->count; ++block) {
        if (byteCounts[block] == 0 || offsets[block] > fileSize || byteCounts[block] > fileSize - offsets[block])
            return std::nullopt;
    }
    STiffPixelData data{tiffCodingOf(*compression, layout), bytesUnderBlocks(offsets, byteCounts), 0, blocks->count};
    switch (codingRatio(data.coding).unit) {
    case ECodingUnit::rows:
        data.pictureUnits = blocks->pictureBytes / blocks->rowBytes;
        break;
    case ECodingUnit::pixels:
        data.pictureUnits = roundedUpQuotient(saturatingProduct(blocks->pictureBytes, 8), blocks->pixelBits);
        break;
    default:
        data.pictureUnits = blocks->pictureBytes;
        break;
    }
    return data;
}

bool tiffDirectoryHoldsPixels(CTiffDirectory& directory, const STiffSampleLayout& layout, STiffPictureSize size,
                              uint64_t fileSize)
{
    const std::optional<STiffPixelData> data = readTiffPixelData(directory, layout, size, fileSize);
    return data && codingCanHold(data->coding, data->storedBytes, data->pictureUnits);
}

}
