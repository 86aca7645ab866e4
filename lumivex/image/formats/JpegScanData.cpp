#include "lumivex/image/formats/JpegScanData.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegSegments.h"

#include <algorithm>

namespace lvx {

using codingratios::ECoding;

namespace {

constexpr uint64_t blockSide = 8;

ECoding jpegCodingOf(uint8_t frameMarker)
{
    switch (frameMarker) {
    case jpegBaselineFrame:
    case jpegExtendedFrame:
        return ECoding::jpegHuffmanSequential;
    case jpegProgressiveFrame:
        return ECoding::jpegHuffmanProgressive;
    case jpegArithmeticFrame:
    case jpegArithmeticProgressiveFrame:
        return ECoding::jpegArithmeticRowByRow;
    default:
        return ECoding::jpegOther;
    }
}

bool isProgressiveJpegFrame(uint8_t frameMarker)
{
    return frameMarker == jpegProgressiveFrame || frameMarker == jpegArithmeticProgressiveFrame;
}

uint64_t roundedUpJpegQuotient(uint64_t dividend, uint64_t divisor)
{
    return (dividend + divisor - 1) / divisor;
}

struct SJpegFrame {
    // Of every component in the whole picture.
    uint64_t pictureBlocks = 0;
    size_t componentCount = 0;
};

// None for a frame the decoder refuses (no size, no components, a sampling
// factor of 0).
std::optional<SJpegFrame> jpegFrameOf(std::span<const uint8_t> frame)
{
    // Precision, height, width, component count, then 3 bytes a component:
    // its id, its sampling factors (horizontal in the high half), its table.
    if (frame.size() < 6)
        return std::nullopt;
    const uint64_t height = byteorder::bigEndian16(frame.data() + 1);
    const uint64_t width = byteorder::bigEndian16(frame.data() + 3);
    const size_t componentCount = frame[5];
    if (width == 0 || height == 0 || componentCount == 0 || frame.size() < 6 + componentCount * 3)
        return std::nullopt;
    uint64_t widest = 0;
    uint64_t tallest = 0;
    for (size_t index = 0; index < componentCount; ++index) {
        const uint64_t horizontal = frame[6 + index * 3 + 1] >> 4;
        const uint64_t vertical = frame[6 + index * 3 + 1] & 0x0F;
        if (horizontal == 0 || vertical == 0)
            return std::nullopt;
        widest = std::max(widest, horizontal);
        tallest = std::max(tallest, vertical);
    }
    SJpegFrame result;
    result.componentCount = componentCount;
    // Sides of at most 65535 and up to 255 components: no sum overflows.
    for (size_t index = 0; index < componentCount; ++index) {
        const uint64_t horizontal = frame[6 + index * 3 + 1] >> 4;
        const uint64_t vertical = frame[6 + index * 3 + 1] & 0x0F;
        const uint64_t row = roundedUpJpegQuotient(roundedUpJpegQuotient(width * horizontal, widest), blockSide);
        const uint64_t column = roundedUpJpegQuotient(roundedUpJpegQuotient(height * vertical, tallest), blockSide);
        result.pictureBlocks += row * column;
    }
    return result;
}

// A scan header of 1 to 4 components, each of two bytes, then three bytes
// of its coefficients and their bits.
bool isScanHeaderTheDecoderTakes(std::span<const uint8_t> header)
{
    constexpr size_t mostScanComponents = 4;
    return !header.empty() && header[0] >= 1 && header[0] <= mostScanComponents
        && header.size() == 1 + size_t{header[0]} * 2 + 3;
}

}

std::optional<SJpegScanDemand> jpegScanDemandOf(std::span<const uint8_t> file, EJpegReading reading)
{
    if (file.size() < 2 || file[0] != jpegMarkerByte || file[1] != jpegStartOfImage)
        return std::nullopt;
    std::optional<SJpegScanDemand> demand;
    // Set when the file's frame or first scan decides.
    std::optional<std::optional<SJpegScanDemand>> decided;
    bool progressive = false;
    size_t frameComponents = 0;
    bool scanned = false;
    forEachJpegSegment(file, [&](const SJpegSegment& segment) {
        if (isJpegFrameMarker(segment.marker) && !demand) {
            const ECoding coding = jpegCodingOf(segment.marker);
            const std::optional<SJpegFrame> frame = jpegFrameOf(segment.data);
            // Refused, whatever its data.
            if (coding == ECoding::jpegOther) {
                const uint64_t blocks = frame ? frame->pictureBlocks : 0;
                decided = SJpegScanDemand{coding, blocks, blocks};
                return false;
            }
            if (!frame) {
                decided = std::optional<SJpegScanDemand>();
                return false;
            }
            demand = SJpegScanDemand{coding, frame->pictureBlocks, frame->pictureBlocks};
            progressive = isProgressiveJpegFrame(segment.marker);
            frameComponents = frame->componentCount;
            return true;
        }
        if (segment.marker != jpegStartOfScan)
            return true;
        // The decoder stops at a scan before the frame, or a scan header
        // whose length is not that of its components: after a scan of a
        // progressive file, only once it has decoded it.
        if (!demand || !isScanHeaderTheDecoderTakes(segment.data))
            return false;
        demand->scanBytes += segment.scanDataEnd - segment.end;
        if (scanned)
            return true;
        scanned = true;
        // As the decoder: a file of more than one scan is one whose first
        // scan leaves out a component, or a progressive one.
        const bool oneScan = !progressive && segment.data[0] >= frameComponents;
        const bool rowByRow = oneScan && reading == EJpegReading::pixels;
        if (rowByRow && demand->coding == ECoding::jpegHuffmanSequential)
            demand->demandedBlocks = roundedUpJpegQuotient(demand->pictureBlocks, jpegShownShareDivisor);
        if (!rowByRow && demand->coding == ECoding::jpegArithmeticRowByRow)
            demand->coding = ECoding::jpegArithmeticWholePicture;
        if (oneScan)
            decided = demand;
        return !oneScan;
    });
    if (decided)
        return *decided;
    if (!scanned)
        return std::nullopt;
    return demand;
}

}
