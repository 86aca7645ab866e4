#include "redeye/RedEyeStream.h"

#include "byteorder/ByteOrder.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace imgu {

namespace {

constexpr int32_t streamVersion = 1;
constexpr int32_t headerLength = sizeof redoStreamHeader - 1;
static_assert(sizeof undoStreamHeader == sizeof redoStreamHeader);
// Words are read in pieces of this many, so a false word count costs no
// more memory than the stream holds.
constexpr int64_t wordsPerRead = 65536;
constexpr int32_t bytesPerWrite = 1 << 20;

class CStreamBytes {
public:
    void appendInt32(int32_t value) { appendWord(static_cast<uint32_t>(value)); }
    void appendWord(uint32_t word)
    {
        uint8_t little[4];
        for (int i = 0; i < 4; ++i)
            little[i] = static_cast<uint8_t>(word >> (8 * i));
        append(little, sizeof little);
    }
    void appendDouble(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        uint8_t little[8];
        for (int i = 0; i < 8; ++i)
            little[i] = static_cast<uint8_t>(bits >> (8 * i));
        append(little, sizeof little);
    }
    void appendHeader(const char* header)
    {
        appendInt32(headerLength);
        append(header, headerLength);
    }
    void append(const void* data, size_t count)
    {
        if (count == 0)
            return;
        const size_t at = bytes.size();
        bytes.resize(at + count);
        std::memcpy(bytes.data() + at, data, count);
    }

    std::vector<uint8_t> bytes;
};

[[noreturn]] void throwDamaged()
{
    throw korvo::CError(korvo::String("CImageModifier::handleUndoRedo - damaged Stream"));
}

// Reads little-endian values; the end of the stream is a damaged stream.
class CStreamReader {
public:
    explicit CStreamReader(korvo::IInStream& stream) : m_stream(stream) {}

    // False when the stream ends first.
    bool tryRead(uint8_t* buffer, int32_t count)
    {
        try {
            m_stream.readFully(buffer, count);
            return true;
        } catch (const korvo::CEndOfStreamError&) {
            return false;
        }
    }
    void read(uint8_t* buffer, int32_t count)
    {
        if (!tryRead(buffer, count))
            throwDamaged();
    }
    std::optional<int32_t> tryReadInt32()
    {
        uint8_t bytes[4];
        if (!tryRead(bytes, 4))
            return std::nullopt;
        return static_cast<int32_t>(byteorder::littleEndian32(bytes));
    }
    int32_t readInt32()
    {
        uint8_t bytes[4];
        read(bytes, 4);
        return static_cast<int32_t>(byteorder::littleEndian32(bytes));
    }
    void skipDoubles(int32_t count)
    {
        uint8_t bytes[8];
        for (int32_t i = 0; i < count; ++i)
            read(bytes, 8);
    }
    std::vector<uint32_t> readWords(int32_t count)
    {
        std::vector<uint32_t> words;
        std::vector<uint8_t> bytes;
        for (int64_t done = 0; done < count;) {
            const int64_t piece = std::min<int64_t>(wordsPerRead, count - done);
            bytes.resize(static_cast<size_t>(piece * 4));
            read(bytes.data(), static_cast<int32_t>(piece * 4));
            for (int64_t i = 0; i < piece; ++i)
                words.push_back(byteorder::littleEndian32(bytes.data() + i * 4));
            done += piece;
        }
        return words;
    }

private:
    korvo::IInStream& m_stream;
};

bool isRedEyeHeader(const uint8_t* text)
{
    return std::memcmp(text, redoStreamHeader, headerLength) == 0
        || std::memcmp(text, undoStreamHeader, headerLength) == 0;
}

// Checks that the records of the rows y0 .. y1 lie inside the picture and
// use up exactly the words.
void checkRecords(const std::vector<uint32_t>& words, int32_t y0, int32_t y1, int32_t width, int32_t height)
{
    if (y1 < y0) {
        if (!words.empty())
            throwDamaged();
        return;
    }
    if (y0 < 0 || y1 >= height)
        throwDamaged();
    size_t at = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        if (words.size() - at < 2)
            throwDamaged();
        const auto xStart = static_cast<int32_t>(words[at]);
        const auto count = static_cast<int32_t>(words[at + 1]);
        at += 2;
        if (xStart < 0 || count < 0 || int64_t{xStart} + count > width || words.size() - at < size_t(count))
            throwDamaged();
        at += size_t(count);
    }
    if (at != words.size())
        throwDamaged();
}

}

SRedEyeStreams buildRedEyeStreams(const SConstPixelPlane& pixels, const CCircleCorrection& correction,
                                  double centreX, double centreY, double radius)
{
    const SCircleBox& box = correction.getBox();
    CStreamBytes redo;
    CStreamBytes undo;
    redo.appendHeader(redoStreamHeader);
    undo.appendHeader(undoStreamHeader);
    for (CStreamBytes* stream : {&redo, &undo}) {
        stream->appendInt32(streamVersion);
        stream->appendDouble(centreX);
        stream->appendDouble(centreY);
        stream->appendDouble(radius);
        for (const int32_t value : {pixels.width, pixels.height, box.x0, box.x1, box.y0, box.y1})
            stream->appendInt32(value);
    }

    CStreamBytes redoWords;
    CStreamBytes undoWords;
    int64_t wordCount = 0;
    for (int32_t y = box.y0; y <= box.y1; ++y) {
        const SRowSpan span = correction.getRowSpan(y);
        for (CStreamBytes* words : {&redoWords, &undoWords}) {
            words->appendInt32(span.xStart);
            words->appendInt32(span.count);
        }
        for (int32_t x = span.xStart; x < span.xStart + span.count; ++x) {
            const uint32_t word = pixels.word(x, y);
            undoWords.appendWord(word);
            redoWords.appendWord(correction.correct(word, x, y));
        }
        wordCount += 2 + span.count;
    }
    redo.appendInt32(static_cast<int32_t>(wordCount));
    undo.appendInt32(static_cast<int32_t>(wordCount));
    redo.append(redoWords.bytes.data(), redoWords.bytes.size());
    undo.append(undoWords.bytes.data(), undoWords.bytes.size());
    return {std::move(redo.bytes), std::move(undo.bytes)};
}

void writeAllBytes(korvo::IOutStream& stream, const std::vector<uint8_t>& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const auto piece = static_cast<int32_t>(std::min<size_t>(bytesPerWrite, bytes.size() - at));
        stream.write(bytes.data() + at, piece);
        at += size_t(piece);
    }
}

void applyRedEyeStream(const SPixelPlane& pixels, korvo::IInStream& stream)
{
    CStreamReader reader(stream);
    const std::optional<int32_t> length = reader.tryReadInt32();
    if (!length || *length != headerLength)
        return;
    uint8_t header[headerLength];
    if (!reader.tryRead(header, headerLength) || !isRedEyeHeader(header))
        return;

    reader.readInt32(); // version
    reader.skipDoubles(3); // the circle
    const int32_t width = reader.readInt32();
    const int32_t height = reader.readInt32();
    reader.readInt32(); // x0
    reader.readInt32(); // x1
    const int32_t y0 = reader.readInt32();
    const int32_t y1 = reader.readInt32();
    const int32_t wordCount = reader.readInt32();
    if (width != pixels.width || height != pixels.height)
        throw korvo::CError(korvo::String("CImageModifier::handleUndoRedo - Stream of another Image size"));
    if (wordCount < 0)
        throwDamaged();
    const std::vector<uint32_t> words = reader.readWords(wordCount);
    checkRecords(words, y0, y1, width, height);

    size_t at = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        const auto xStart = static_cast<int32_t>(words[at]);
        const auto count = static_cast<int32_t>(words[at + 1]);
        at += 2;
        for (int32_t x = xStart; x < xStart + count; ++x)
            pixels.setWord(x, y, words[at++]);
    }
}

}
