// Walks the chunks inside a window and opens streams and iterators on them.
//
// The iterator keeps a list of the children opened from it (without
// references; each child holds one on the iterator) and passes space
// notifications down to them and up to its own parent.
#pragma once

#include "chunkfile/ChunkStream.h"

namespace chf {

class CChunkIterator : public CChunkStream, public IChunkHolder {
public:
    // Back before the first chunk.
    void rewind();
    // Moves to the next chunk; false, with no current chunk, when fewer than
    // 12 bytes of the window are left. A chunk whose size runs past the window
    // ends the sequence with CStreamError.
    bool next();
    uint32_t getTag() const;

    // A new stream or iterator over the current chunk's payload; CStreamError
    // without a current chunk.
    CChunkStream* openStream();
    CChunkIterator* openIterator();

    void spaceInserted(CChunkStream* source, uint64_t offset, uint64_t count, uint64_t origin) override;
    void spaceRemoved(CChunkStream* source, uint64_t offset, uint64_t count) override;

    void retainHolder() override;
    void releaseHolder() override;
    void removeChild(CChunkStream* child) override;
    void checkSplice(uint64_t offset, uint64_t count) override;

protected:
    CChunkIterator(IChunkHolder* parent, CBaseStream* base, uint64_t start, uint64_t size);

    void checkSpliceBelow(uint64_t offset, uint64_t count) const override;

private:
    void adjustCurrentForInsertion(uint64_t windowOffset, uint64_t count, uint64_t origin);
    void adjustCurrentForRemoval(uint64_t windowOffset, uint64_t count);
    void clearCurrent(uint64_t nextHeaderOffset);
    void addChild(CChunkStream* child);
    uint64_t currentPayloadStart() const;

    CChunkStream* m_firstChild = nullptr;
    uint32_t m_tag = 0;
    uint64_t m_currentSize = 0;
    uint64_t m_currentOffset = 0;
    bool m_hasCurrent = false;
};

}
