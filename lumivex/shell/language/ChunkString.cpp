/*
 * Decodes the numbers and strings of a chunk straight from its stream. A string read takes its
 * count through the number reader, then fills a local buffer piece by piece; the target changes
 * after the last piece has arrived, so a failed read leaves its old text.
 */
#include "lumivex/shell/language/ChunkString.h"

#include "byteorder/ByteOrder.h"
#include "chunkfile/StreamError.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace lvx {

namespace {

static_assert(std::endian::native == std::endian::little, "the units are read as they are stored, UTF-16LE");

// Units are read in pieces of this many bytes, so that a piece's byte count
// fits a stream read.
constexpr uint64_t pieceBytes = 65536;

}

uint64_t bytesLeft(chf::IStream& stream)
{
    const uint64_t size = stream.getSize();
    const uint64_t position = stream.getPosition();
    // A position at or past the end gives 0 instead of wrapping to a huge unsigned number.
    return position < size ? size - position : 0;
}

uint32_t readChunkUInt32(chf::IStream& stream)
{
    uint8_t bytes[4];
    stream.read(bytes, sizeof bytes);
    return byteorder::littleEndian32(bytes);
}

void readChunkString(chf::IStream& stream, langid::CText& target)
{
    const uint32_t count = readChunkUInt32(stream);
    if (count == 0) {
        langid::freeText(target);
        return;
    }
    // Widened first: a count of 0x80000000 would double to 0 in 32 bits and pass the size check.
    const uint64_t byteCount = uint64_t{count} * 2;
    if (byteCount > bytesLeft(stream))
        throw chf::CStreamError("language pack: a string runs past the end of its chunk");
    std::u16string units(count, u'\0');
    auto* bytes = reinterpret_cast<uint8_t*>(units.data());
    for (uint64_t done = 0; done < byteCount;) {
        const uint64_t piece = std::min(pieceBytes, byteCount - done);
        stream.read(bytes + done, static_cast<uint32_t>(piece));
        done += piece;
    }
    units.resize(count - 1);
    target.assign(std::move(units));
}

}
