// A file read forward from an offset, a chunk at a time, for a decoder that
// walks its bytes once in order: the file is never held whole beside the
// picture it decodes into.
#pragma once

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/FileReader.h"

#include <cstddef>
#include <cstdint>

namespace lvx {

class CForwardFileReader {
public:
    // Reads from `offset` of the open file, which outlives the reader.
    CForwardFileReader(CFileReader& file, uint64_t offset);

    // The next `count` bytes, valid until the next call; null when the file
    // does not hold them all or cannot be read (and at every later call).
    const uint8_t* next(size_t count)
    {
        if (count <= static_cast<size_t>(m_end - m_at)) {
            const uint8_t* bytes = m_at;
            m_at += count;
            return bytes;
        }
        return nextAfterRefill(count);
    }

    // Passes over the next `count` bytes; false as next.
    bool skip(uint64_t count);

    // The bytes handed out or passed over since the offset.
    uint64_t consumed() const;

private:
    const uint8_t* nextAfterRefill(size_t count);
    void fail();

    CFileReader& m_file;
    uint64_t m_start;
    // Where in the file the buffered bytes end.
    uint64_t m_bufferEnd;
    FileBytes m_buffer;
    const uint8_t* m_at = nullptr;
    const uint8_t* m_end = nullptr;
    bool m_failed = false;
};

}
