#include "lumivex/image/formats/JpegScanData.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::ECoding;

namespace {

constexpr uint64_t blockSide = 8;

ECoding jpegCodingOf(uint8_t frameMarker)
{
    switch (frameMarker) {
    case 0xC0:
    case 0xC1:
        return ECoding::jpegHuffmanSequential;
    case 0xC2:
        return ECoding::jpegHuffmanProgressive;
    case 0xC9:
    case 0xCA:
        return ECoding::jpegArithmeticRowByRow;
    default:
        return ECoding::jpegOther;
    }
}

bool isProgressiveJpegFrame(uint8_t frameMarker)
{
    return frameMarker == 0xC2 || frameMarker == 0xCA;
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

// The offset of the first FF byte from `at` on, or the file's end. Scan
// data is megabytes long: memchr looks at many bytes a step.
size_t nextJpegMarkerByte(std::span<const uint8_t> file, size_t at)
{
    if (at >= file.size())
        return file.size();
    const void* found = std::memchr(file.data() + at, jpegMarkerByte, file.size() - at);
    return found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - file.data()) : file.size();
}

// The offset of the marker that ends the entropy-coded bytes from `at` on
// (restarts belong to them), or the file's end.
size_t endOfScanData(std::span<const uint8_t> file, size_t at)
{
    for (at = nextJpegMarkerByte(file, at); at + 1 < file.size(); at = nextJpegMarkerByte(file, at + 1)) {
        const uint8_t next = file[at + 1];
        if (next != 0 && next != jpegMarkerByte && !(next >= 0xD0 && next <= 0xD7))
            return at;
    }
    return file.size();
}

}

std::optional<SJpegScanDemand> jpegScanDemandOf(std::span<const uint8_t> file, EJpegReading reading)
{
    if (file.size() < 2 || file[0] != jpegMarkerByte || file[1] != jpegStartOfImage)
        return std::nullopt;
    std::optional<SJpegScanDemand> demand;
    bool progressive = false;
    size_t frameComponents = 0;
    bool scanned = false;
    size_t at = 2;
    for (;;) {
        // As the decoder, skip whatever lies before a marker, and its fill
        // bytes.
        at = nextJpegMarkerByte(file, at);
        while (at < file.size() && file[at] == jpegMarkerByte)
            ++at;
        if (at + 2 >= file.size())
            break;
        const uint8_t marker = file[at++];
        if (marker == 0 || isStandAloneJpegMarker(marker))
            continue;
        if (marker == jpegEndOfImage)
            break;
        const uint32_t length = byteorder::bigEndian16(file.data() + at);
        // The decoder reads nothing of an application segment or comment
        // that is too short to hold its length, and goes on after it.
        if (length < 2 && isSkippedJpegSegment(marker)) {
            at += 2;
            continue;
        }
        if (length < 2 || length > file.size() - at)
            break;
        const std::span<const uint8_t> segment = file.subspan(at + 2, length - 2);
        at += length;
        if (isJpegFrameMarker(marker) && !demand) {
            const ECoding coding = jpegCodingOf(marker);
            const std::optional<SJpegFrame> frame = jpegFrameOf(segment);
            // Refused, whatever its data.
            if (coding == ECoding::jpegOther) {
                const uint64_t blocks = frame ? frame->pictureBlocks : 0;
                return SJpegScanDemand{coding, blocks, blocks};
            }
            if (!frame)
                return std::nullopt;
            demand = SJpegScanDemand{coding, frame->pictureBlocks, frame->pictureBlocks};
            progressive = isProgressiveJpegFrame(marker);
            frameComponents = frame->componentCount;
        } else if (marker == jpegStartOfScan) {
            // The decoder stops at a scan before the frame, or a scan
            // header without its component count: after a scan of a
            // progressive file, only once it has decoded it.
            if (!demand || segment.empty())
                break;
            const size_t end = endOfScanData(file, at);
            demand->scanBytes += end - at;
            at = end;
            if (scanned)
                continue;
            scanned = true;
            // As the decoder: a file of more than one scan is one whose
            // first scan leaves out a component, or a progressive one.
            const bool oneScan = !progressive && segment[0] >= frameComponents;
            const bool rowByRow = oneScan && reading == EJpegReading::pixels;
            if (rowByRow && demand->coding == ECoding::jpegHuffmanSequential)
                demand->demandedBlocks = roundedUpJpegQuotient(demand->pictureBlocks, jpegShownShareDivisor);
            if (!rowByRow && demand->coding == ECoding::jpegArithmeticRowByRow)
                demand->coding = ECoding::jpegArithmeticWholePicture;
            if (oneScan)
                return demand;
        }
    }
    if (!scanned)
        return std::nullopt;
    return demand;
}

std::vector<size_t> jpegHeaderSegmentEnds(std::span<const uint8_t> file)
{
    std::vector<size_t> ends;
    size_t at = 2;
    for (;;) {
        at = nextJpegMarkerByte(file, at);
        while (at < file.size() && file[at] == jpegMarkerByte)
            ++at;
        if (at + 2 >= file.size())
            break;
        const uint8_t marker = file[at++];
        if (marker == 0 || isStandAloneJpegMarker(marker))
            continue;
        if (marker == jpegEndOfImage)
            break;
        const uint32_t length = byteorder::bigEndian16(file.data() + at);
        if (length < 2 && isSkippedJpegSegment(marker)) {
            at += 2;
            ends.push_back(at);
            continue;
        }
        if (length < 2 || length > file.size() - at)
            break;
        at += length;
        if (marker == jpegStartOfScan)
            at = endOfScanData(file, at);
        else
            ends.push_back(at);
    }
    return ends;
}

bool jpegScanDataCanFillPicture(std::span<const uint8_t> file, EJpegReading reading)
{
    const std::optional<SJpegScanDemand> demand = jpegScanDemandOf(file, reading);
    return !demand || codingCanHold(demand->coding, demand->scanBytes, demand->demandedBlocks);
}

}
