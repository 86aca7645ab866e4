/*
 * Shifts the bytes after the current position to open or close a gap in a stream that offers just
 * seeking, reading, writing and resizing. insert and erase both copy the tail through one block
 * buffer, allocated on first use, so the memory needed does not grow with the tail. Once they have
 * moved bytes they leave the position where the last access ended, so a caller has to seek again.
 */
#include "chunkfile/BaseStream.h"

#include "chunkfile/StreamError.h"

#include <algorithm>

namespace chf {

CBaseStream::~CBaseStream() = default;

void CBaseStream::retain()
{
    ++m_referenceCount;
}

void CBaseStream::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

uint8_t* CBaseStream::blockBuffer()
{
    if (!m_blockBuffer)
        m_blockBuffer = std::make_unique<uint8_t[]>(blockSize);
    return m_blockBuffer.get();
}

void CBaseStream::insert(uint64_t count)
{
    if (count == 0)
        return;
    const uint64_t position = getPosition();
    const uint64_t size = getSize();
    // At or past the end there is no tail to move, and extendTo also fills the gap between the old
    // end and position.
    if (position >= size) {
        extendTo(position + count);
        return;
    }
    // The first block moved must not land beyond the end. With size 100, position 40, count 70 and
    // a tail that fits one block, the block starts at 40 and goes to 110, so the stream is first
    // extended to 110; writing the 60 bytes then ends it at 170.
    const uint64_t lastBlockStart = std::max(size > blockSize ? size - blockSize : 0, position);
    if (lastBlockStart + count > size)
        extendTo(lastBlockStart + count);
    uint8_t* buffer = blockBuffer();
    // Move the tail back to front, so no block overwrites bytes not yet moved.
    for (uint64_t end = size; end > position;) {
        const uint64_t blockStart = std::max(end > blockSize ? end - blockSize : 0, position);
        const auto length = static_cast<uint32_t>(end - blockStart);
        seek(blockStart);
        read(buffer, length);
        seek(blockStart + count);
        write(buffer, length);
        end = blockStart;
    }
}

void CBaseStream::erase(uint64_t count)
{
    if (count == 0)
        return;
    const uint64_t position = getPosition();
    const uint64_t size = getSize();
    // Testing position first keeps size - position from wrapping around.
    if (position > size || count > size - position)
        throw CStreamError("chunk file: erase past the end of the stream");
    uint8_t* buffer = blockBuffer();
    // Front to back is right here because each block moves down. With size 100, position 20 and
    // count 30, bytes 50 to 99 go to 20 to 69 and the size becomes 70.
    for (uint64_t from = position + count; from < size;) {
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(blockSize, size - from));
        seek(from);
        read(buffer, length);
        seek(from - count);
        write(buffer, length);
        from += length;
    }
    setSize(size - count);
}

void CBaseStream::extendTo(uint64_t size)
{
    const uint64_t position = getPosition();
    uint64_t current = getSize();
    if (current >= size)
        return;
    uint8_t* buffer = blockBuffer();
    seek(current);
    while (current < size) {
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(blockSize, size - current));
        write(buffer, length);
        current += length;
    }
    seek(position);
}

}
