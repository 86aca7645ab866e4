// The iterator over a whole chunk file: an 8-byte magic, a 64-bit
// little-endian payload length, then the top-level chunks.
#pragma once

#include "chunkfile/ChunkIterator.h"

namespace chf {

class CChunkFile : public CChunkIterator {
public:
    static constexpr uint32_t magicSize = 8;

    // Reads the magic and the payload length at the base stream's position;
    // the payload must lie within the stream. Takes its own reference to
    // `base`.
    static CChunkFile* open(CBaseStream* base);

    // The magic as text (shorter if it holds a zero byte).
    const char* getMagic() const { return m_magic; }

private:
    CChunkFile(CBaseStream* base, uint64_t start, uint64_t size, const char* magic);

    char m_magic[magicSize + 1];
};

}
