/*
 * Walks chunks laid end to end inside a window, each a four-byte tag and an eight-byte
 * little-endian size before its payload, and opens the current one as a plain stream or a nested
 * iterator. Opened children are linked into a list and hold a reference to their iterator. When a
 * splice changes the file, the news climbs from iterator to iterator, and each passes it down to
 * its other children, so that open windows and current chunks keep matching the bytes they stand
 * for.
 */
#include "chunkfile/ChunkIterator.h"

#include "byteorder/ByteOrder.h"

#include "chunkfile/StreamError.h"

#include <algorithm>

namespace chf {

CChunkIterator::CChunkIterator(IChunkHolder* parent, CBaseStream* base, uint64_t start, uint64_t size)
    : CChunkStream(parent, base, start, size)
{
}

void CChunkIterator::rewind()
{
    m_position = 0;
    clearCurrent(0);
}

// Without a current chunk, m_currentOffset is where next() looks for a header, not the header of a
// chunk already read.
void CChunkIterator::clearCurrent(uint64_t nextHeaderOffset)
{
    m_currentOffset = nextHeaderOffset;
    m_currentSize = 0;
    m_tag = 0;
    m_hasCurrent = false;
}

uint64_t CChunkIterator::currentPayloadStart() const
{
    return m_start + m_currentOffset + headerSize;
}

// Moves the iterator's own stream position too: after a successful call it stands at the start of
// the new chunk's payload.
bool CChunkIterator::next()
{
    const uint64_t header = m_hasCurrent ? m_currentOffset + headerSize + m_currentSize : m_currentOffset;
    seek(header);
    // The first test keeps m_size - headerSize from wrapping. The offset is kept at the end of the
    // window, so a chunk appended later is still found by another call.
    if (m_size < headerSize || header > m_size - headerSize) {
        clearCurrent(std::min(header, m_size));
        return false;
    }
    uint8_t fields[headerSize];
    read(fields, headerSize);
    uint64_t size = byteorder::littleEndian64(fields + 4);
    // A child that has grown has not stored its new size yet.
    for (const CChunkStream* child = m_firstChild; child; child = child->m_nextSibling) {
        if (child->m_start == m_start + header + headerSize) {
            size = child->m_size;
            break;
        }
    }
    // Parking at the end of the window makes the following call return false instead of meeting
    // the same bad header again.
    if (size > m_size - header - headerSize) {
        clearCurrent(m_size);
        throw CStreamError("chunk file: a chunk runs past its enclosing chunk");
    }
    m_currentOffset = header;
    m_currentSize = size;
    m_tag = byteorder::littleEndian32(fields);
    m_hasCurrent = true;
    return true;
}

uint32_t CChunkIterator::getTag() const
{
    return m_tag;
}

CChunkStream* CChunkIterator::openStream()
{
    if (!m_hasCurrent)
        throw CStreamError("chunk file: no current chunk to open");
    auto* stream = new CChunkStream(this, m_base, currentPayloadStart(), m_currentSize);
    addChild(stream);
    return stream;
}

CChunkIterator* CChunkIterator::openIterator()
{
    if (!m_hasCurrent)
        throw CStreamError("chunk file: no current chunk to open");
    auto* iterator = new CChunkIterator(this, m_base, currentPayloadStart(), m_currentSize);
    addChild(iterator);
    return iterator;
}

void CChunkIterator::addChild(CChunkStream* child)
{
    child->m_nextSibling = m_firstChild;
    if (m_firstChild)
        m_firstChild->m_previousSibling = child;
    m_firstChild = child;
}

// Called from the child's destructor while the child still holds its reference, so this iterator
// is alive here.
void CChunkIterator::removeChild(CChunkStream* child)
{
    if (child->m_previousSibling)
        child->m_previousSibling->m_nextSibling = child->m_nextSibling;
    else if (m_firstChild == child)
        m_firstChild = child->m_nextSibling;
    if (child->m_nextSibling)
        child->m_nextSibling->m_previousSibling = child->m_previousSibling;
    child->m_nextSibling = nullptr;
    child->m_previousSibling = nullptr;
}

void CChunkIterator::checkSplice(uint64_t offset, uint64_t count)
{
    checkSpliceInFile(offset, count);
}

// Covers this window and, through the recursion, the windows open below it.
void CChunkIterator::checkSpliceBelow(uint64_t offset, uint64_t count) const
{
    CChunkStream::checkSpliceBelow(offset, count);
    for (const CChunkStream* child = m_firstChild; child; child = child->m_nextSibling)
        child->checkSpliceBelow(offset, count);
}

void CChunkIterator::retainHolder()
{
    retain();
}

void CChunkIterator::releaseHolder()
{
    release();
}

// Takes windowOffset relative to this window but origin as a position in the base stream, which is
// why m_start is added back for the payload test.
void CChunkIterator::adjustCurrentForInsertion(uint64_t windowOffset, uint64_t count, uint64_t origin)
{
    if (!m_hasCurrent) {
        if (m_currentOffset >= windowOffset)
            m_currentOffset += count;
        return;
    }
    // Bytes inserted exactly at the header go before the chunk, so the header moves and the size
    // stays.
    if (m_currentOffset >= windowOffset) {
        m_currentOffset += count;
        return;
    }
    // For a payload from 20 to 30, an insertion at 30 made through a child opened on it enlarges
    // the chunk; one made through this iterator does not.
    if (payloadTakesInsertion(currentPayloadStart(), m_currentSize, m_start + windowOffset, origin))
        m_currentSize += count;
}

void CChunkIterator::adjustCurrentForRemoval(uint64_t windowOffset, uint64_t count)
{
    const uint64_t removedEnd = windowOffset + count;
    if (!m_hasCurrent) {
        // With the next header at 50, removing 20 bytes at 10 moves it to 30, while removing 20
        // bytes at 40 takes the header away and leaves the search at 40.
        if (m_currentOffset >= removedEnd)
            m_currentOffset -= count;
        else if (m_currentOffset >= windowOffset)
            m_currentOffset = windowOffset;
        return;
    }
    if (m_currentOffset >= removedEnd) {
        m_currentOffset -= count;
        return;
    }
    if (m_currentOffset >= windowOffset) {
        // The current header itself is gone.
        clearCurrent(windowOffset);
        return;
    }
    const uint64_t payloadStart = m_currentOffset + headerSize;
    const uint64_t payloadEnd = payloadStart + m_currentSize;
    // Only the part of the removal that lies in the payload counts against its size.
    if (windowOffset >= payloadStart && windowOffset < payloadEnd)
        m_currentSize -= std::min(count, payloadEnd - windowOffset);
}

// The current chunk is adjusted only for changes inside the window; a change
// before the window moves the window, not the chunks within it.
void CChunkIterator::spaceInserted(CChunkStream* source, uint64_t offset, uint64_t count, uint64_t origin)
{
    // Both values are taken before adjustWindowForInsertion changes m_start and m_size. The
    // subtraction may wrap for an offset before the window, but the result is then unused.
    const bool inside = payloadTakesInsertion(m_start, m_size, offset, origin);
    const uint64_t windowOffset = offset - m_start;
    adjustWindowForInsertion(offset, count, origin);
    if (inside)
        adjustCurrentForInsertion(windowOffset, count, origin);
    // A source that is a child has already adjusted itself. Where this iterator is the source, no
    // child matches and all are told.
    for (CChunkStream* child = m_firstChild; child; child = child->m_nextSibling) {
        if (child != source)
            child->spaceInserted(nullptr, offset, count, origin);
    }
    // A null source marks news on its way down. Passing it up again would adjust the windows above
    // twice.
    if (source && m_parent)
        m_parent->spaceInserted(this, offset, count, origin);
}

void CChunkIterator::spaceRemoved(CChunkStream* source, uint64_t offset, uint64_t count)
{
    const bool inside = offset >= m_start && offset - m_start <= m_size;
    const uint64_t windowOffset = offset - m_start;
    adjustWindowForRemoval(offset, count);
    if (inside)
        adjustCurrentForRemoval(windowOffset, count);
    for (CChunkStream* child = m_firstChild; child; child = child->m_nextSibling) {
        if (child != source)
            child->spaceRemoved(nullptr, offset, count);
    }
    if (source && m_parent)
        m_parent->spaceRemoved(this, offset, count);
}

}
