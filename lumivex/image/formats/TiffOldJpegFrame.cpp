#include "lumivex/image/formats/TiffOldJpegFrame.h"

#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace lvx {

namespace {

// The tallest row of blocks: 4 x 8 rows, at the most vertical sampling.
constexpr uint64_t oldJpegTallestBlockRow = 32;

// The lossless coding's frame, which the old-style decoder takes too.
constexpr uint8_t oldJpegLosslessFrame = 0xC3;

// The stream's bytes read at a time.
constexpr uint64_t oldJpegBytesAtOnce = 4096;

// Bytes of the file, from `start` up to `end`.
struct SFileSpan {
    uint64_t start = 0;
    uint64_t end = 0;
};

// The old-style decoder's stream, a byte at a time, up to a most of bytes
// taken.
class COldJpegStream {
public:
    COldJpegStream(CFileReader& file, std::vector<SFileSpan> spans, uint64_t mostBytes)
        : m_file(file)
        , m_spans(std::move(spans))
        , m_mostBytes(mostBytes)
    {
    }

    // The next byte, left in the stream; none at its end.
    std::optional<uint8_t> peek()
    {
        if (!readAhead())
            return std::nullopt;
        return m_piece[m_pieceAt];
    }

    std::optional<uint8_t> take()
    {
        const std::optional<uint8_t> byte = peek();
        if (byte) {
            ++m_pieceAt;
            ++m_taken;
        }
        return byte;
    }

    // Two bytes, big-endian.
    std::optional<uint16_t> takeWord()
    {
        const std::optional<uint8_t> high = take();
        const std::optional<uint8_t> low = high ? take() : std::nullopt;
        if (!low)
            return std::nullopt;
        return static_cast<uint16_t>(*high << 8 | *low);
    }

    bool skip(uint64_t count)
    {
        for (; count > 0; --count) {
            if (!take())
                return false;
        }
        return true;
    }

private:
    // Whether a byte is ready, reading the next piece when none is.
    bool readAhead()
    {
        while (m_pieceAt == m_piece.size()) {
            if (m_taken >= m_mostBytes || m_span == m_spans.size())
                return false;
            const SFileSpan& span = m_spans[m_span];
            const uint64_t count = std::min(oldJpegBytesAtOnce, span.end - m_spanAt);
            if (!m_file.read(m_spanAt, static_cast<size_t>(count), m_piece))
                return false;
            m_pieceAt = 0;
            m_spanAt += count;
            if (m_spanAt == span.end && ++m_span < m_spans.size())
                m_spanAt = m_spans[m_span].start;
        }
        return true;
    }

    CFileReader& m_file;
    std::vector<SFileSpan> m_spans;
    uint64_t m_mostBytes;
    size_t m_span = 0;
    uint64_t m_spanAt = m_spans.empty() ? 0 : m_spans.front().start;
    FileBytes m_piece;
    size_t m_pieceAt = 0;
    uint64_t m_taken = 0;
};

// The spans of the decoder's stream: the interchange format's bytes, cut
// at the file's end, then each block's, as the decoder skips a block at
// offset 0, past the file's end or of no bytes.
std::optional<std::vector<SFileSpan>> oldJpegStreamSpans(CTiffDirectory& directory, CFileReader& file,
                                                         const STiffSampleLayout& layout, STiffPictureSize size)
{
    const uint64_t fileSize = file.size();
    const std::optional<uint64_t> interchange = directory.value(tifftag::jpegInterchangeFormat, 0);
    const std::optional<uint64_t> interchangeLength = directory.value(tifftag::jpegInterchangeFormatLength, 0);
    const std::optional<STiffPixelData> data = readTiffPixelData(directory, layout, size, fileSize);
    const bool tiled = layout.blocks == ETiffBlocks::tiles;
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> byteCounts;
    if (!interchange || !interchangeLength || !data
        || !directory.values(tiled ? tifftag::tileOffsets : tifftag::stripOffsets, data->blocks, offsets)
        || !directory.values(tiled ? tifftag::tileByteCounts : tifftag::stripByteCounts, data->blocks, byteCounts))
        return std::nullopt;
    std::vector<SFileSpan> spans;
    if (*interchange != 0 && *interchange < fileSize) {
        const uint64_t length = *interchangeLength == 0 || *interchangeLength > fileSize - *interchange
            ? fileSize - *interchange
            : *interchangeLength;
        spans.push_back({*interchange, *interchange + length});
    }
    for (size_t block = 0; block < offsets.size(); ++block) {
        if (offsets[block] != 0 && offsets[block] < fileSize && byteCounts[block] != 0)
            spans.push_back(
                {offsets[block], offsets[block] + std::min(byteCounts[block], fileSize - offsets[block])});
    }
    return spans;
}

struct SOldJpegFrameSides {
    uint64_t width = 0;
    uint64_t height = 0;
};

// The largest frame the picture's blocks may hold.
std::optional<SOldJpegFrameSides> largestOldJpegFrame(CTiffDirectory& directory, const STiffSampleLayout& layout,
                                                      STiffPictureSize size)
{
    uint64_t width = size.width;
    uint64_t height = size.height;
    if (layout.blocks == ETiffBlocks::tiles) {
        const std::optional<uint64_t> tileWidth = directory.value(tifftag::tileWidth, 0);
        const std::optional<uint64_t> tileLength = directory.value(tifftag::tileLength, 0);
        if (!tileWidth || !tileLength || *tileLength == 0)
            return std::nullopt;
        width = *tileWidth;
        height = (size.height + *tileLength - 1) / *tileLength * *tileLength;
    }
    return SOldJpegFrameSides{
        width, (height + oldJpegTallestBlockRow - 1) / oldJpegTallestBlockRow * oldJpegTallestBlockRow};
}

// Whether the frame segment after its marker fits, and is skipped.
bool oldJpegFrameSegmentFits(COldJpegStream& stream, SOldJpegFrameSides largest)
{
    // Its length, precision, height and width; then the components'.
    const std::optional<uint16_t> length = stream.takeWord();
    const std::optional<uint8_t> precision = length && *length >= 7 ? stream.take() : std::nullopt;
    const std::optional<uint16_t> height = precision ? stream.takeWord() : std::nullopt;
    const std::optional<uint16_t> width = height ? stream.takeWord() : std::nullopt;
    return width && *width >= 1 && *height >= 1 && *width <= largest.width && *height <= largest.height
        && stream.skip(*length - 7u);
}

// Whether the segment after a marker that holds one is skipped, its length
// at least `leastLength`.
bool oldJpegSegmentSkipped(COldJpegStream& stream, uint16_t leastLength)
{
    const std::optional<uint16_t> length = stream.takeWord();
    return length && *length >= leastLength && stream.skip(*length - 2u);
}

bool isOldJpegFrameMarker(uint8_t code)
{
    return code == jpegBaselineFrame || code == jpegExtendedFrame || code == oldJpegLosslessFrame;
}

bool isOldJpegSkippedMarker(uint8_t code)
{
    return code == jpegComment || (code >= jpegFirstApplication && code <= jpegLastApplication);
}

}

bool tiffOldJpegFrameFits(CTiffDirectory& directory, CFileReader& file, const STiffSampleLayout& layout,
                          STiffPictureSize size)
{
    const std::optional<std::vector<SFileSpan>> spans = oldJpegStreamSpans(directory, file, layout, size);
    const std::optional<SOldJpegFrameSides> largest = largestOldJpegFrame(directory, layout, size);
    if (!spans || !largest)
        return false;
    COldJpegStream stream(file, *spans, file.size());
    bool frameMet = false;
    // The markers up to the first scan; a byte that starts no marker ends
    // them too (without a frame among them, the decoder makes its own).
    for (;;) {
        const std::optional<uint8_t> first = stream.peek();
        if (!first)
            return false;
        if (*first != jpegMarkerByte)
            return true;
        std::optional<uint8_t> code = stream.take();
        while (code == jpegMarkerByte)
            code = stream.take();
        if (!code)
            return false;
        if (*code == jpegStartOfScan)
            return true;
        bool read = true;
        if (isOldJpegFrameMarker(*code)) {
            // The decoder refuses a second frame.
            read = !frameMet && oldJpegFrameSegmentFits(stream, *largest);
            frameMet = true;
        } else if (isOldJpegSkippedMarker(*code)) {
            read = oldJpegSegmentSkipped(stream, 2);
        } else if (*code == jpegQuantizationTables || *code == jpegHuffmanTables || *code == jpegRestartInterval) {
            read = oldJpegSegmentSkipped(stream, 3);
        } else if (*code != jpegStartOfImage) {
            // A marker the decoder refuses.
            return false;
        }
        if (!read)
            return false;
    }
}

}
