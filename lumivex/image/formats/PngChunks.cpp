#include "lumivex/image/formats/PngChunks.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include "lumivex/image/FileReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::ECoding;

namespace {

constexpr std::array<uint8_t, 8> pngFileSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Length and type before the data, CRC after it.
constexpr uint64_t chunkHeadBytes = 8;
constexpr uint64_t chunkFrameBytes = chunkHeadBytes + 4;
constexpr uint32_t ihdrDataBytes = 13;
constexpr uint8_t greyColourType = 0;
constexpr uint32_t largestChunkData = 0x7FFFFFFF;
// The chunk heads are read in windows of this size.
constexpr size_t chunkWindowBytes = size_t{64} << 10;

bool isChunkType(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The type's first letter in lower case.
bool isAncillary(const uint8_t* type)
{
    return (type[0] & 0x20) != 0;
}

// The samples a pixel has in the colour type; 0 for a bit depth the colour
// type does not allow or an unknown colour type.
uint32_t samplesPerPixel(uint8_t colourType, uint8_t bitDepth)
{
    const bool anyDepth = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    const bool wholeBytes = bitDepth == 8 || bitDepth == 16;
    switch (colourType) {
    case 0: // grey
        return anyDepth ? 1 : 0;
    case 2: // red, green, blue
        return wholeBytes ? 3 : 0;
    case 3: // palette index
        return anyDepth && bitDepth != 16 ? 1 : 0;
    case 4: // grey, alpha
        return wholeBytes ? 2 : 0;
    case 6: // red, green, blue, alpha
        return wholeBytes ? 4 : 0;
    default:
        return 0;
    }
}

// Reads a file's chunk heads, a window of bytes at a time.
class CPngChunkReader {
public:
    explicit CPngChunkReader(const std::string& utf8Path) : m_file(utf8Path) {}

    bool isOpen() const { return m_file.isOpen(); }
    uint64_t fileSize() const { return m_file.size(); }
    // The `count` bytes at `offset` (at most a window's); null when the
    // file does not hold them or cannot be read.
    const uint8_t* bytesAt(uint64_t offset, size_t count)
    {
        if (offset < m_windowStart || offset + count > m_windowStart + m_window.size()) {
            if (offset > m_file.size() || count > m_file.size() - offset)
                return nullptr;
            m_windowStart = offset;
            if (!m_file.read(offset,
                             static_cast<size_t>(std::min<uint64_t>(chunkWindowBytes, m_file.size() - offset)),
                             m_window)) {
                m_window.clear();
                return nullptr;
            }
        }
        return m_window.data() + (offset - m_windowStart);
    }

private:
    CFileReader m_file;
    FileBytes m_window;
    uint64_t m_windowStart = 0;
};

// Walks the chunks after IHDR, which ends at `offset`, up to IEND.
void walkPngChunks(CPngChunkReader& reader, uint64_t offset, SPngFile& file)
{
    bool transparencySeen = false;
    for (;;) {
        const uint8_t* head = reader.bytesAt(offset, chunkHeadBytes);
        if (!head)
            return;
        const uint32_t length = byteorder::bigEndian32(head);
        const uint8_t* type = head + 4;
        if (length > largestChunkData || chunkFrameBytes + length > reader.fileSize() - offset)
            return;
        if (isChunkType(type, "IEND")) {
            file.chunksInFile = true;
            return;
        }
        if (isChunkType(type, "tRNS") && !transparencySeen && file.imageDataBytes == 0) {
            transparencySeen = true;
            const uint8_t* level = reader.bytesAt(offset + chunkHeadBytes, 2);
            if (file.colourType == greyColourType && length == 2 && level)
                file.greyTransparentLevel = byteorder::bigEndian16(level);
        }
        if (isChunkType(type, "IDAT"))
            file.imageDataBytes += length;
        else if (isAncillary(type) && length > SPngFile::largestAncillaryData)
            file.largeAncillaryChunks.push_back({offset, chunkFrameBytes + length});
        offset += chunkFrameBytes + length;
    }
}

}

uint64_t SPngFile::sampleBytes() const
{
    const uint64_t rowBytes = (uint64_t{width} * samplesPerPixel(colourType, bitDepth) * bitDepth + 7) / 8;
    return rowBytes * height;
}

bool SPngFile::fileHoldsPixels() const
{
    return chunksInFile && codingCanHold(ECoding::pngDeflate, imageDataBytes, sampleBytes());
}

std::optional<SPngFile> readPngFile(const std::string& utf8Path)
{
    CPngChunkReader reader(utf8Path);
    if (!reader.isOpen())
        return std::nullopt;
    const uint8_t* start = reader.bytesAt(0, pngFileSignature.size() + chunkHeadBytes + ihdrDataBytes);
    if (!start || !std::equal(pngFileSignature.begin(), pngFileSignature.end(), start))
        return std::nullopt;
    const uint8_t* head = start + pngFileSignature.size();
    if (byteorder::bigEndian32(head) != ihdrDataBytes || !isChunkType(head + 4, "IHDR"))
        return std::nullopt;
    // Width, height, bit depth, colour type, ...
    const uint8_t* header = head + chunkHeadBytes;
    SPngFile file;
    file.width = byteorder::bigEndian32(header);
    file.height = byteorder::bigEndian32(header + 4);
    file.bitDepth = header[8];
    file.colourType = header[9];
    if (samplesPerPixel(file.colourType, file.bitDepth) == 0)
        return std::nullopt;
    walkPngChunks(reader, pngFileSignature.size() + chunkFrameBytes + ihdrDataBytes, file);
    return file;
}

std::optional<FileBytes> readPngWithoutLargeChunks(const std::string& utf8Path, const SPngFile& screened)
{
    CFileReader reader(utf8Path);
    if (!reader.isOpen())
        return std::nullopt;
    // The bytes between the large chunks, read piece by piece: the large
    // chunks are never in memory.
    FileBytes kept;
    FileBytes piece;
    uint64_t from = 0;
    const auto keepUpTo = [&](uint64_t end) {
        if (end < from || !reader.read(from, static_cast<size_t>(end - from), piece))
            return false;
        kept.insert(kept.end(), piece.begin(), piece.end());
        return true;
    };
    for (const SPngChunkSpan& chunk : screened.largeAncillaryChunks) {
        if (!keepUpTo(chunk.offset))
            return std::nullopt;
        from = chunk.offset + chunk.bytes;
    }
    if (!keepUpTo(reader.size()))
        return std::nullopt;
    return kept;
}

}
