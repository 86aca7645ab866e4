/*
 * Presents one chunk's payload as a stream of its own, a window of m_size bytes at m_start in the
 * shared base stream. Writes past the end and insertions enlarge the window and the chunks around
 * it, while the size field in the file is updated only on destruction. insert and erase first
 * check the change against the open windows, then change the base, then adjust the bookkeeping, so
 * a refused change leaves everything as it was.
 */
#include "chunkfile/ChunkStream.h"

#include "chunkfile/StreamError.h"

#include <algorithm>

namespace chf {

CChunkStream::CChunkStream(IChunkHolder* parent, CBaseStream* base, uint64_t start, uint64_t size)
    : m_parent(parent)
    , m_base(base)
    , m_start(start)
    , m_size(size)
    , m_writtenSize(size)
{
    if (m_parent)
        m_parent->retainHolder();
    m_base->retain();
}

// The size goes out first, while the base is still held. The stream leaves its parent's list
// before giving up the reference, since that release may delete the parent.
CChunkStream::~CChunkStream()
{
    // For a removed chunk the header is gone, and writing the field would overwrite unrelated
    // bytes.
    if (m_size != m_writtenSize && !m_removed) {
        uint8_t field[8];
        for (int i = 0; i < 8; ++i)
            field[i] = static_cast<uint8_t>(m_size >> (8 * i));
        try {
            // The size field takes the eight bytes directly before the payload, for a chunk and
            // for the whole file alike.
            m_base->seek(m_start - sizeof field);
            m_base->write(field, sizeof field);
        } catch (const CStreamError&) {
            // Nothing can report it from here; the size field keeps its old value.
        }
    }
    if (m_parent) {
        m_parent->removeChild(this);
        m_parent->releaseHolder();
    }
    m_base->release();
}

void CChunkStream::retain()
{
    ++m_referenceCount;
}

void CChunkStream::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

uint64_t CChunkStream::getPosition()
{
    return m_position;
}

uint64_t CChunkStream::getSize()
{
    return m_size;
}

// Accepts a position past the end: read then throws, and write fills the gap by growing the chunk.
void CChunkStream::seek(uint64_t position)
{
    m_position = position;
}

void CChunkStream::seekBase(uint64_t windowPosition)
{
    m_base->seek(m_start + windowPosition);
}

void CChunkStream::read(void* buffer, uint32_t count)
{
    if (m_position > m_size || count > m_size - m_position)
        throw CStreamError("chunk file: read past the end of a chunk");
    seekBase(m_position);
    m_base->read(buffer, count);
    m_position += count;
}

void CChunkStream::write(const void* buffer, uint32_t count)
{
    uint64_t end = 0;
    if (__builtin_add_overflow(m_position, uint64_t{count}, &end))
        throw CStreamError("chunk file: write position out of range");
    if (end > m_size) {
        // Includes a gap before the position: with size 10, position 15 and count 4, end is 19 and
        // 9 bytes are inserted.
        const uint64_t missing = end - m_size;
        seekBase(m_size);
        m_base->insert(missing);
        // The parent skips this stream as the source, so m_size is raised here, and only
        // afterwards because the call needs the old end.
        if (m_parent)
            m_parent->spaceInserted(this, m_start + m_size, missing, m_start);
        m_size += missing;
    }
    // Inserting may have moved the base position.
    seekBase(m_position);
    m_base->write(buffer, count);
    m_position = end;
}

void CChunkStream::insert(uint64_t count)
{
    if (m_position > m_size)
        throw CStreamError("chunk file: insert past the end of a chunk");
    // An insertion is checked as a removal of no bytes. m_position stays put, so a following write
    // fills the new space.
    checkSpliceInFile(m_start + m_position, 0);
    seekBase(m_position);
    m_base->insert(count);
    spaceInserted(this, m_start + m_position, count, m_start);
}

void CChunkStream::erase(uint64_t count)
{
    if (m_position > m_size || count > m_size - m_position)
        throw CStreamError("chunk file: erase past the end of a chunk");
    if (count == 0)
        return;
    checkSpliceInFile(m_start + m_position, count);
    seekBase(m_position);
    m_base->erase(count);
    spaceRemoved(this, m_start + m_position, count);
}

// Every open window of the file hangs below the outermost holder.
void CChunkStream::checkSpliceInFile(uint64_t offset, uint64_t count)
{
    if (m_parent)
        m_parent->checkSplice(offset, count);
    else
        checkSpliceBelow(offset, count);
}

// A chunk may lose bytes inside its payload, or go as a whole with its header,
// and bytes may come anywhere but inside its header; anything else would
// leave a header that no longer matches its payload.
void CChunkStream::checkSpliceBelow(uint64_t offset, uint64_t count) const
{
    // The window of a removed chunk no longer stands for bytes in the file.
    if (m_removed)
        return;
    const uint64_t headerStart = m_start - headerSize;
    const uint64_t end = m_start + m_size;
    const uint64_t removedEnd = offset + count;
    // For a header from 88 to 100 and a payload from 100 to 120, removing 80 to 88 is apart, 105
    // to 120 is inside and 88 to 120 is the whole chunk, but 90 to 110 fits no case and throws.
    const bool apart = removedEnd <= headerStart || offset >= end;
    const bool insidePayload = offset >= m_start && removedEnd <= end;
    const bool wholeChunk = offset <= headerStart && removedEnd >= end;
    if (!apart && !insidePayload && !wholeChunk)
        throw CStreamError("chunk file: the change cuts into an open chunk");
}

// Bytes inserted exactly at the end are inside only when they came through
// this window or one within it; from outside they follow the chunk.
bool CChunkStream::payloadTakesInsertion(uint64_t start, uint64_t size, uint64_t offset, uint64_t origin)
{
    if (offset < start)
        return false;
    const uint64_t payloadOffset = offset - start;
    // For a payload from 100 to 120 and an insertion at 120, an origin of 112 belongs to a nested
    // window and counts as inside; an origin of 50 belongs to an enclosing one and does not.
    return payloadOffset < size || (payloadOffset == size && origin >= start && origin <= offset);
}

void CChunkStream::adjustWindowForInsertion(uint64_t offset, uint64_t count, uint64_t origin)
{
    if (offset < m_start)
        m_start += count;
    else if (payloadTakesInsertion(m_start, m_size, offset, origin))
        m_size += count;
}

void CChunkStream::adjustWindowForRemoval(uint64_t offset, uint64_t count)
{
    const uint64_t end = m_start + m_size;
    if (offset >= m_start) {
        if (offset <= end)
            m_size -= std::min(count, end - offset);
    } else if (offset + count < end) {
        // Because of the earlier check, a removal that starts before the payload and stops short
        // of its end lies wholly before the header. The strict comparison matters for an empty
        // chunk: with start and end both 100, removing 88 to 100 must mark it removed, not shift
        // it.
        m_start -= count;
    } else {
        m_removed = true;
    }
}

// A change made through this stream also changes every enclosing chunk.
void CChunkStream::spaceInserted(CChunkStream* source, uint64_t offset, uint64_t count, uint64_t origin)
{
    adjustWindowForInsertion(offset, count, origin);
    if (source && m_parent)
        m_parent->spaceInserted(this, offset, count, origin);
}

void CChunkStream::spaceRemoved(CChunkStream* source, uint64_t offset, uint64_t count)
{
    adjustWindowForRemoval(offset, count);
    if (source && m_parent)
        m_parent->spaceRemoved(this, offset, count);
}

}
