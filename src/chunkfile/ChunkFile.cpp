/*
 * Reads the file header, a magic followed by an eight-byte little-endian payload length, and wraps
 * the payload in an iterator without a parent, which makes it the outermost holder of the windows
 * opened below it.
 */
#include "chunkfile/ChunkFile.h"

#include "byteorder/ByteOrder.h"

#include "chunkfile/StreamError.h"

#include <cstring>

namespace chf {

CChunkFile* CChunkFile::open(CBaseStream* base)
{
    uint8_t header[magicSize + 8];
    base->read(header, sizeof header);
    const uint64_t length = byteorder::littleEndian64(header + magicSize);
    const uint64_t start = base->getPosition();
    const uint64_t size = base->getSize();
    // Compared by subtraction, because start + length could overflow for a huge stored length.
    if (start > size || length > size - start)
        throw CStreamError("chunk file: the payload length runs past the end of the file");
    return new CChunkFile(base, start, length, reinterpret_cast<const char*>(header));
}

CChunkFile::CChunkFile(CBaseStream* base, uint64_t start, uint64_t size, const char* magic)
    : CChunkIterator(nullptr, base, start, size)
{
    std::memcpy(m_magic, magic, magicSize);
    m_magic[magicSize] = '\0';
}

}
