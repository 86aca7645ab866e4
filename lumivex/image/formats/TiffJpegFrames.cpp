#include "lumivex/image/formats/TiffJpegFrames.h"

#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegPictureScreen.h"
#include "lumivex/image/formats/JpegSegments.h"
#include "lumivex/image/formats/TiffJpegStreams.h"
#include "lumivex/image/formats/TiffOldJpegFrame.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace lvx {

namespace {

constexpr uint64_t jpegInTiffCompression = 7;
constexpr uint64_t oldJpegInTiffCompression = 6;

// More bytes of JPEG tables than quantization and Huffman tables of four
// components take.
constexpr uint64_t mostTablesBytes = uint64_t{1} << 20;

// The tallest row of blocks: 4 x 8 rows, at the most vertical sampling.
constexpr uint64_t tallestBlockRow = 32;

struct SFrameSides {
    uint64_t width = 0;
    uint64_t height = 0;
};

// The sides of the stream's frame; none when it has none before its first
// scan.
std::optional<SFrameSides> frameSidesOf(std::span<const uint8_t> stream)
{
    std::optional<SFrameSides> sides;
    forEachJpegSegment(stream, [&](const SJpegSegment& segment) {
        if (segment.marker == jpegStartOfScan)
            return false;
        if (!isJpegFrameMarker(segment.marker))
            return true;
        // Precision, height and width, both of two bytes, big-endian.
        if (segment.data.size() >= 5)
            sides = SFrameSides{uint64_t{segment.data[3]} << 8 | segment.data[4],
                                uint64_t{segment.data[1]} << 8 | segment.data[2]};
        return false;
    });
    return sides;
}

// The largest frame a block may hold.
std::optional<SFrameSides> largestFrameOf(CTiffDirectory& directory, const STiffSampleLayout& layout,
                                          STiffPictureSize size)
{
    if (layout.blocks == ETiffBlocks::tiles) {
        const std::optional<uint64_t> width = directory.value(tifftag::tileWidth, 0);
        const std::optional<uint64_t> length = directory.value(tifftag::tileLength, 0);
        if (!width || !length)
            return std::nullopt;
        return SFrameSides{*width, *length};
    }
    const std::optional<uint64_t> rows = directory.value(tifftag::rowsPerStrip, size.height);
    if (!rows)
        return std::nullopt;
    const uint64_t roundedHeight = (size.height + tallestBlockRow - 1) / tallestBlockRow * tallestBlockRow;
    return SFrameSides{size.width, std::min(*rows, roundedHeight)};
}

bool frameFits(std::span<const uint8_t> stream, SFrameSides largest)
{
    const std::optional<SFrameSides> sides = frameSidesOf(stream);
    return sides && sides->width >= 1 && sides->height >= 1 && sides->width <= largest.width
        && sides->height <= largest.height && jpegFileCanFillPicture(stream);
}

}

bool tiffJpegFramesFitBlocks(CTiffDirectory& directory, CFileReader& file, const STiffSampleLayout& layout,
                             STiffPictureSize size)
{
    const std::optional<uint64_t> compression = directory.value(tifftag::compression, 1);
    if (!compression)
        return false;
    if (*compression == oldJpegInTiffCompression)
        return tiffOldJpegFrameFits(directory, file, layout, size);
    if (*compression != jpegInTiffCompression)
        return true;
    const std::optional<SFrameSides> largest = largestFrameOf(directory, layout, size);
    FileBytes tables;
    if (!largest
        || (directory.has(tifftag::jpegTables) && !directory.bytes(tifftag::jpegTables, mostTablesBytes, tables)))
        return false;
    const std::vector<uint8_t> head = tiffJpegTablesHead(tables);
    const bool tiled = layout.blocks == ETiffBlocks::tiles;
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> byteCounts;
    // The count of blocks the pixel data's screen read (TiffPixelData.h).
    const std::optional<STiffPixelData> data = readTiffPixelData(directory, layout, size, file.size());
    if (!data || !directory.values(tiled ? tifftag::tileOffsets : tifftag::stripOffsets, data->blocks, offsets)
        || !directory.values(tiled ? tifftag::tileByteCounts : tifftag::stripByteCounts, data->blocks, byteCounts))
        return false;
    // A block shared by others is weighed once; blocks that overlap
    // otherwise would be weighed over and over, and no writer lays them so.
    std::set<std::pair<uint64_t, uint64_t>> weighed;
    uint64_t weighedBytes = 0;
    FileBytes blockData;
    for (size_t block = 0; block < offsets.size(); ++block) {
        if (!weighed.emplace(offsets[block], byteCounts[block]).second)
            continue;
        weighedBytes += byteCounts[block];
        if (weighedBytes > file.size() || !file.read(offsets[block], byteCounts[block], blockData)
            || !frameFits(tiffJpegStreamOf(head, blockData), *largest))
            return false;
    }
    return true;
}

}
