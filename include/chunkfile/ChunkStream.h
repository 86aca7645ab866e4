// A window onto one chunk's payload inside a base stream.
//
// The stream holds a reference to its parent iterator (if any) and to the base
// stream. Writing past the window's end grows the chunk and every enclosing
// chunk; the new sizes reach the file when the streams are destroyed. Reads,
// inserts and erases are confined to the window; an erase that would cut into
// an open chunk's header or payload, or an insert inside an open chunk's
// header, is refused before any byte moves.
//
//   base stream: ... | tag | size | payload ............ | next chunk ...
//                                 ^start                 ^start + size
#pragma once

#include "chunkfile/BaseStream.h"
#include "chunkfile/ChunkSpaceListener.h"

namespace chf {

class CChunkStream : public IStream, public IChunkSpaceListener {
public:
    static constexpr uint64_t headerSize = 12;

    void retain() override;
    void release() override;

    uint64_t getPosition() override;
    uint64_t getSize() override;
    // Sets the window position; checked by the next access, not here.
    void seek(uint64_t position) override;
    void write(const void* buffer, uint32_t count) override;
    void read(void* buffer, uint32_t count) override;
    void insert(uint64_t count) override;
    void erase(uint64_t count) override;

    void spaceInserted(CChunkStream* source, uint64_t offset, uint64_t count, uint64_t origin) override;
    void spaceRemoved(CChunkStream* source, uint64_t offset, uint64_t count) override;

protected:
    CChunkStream(IChunkHolder* parent, CBaseStream* base, uint64_t start, uint64_t size);
    ~CChunkStream() override;

    // Whether bytes inserted at `offset` through the window starting at
    // `origin` land in the payload [start, start + size].
    static bool payloadTakesInsertion(uint64_t start, uint64_t size, uint64_t offset, uint64_t origin);
    void adjustWindowForInsertion(uint64_t offset, uint64_t count, uint64_t origin);
    void adjustWindowForRemoval(uint64_t offset, uint64_t count);
    // Throws CStreamError when removing the range (or inserting at its
    // offset, for a count of 0) would cut into this window or, for an
    // iterator, into any window opened below it.
    virtual void checkSpliceBelow(uint64_t offset, uint64_t count) const;
    void checkSpliceInFile(uint64_t offset, uint64_t count);
    void seekBase(uint64_t windowPosition);

    uint32_t m_referenceCount = 1;
    IChunkHolder* m_parent;
    CBaseStream* m_base;
    uint64_t m_start;
    uint64_t m_size;
    uint64_t m_position = 0;
    uint64_t m_writtenSize;
    CChunkStream* m_nextSibling = nullptr;
    CChunkStream* m_previousSibling = nullptr;
    bool m_removed = false;

    friend class CChunkIterator;
};

}
