#include "lumivex/image/formats/TiffPixelData.h"

#include "codingratios/CodingRatios.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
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

// The longest tile side honest writers use for a small picture: most write
// tiles of 128 to 512, some of 1024.
constexpr uint64_t longestSmallPictureTileSide = 1024;

// The most pixels a picture whose blocks share their bytes may have
// (tiffDirectoryHoldsPixels).
constexpr uint64_t largestPictureOfSharedBlocks = uint64_t{16} * 1000 * 1000;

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

// Whether a tile side fits the picture's side: each tile is decoded whole,
// margins and all, so a 16 x 16 picture in one 16384 x 16384 tile of
// compressed zeros costs a gigabyte from a file of 25 KB, its compression
// well able to hold the tile. A tile's side may be at most max(the
// picture's side rounded up to a whole 16, 1024), so the margins of a small
// picture cost at most a row or column of 1024-pixel tiles.
bool tileSideFits(uint64_t tileSide, uint64_t pictureSide)
{
    return tileSide <= std::max(roundedUpQuotient(pictureSide, 16) * 16, longestSmallPictureTileSide);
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

// The picture's strips or tiles.
struct STiffBlocks {
    uint64_t count = 0;
    uint64_t pixelBits = 0;
    // Bytes of a block's row.
    uint64_t rowBytes = 0;
    // The picture's bytes uncompressed, tiles with their margins.
    uint64_t pictureBytes = 0;
    // Rows of a whole strip or tile, and the strips or tiles of a plane.
    uint64_t blockRows = 0;
    uint64_t blocksPerPlane = 0;
    // Rows the strips of a plane hold together; tiles are all whole.
    uint64_t stripRows = tiffLargest;

    // The bytes the block decodes to: the last strip of a plane holds the
    // picture's last rows only.
    uint64_t bytesOf(uint64_t block) const
    {
        const uint64_t firstRow = saturatingProduct(block % blocksPerPlane, blockRows);
        return saturatingProduct(rowBytes, std::min(blockRows, stripRows - std::min(firstRow, stripRows)));
    }

    // The bytes as units of the coding (CodingRatios.h).
    uint64_t unitsOf(ECoding coding, uint64_t bytes) const
    {
        switch (codingRatio(coding).unit) {
        case ECodingUnit::rows:
            return bytes / rowBytes;
        case ECodingUnit::pixels:
            return roundedUpQuotient(saturatingProduct(bytes, 8), pixelBits);
        default:
            return bytes;
        }
    }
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
        if (!tileWidth || !tileLength || *tileWidth == 0 || *tileLength == 0 || !tileSideFits(*tileWidth, size.width)
            || !tileSideFits(*tileLength, size.height))
            return std::nullopt;
        blocks.count = saturatingProduct(saturatingProduct(roundedUpQuotient(size.width, *tileWidth),
                                                           roundedUpQuotient(size.height, *tileLength)),
                                         planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(*tileWidth, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(blocks.count, saturatingProduct(blocks.rowBytes, *tileLength));
        blocks.blockRows = *tileLength;
    } else {
        const std::optional<uint64_t> rowsPerStrip = directory.value(tifftag::rowsPerStrip, size.height);
        if (!rowsPerStrip || *rowsPerStrip == 0)
            return std::nullopt;
        blocks.count =
            saturatingProduct(roundedUpQuotient(size.height, std::min(*rowsPerStrip, size.height)), planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(size.width, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(planes, saturatingProduct(size.height, blocks.rowBytes));
        blocks.blockRows = std::min(*rowsPerStrip, size.height);
        blocks.stripRows = size.height;
    }
    if (blocks.count > mostBlocks)
        return std::nullopt;
    blocks.blocksPerPlane = blocks.count / planes;
    return blocks;
}

// A block's range of bytes in the file, from `start` to `end`, and the
// bytes it decodes to.
struct SBlockRange {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t decodedBytes = 0;

    bool operator<(const SBlockRange& other) const
    {
        return std::tie(start, end, decodedBytes) < std::tie(other.start, other.end, other.decodedBytes);
    }
};

std::vector<SBlockRange> sortedRangesOf(const std::vector<uint64_t>& offsets,
                                        const std::vector<uint64_t>& byteCounts, const STiffBlocks& blocks)
{
    std::vector<SBlockRange> ranges;
    ranges.reserve(offsets.size());
    for (size_t block = 0; block < offsets.size(); ++block)
        ranges.push_back({offsets[block], saturatingSum(offsets[block], byteCounts[block]), blocks.bytesOf(block)});
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

// The bytes that lie under one block or more: blocks may share their bytes
// (a hundred strips pointing at one small frame), and each byte is decoded
// as often as it is shared, so only the file's own bytes count.
uint64_t bytesUnderBlocks(const std::vector<SBlockRange>& ranges)
{
    uint64_t bytes = 0;
    uint64_t coveredTo = 0;
    for (const SBlockRange& range : ranges) {
        const uint64_t from = std::max(range.start, coveredTo);
        if (range.end > from) {
            bytes += range.end - from;
            coveredTo = range.end;
        }
    }
    return bytes;
}

// Whether blocks share their bytes, each one's whole: a shared range of
// bytes is decoded once for each block on it, and must hold the rows of
// each of them alone. Ranges that overlap without being the same are not
// whole blocks, as no writer lays them so.
bool sharedBlocksAreWhole(const std::vector<SBlockRange>& ranges, const STiffBlocks& blocks, ECoding coding)
{
    bool shared = false;
    for (size_t index = 0; index < ranges.size(); ++index) {
        const SBlockRange& range = ranges[index];
        const bool sameAsNext = index + 1 < ranges.size() && ranges[index + 1].start == range.start
            && ranges[index + 1].end == range.end;
        shared = shared || sameAsNext;
        // The last of a range's blocks decodes to the most bytes.
        if (sameAsNext)
            continue;
        if ((index + 1 < ranges.size() && ranges[index + 1].start < range.end)
            || !codingCanHold(coding, range.end - range.start, blocks.unitsOf(coding, range.decodedBytes)))
            return false;
    }
    return shared;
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
    const ECoding coding = tiffCodingOf(*compression, layout);
    const std::vector<SBlockRange> ranges = sortedRangesOf(offsets, byteCounts, *blocks);
    return STiffPixelData{coding, bytesUnderBlocks(ranges), blocks->unitsOf(coding, blocks->pictureBytes),
                          blocks->count, sharedBlocksAreWhole(ranges, *blocks, coding)};
}

bool tiffDirectoryHoldsPixels(CTiffDirectory& directory, const STiffSampleLayout& layout, STiffPictureSize size,
                              uint64_t fileSize)
{
    const std::optional<STiffPixelData> data = readTiffPixelData(directory, layout, size, fileSize);
    if (!data)
        return false;
    // Blocks that share their bytes stand for more picture than the bytes
    // could hold once: a 1 KB file of strips on one small frame declares a
    // picture of a gigabyte. Its bytes bound such a picture no more, so a
    // picture of whole shared blocks is taken only up to 16 million pixels
    // (a page scanned at 400 dpi), whose picture, thumbnail and browsing
    // stay within a few hundred megabytes and seconds.
    return codingCanHold(data->coding, data->storedBytes, data->pictureUnits)
        || (data->sharedBlocksAreWhole
            && saturatingProduct(size.width, size.height) <= largestPictureOfSharedBlocks);
}

}
