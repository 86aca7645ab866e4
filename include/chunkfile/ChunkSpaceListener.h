// Notifications that keep open chunk windows consistent when bytes are
// inserted into or removed from the base stream.
#pragma once

#include <cstdint>

namespace chf {

class CChunkStream;

class IChunkSpaceListener {
public:
    // `offset` is absolute in the base stream. `source` is the chunk stream the
    // change came from, or null when a parent passes it down. `origin` is the
    // start of the window the bytes were inserted through: bytes inserted at a
    // window's very end belong to it only when they came from inside it.
    virtual void spaceInserted(CChunkStream* source, uint64_t offset, uint64_t count, uint64_t origin) = 0;
    virtual void spaceRemoved(CChunkStream* source, uint64_t offset, uint64_t count) = 0;

protected:
    virtual ~IChunkSpaceListener() = default;
};

// The parent of open chunk streams: children hold a reference to it and tell
// it when they grow or shrink.
class IChunkHolder : public IChunkSpaceListener {
public:
    virtual void retainHolder() = 0;
    virtual void releaseHolder() = 0;
    virtual void removeChild(CChunkStream* child) = 0;
    // Throws CStreamError when removing `count` bytes at `offset`, or for 0
    // inserting bytes there, would cut into an open chunk anywhere in the
    // file.
    virtual void checkSplice(uint64_t offset, uint64_t count) = 0;
};

}
