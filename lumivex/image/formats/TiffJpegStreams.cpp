/*
 * Joins a TIFF directory's shared JPEG tables to a block's data as one stream: the head, built
 * once from the tables, is passed in again for each block.
 */
#include "lumivex/image/formats/TiffJpegStreams.h"

#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegSegments.h"

#include <algorithm>
#include <iterator>

namespace lvx {

namespace {

constexpr uint8_t tiffJpegStartOfImage[] = {jpegMarkerByte, jpegStartOfImage};

bool startsWithStartOfImage(std::span<const uint8_t> bytes)
{
    return bytes.size() >= std::size(tiffJpegStartOfImage)
        && std::equal(std::begin(tiffJpegStartOfImage), std::end(tiffJpegStartOfImage), bytes.begin());
}

}

std::vector<uint8_t> tiffJpegTablesHead(std::span<const uint8_t> tables)
{
    if (tables.empty())
        return {};
    std::vector<uint8_t> head(std::begin(tiffJpegStartOfImage), std::end(tiffJpegStartOfImage));
    forEachJpegSegment(tables, [&](const SJpegSegment& segment) {
        if (segment.marker == jpegQuantizationTables || segment.marker == jpegHuffmanTables) {
            // The marker, the length and the data.
            const size_t bytes = segment.data.size() + 4;
            // The segment's end lies just past its data, so stepping back over data and 4 bytes
            // lands on the marker: 65 bytes of data ending at 71 give 69 bytes from offset 2.
            const std::span<const uint8_t> whole = tables.subspan(segment.end - bytes, bytes);
            head.insert(head.end(), whole.begin(), whole.end());
        }
        return true;
    });
    return head;
}

std::vector<uint8_t> tiffJpegStreamOf(std::span<const uint8_t> tablesHead, std::span<const uint8_t> blockData)
{
    std::vector<uint8_t> stream(tablesHead.begin(), tablesHead.end());
    // A head that isn't empty already opens with a start of image, so the block's own is dropped
    // lest the stream hold two; without a head it must stay.
    if (!tablesHead.empty() && startsWithStartOfImage(blockData))
        blockData = blockData.subspan(std::size(tiffJpegStartOfImage));
    stream.insert(stream.end(), blockData.begin(), blockData.end());
    return stream;
}

}
