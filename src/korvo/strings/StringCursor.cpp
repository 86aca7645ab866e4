/*
 * Decodes bytes into code points in batches and walks them one by one, forward or backward. The
 * constructors reduce strings, plain texts and character sets to bytes, an encoding and a total,
 * then call seek. advance steps through the decoded batch and calls refill when it is used up, and
 * position derives the current place from the edge of the batch. A cursor starts before its first
 * character, so advance has to succeed before position gives a place. The bytes are not copied and
 * must outlive the cursor.
 */
#include "korvo/StringCursor.h"

#include "korvo/IString.h"

#include <cstring>

namespace korvo {

namespace {

int32_t wideByteLength(const char16_t* text)
{
    int32_t units = 0;
    while (text[units])
        ++units;
    return 2 * units;
}

}

SStringCursor::SStringCursor(const IString& string, SStringPosition start, EDirection direction)
    : SStringCursor(string.getData(), string.byteLength(), *string.getEncoding(), string.length(), start, direction)
{
}

SStringCursor::SStringCursor(const uint8_t* data, int32_t byteLength, const ICharEncoding& encoding, int32_t total,
                             SStringPosition start, EDirection direction)
    : m_data(data)
    , m_byteLength(byteLength)
    , m_encoding(&encoding)
    , m_start(start)
    , m_total(total)
    , m_direction(direction)
{
    seek(start);
}

SStringCursor::SStringCursor(const char* latin1)
    : SStringCursor(reinterpret_cast<const uint8_t*>(latin1), static_cast<int32_t>(std::strlen(latin1)),
                    *latin1Encoding(), static_cast<int32_t>(std::strlen(latin1)))
{
}

// A total of -1 means not counted yet: a UTF-16 character takes one or two units, so the count
// needs a decoding walk. total() does that on demand, and a forward walk that runs to the end
// fills it in.
SStringCursor::SStringCursor(const char16_t* wide)
    : SStringCursor(reinterpret_cast<const uint8_t*>(wide), wideByteLength(wide), *utf16Encoding(), -1)
{
}

SStringCursor::SStringCursor(const TCharSet<char>& set)
    : SStringCursor(reinterpret_cast<const uint8_t*>(set.members()), set.count(), *latin1Encoding(), set.count())
{
}

SStringCursor::SStringCursor(const TCharSet<char16_t>& set)
    : SStringCursor(reinterpret_cast<const uint8_t*>(set.members()), 2 * set.count(), *utf16Encoding(), -1)
{
}

SStringCursor::SStringCursor(const TCharSet<uint32_t>& set)
    : SStringCursor(reinterpret_cast<const uint8_t*>(set.members()), 4 * set.count(), *utf32Encoding(), set.count())
{
}

int32_t SStringCursor::total()
{
    if (m_total < 0)
        m_total = m_start.m_nIndex + m_encoding->countChars(m_data, m_byteLength, m_start.m_nByteOffset);
    return m_total;
}

void SStringCursor::seek(SStringPosition position)
{
    if (position.isEnd())
        position = {total(), m_byteLength};
    m_exhausted = false;
    if (m_direction == FORWARD && m_started) {
        // A forward seek into the current batch reuses what is decoded. The index goes to the
        // entry before the target because advance steps first. m_edgeIndex, m_remaining and
        // m_nextDecodeOffset stay valid, as they describe the end of the batch.
        for (int32_t entry = 0; entry < m_batchCount; ++entry) {
            if (m_startOffsets[entry] == position.m_nByteOffset) {
                m_batchIndex = entry - 1;
                return;
            }
        }
    }
    m_started = true;
    m_batchCount = 0;
    m_batchIndex = -1;
    m_edgeIndex = position.m_nIndex;
    m_nextDecodeOffset = position.m_nByteOffset;
    if (m_direction == FORWARD)
        m_remaining = m_total < 0 ? -1 : m_total - position.m_nIndex;
    else
        m_remaining = position.m_nIndex;
}

bool SStringCursor::advance()
{
    if (m_exhausted)
        return false;
    if (m_batchIndex + 1 < m_batchCount) {
        ++m_batchIndex;
        return true;
    }
    if (!refill()) {
        m_exhausted = true;
        m_batchIndex = m_batchCount;
        return false;
    }
    m_batchIndex = 0;
    return true;
}

bool SStringCursor::refill()
{
    // With a known count the request is capped at the characters left, so 3 left asks for 3, while
    // -1 asks for a full batch.
    const int32_t wanted = m_remaining == -1 || m_remaining > batchSize - 1 ? batchSize : m_remaining;
    if (wanted < 1)
        return false;
    int32_t decoded = 0;
    const int32_t next = m_direction == FORWARD
        ? m_encoding->decodeForward(m_codePoints, wanted, decoded, m_data, m_byteLength, m_nextDecodeOffset,
                                    m_startOffsets)
        : m_encoding->decodeBackward(m_codePoints, wanted, decoded, m_data, m_byteLength, m_nextDecodeOffset,
                                     m_startOffsets);
    m_nextDecodeOffset = next;
    // The offset behind the last decoded character is stored too, so m_startOffsets needs room for
    // one entry more than batchSize.
    m_startOffsets[decoded] = next;
    m_batchCount = decoded;
    m_edgeIndex += m_direction == FORWARD ? decoded : -decoded;
    if (m_remaining != -1)
        m_remaining -= decoded;
    if (decoded == 0) {
        if (m_direction == FORWARD && m_total < 0)
            m_total = m_edgeIndex;
        return false;
    }
    return true;
}

SStringPosition SStringCursor::position() const
{
    if (m_batchIndex < 0 || m_batchIndex >= m_batchCount)
        return SStringPosition::END;
    // refill has already moved m_edgeIndex to the far side of the batch. Forward, an edge of 10
    // after 4 characters puts entry 1 at 10 - 4 + 1 = 7. Backward from 10 the edge is 6, and entry
    // 0 is at 6 + 4 - 0 - 1 = 9.
    const int32_t index = m_direction == FORWARD ? m_edgeIndex - m_batchCount + m_batchIndex
                                                 : m_edgeIndex + m_batchCount - m_batchIndex - 1;
    return {index, m_startOffsets[m_batchIndex]};
}

}
