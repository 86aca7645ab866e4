// The byte-stream interface of the chunk-file library.
//
// Objects of the library count their references without atomics (one thread
// per file) and are born with one reference, which the creator releases.
// Every failure throws chf::CStreamError.
#pragma once

#include <cstdint>

namespace chf {

class IStream {
public:
    virtual void retain() = 0;
    virtual void release() = 0;

    virtual uint64_t getPosition() = 0;
    virtual uint64_t getSize() = 0;
    virtual void seek(uint64_t position) = 0;

    virtual void write(const void* buffer, uint32_t count) = 0;
    // Reads exactly `count` bytes.
    virtual void read(void* buffer, uint32_t count) = 0;

    // Opens a gap of `count` bytes at the position; the bytes there keep
    // their former contents until written.
    virtual void insert(uint64_t count) = 0;
    // Removes `count` bytes at the position.
    virtual void erase(uint64_t count) = 0;

protected:
    virtual ~IStream() = default;
};

}
