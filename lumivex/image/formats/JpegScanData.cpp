#include "lumivex/image/formats/JpegScanData.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace lvx {

namespace {

constexpr uint64_t blockSide = 8;

// Baseline, extended and progressive Huffman coding: the frames the decoder
// reads with Huffman tables.
bool isHuffmanFrame(uint8_t marker)
{
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

// The blocks in a row of the frame's narrowest component; none for a frame
// the decoder refuses (no width, no components, a sampling factor of 0).
std::optional<uint64_t> narrowestBlockRow(std::span<const uint8_t> frame)
{
    // Precision, height, width, component count, then 3 bytes a component:
    // its id, its sampling factors (horizontal in the high half), its table.
    if (frame.size() < 6)
        return std::nullopt;
    const uint64_t width = byteorder::bigEndian16(frame.data() + 3);
    const size_t componentCount = frame[5];
    if (width == 0 || componentCount == 0 || frame.size() < 6 + componentCount * 3)
        return std::nullopt;
    uint64_t widest = 0;
    uint64_t narrowest = std::numeric_limits<uint64_t>::max();
    for (size_t index = 0; index < componentCount; ++index) {
        const uint64_t factor = frame[6 + index * 3 + 1] >> 4;
        if (factor == 0)
            return std::nullopt;
        widest = std::max(widest, factor);
        narrowest = std::min(narrowest, factor);
    }
    const uint64_t componentWidth = (width * narrowest + widest - 1) / widest;
    return (componentWidth + blockSide - 1) / blockSide;
}

// Whether at least `count` bytes follow `start` before the end-of-image
// marker or the file's end; only those bytes are looked at.
bool holdsScanBytes(std::span<const uint8_t> file, size_t start, uint64_t count)
{
    if (file.size() - start < count)
        return false;
    const size_t end = start + static_cast<size_t>(count);
    for (size_t at = start; at < end && at + 1 < file.size(); ++at) {
        if (file[at] == jpegMarkerByte && file[at + 1] == jpegEndOfImage)
            return false;
    }
    return true;
}

}

bool jpegHoldsFirstBlockRow(std::span<const uint8_t> file)
{
    if (file.size() < 2 || file[0] != jpegMarkerByte || file[1] != jpegStartOfImage)
        return true;
    std::optional<uint8_t> frameMarker;
    std::optional<uint64_t> rowBlocks;
    size_t at = 2;
    for (;;) {
        // As the decoder, skip whatever lies before a marker, and its fill
        // bytes.
        while (at < file.size() && file[at] != jpegMarkerByte)
            ++at;
        while (at < file.size() && file[at] == jpegMarkerByte)
            ++at;
        if (at + 2 >= file.size())
            return true;
        const uint8_t marker = file[at++];
        if (marker == 0 || isStandAloneJpegMarker(marker))
            continue;
        if (marker == jpegEndOfImage)
            return true;
        const uint32_t length = byteorder::bigEndian16(file.data() + at);
        if (length < 2 || length > file.size() - at)
            return true;
        const std::span<const uint8_t> segment = file.subspan(at + 2, length - 2);
        if (isJpegFrameMarker(marker) && !frameMarker) {
            frameMarker = marker;
            rowBlocks = narrowestBlockRow(segment);
        } else if (marker == jpegStartOfScan) {
            if (!frameMarker || !isHuffmanFrame(*frameMarker) || !rowBlocks)
                return true;
            return holdsScanBytes(file, at + length, (*rowBlocks + 7) / 8);
        }
        at += length;
    }
}

}
