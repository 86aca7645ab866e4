/*
 * Stores text as encoded bytes beside an encoding object, and answers questions about characters
 * by asking that encoding to size, decode or skip them. Each constructor ends in construct, which
 * settles who owns the bytes, whether a terminator follows them and how many characters they hold.
 * Positions pair a character index with a byte offset, so stepping through a variable-width
 * encoding need not restart at the first byte. A slice reuses all of this over bytes that its
 * parent keeps alive.
 */
#include "korvo/CString.h"

#include "korvo/Errors.h"
#include "korvo/StringCursor.h"

#include <cstdlib>
#include <cstring>

namespace korvo {

void* allocateTextBuffer(size_t bytes)
{
    // At least one byte is requested, because malloc(0) may return null and null is taken here to
    // mean that memory ran out.
    void* buffer = std::malloc(bytes == 0 ? 1 : bytes);
    if (!buffer)
        throw std::bad_alloc();
    return buffer;
}

// Buffers come from malloc, so they must end here and not in delete[]. The same holds for a buffer
// handed over with MODE_ADOPT, which the destructor frees this way.
void freeTextBuffer(void* buffer)
{
    std::free(buffer);
}

CString::CString(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
                 const P<ICharEncoding>& encoding, EMode mode)
    : m_pEncoding(encoding)
{
    construct(data, byteLength, length, terminated, mode);
}

// A byteLength of -1 asks for strlen and marks the text as terminated; with an explicit length
// nothing is assumed about the byte after it. One byte is one character here, so byteLength also
// serves as the length.
CString::CString(const char* latin1, int32_t byteLength, EMode mode) : m_pEncoding(latin1Encoding())
{
    const bool terminated = byteLength == -1;
    if (byteLength == -1)
        byteLength = static_cast<int32_t>(std::strlen(latin1));
    construct(reinterpret_cast<const uint8_t*>(latin1), byteLength, byteLength, terminated, mode);
}

// Reads the source twice: the first pass adds up encoded sizes, the second encodes into a buffer
// of that total plus a terminator. Characters without a positive encoded size count towards
// neither the bytes nor the length.
CString::CString(const P<ICharEncoding>& encoding, const IString& source) : m_pEncoding(encoding)
{
    int32_t byteTotal = 0;
    int32_t count = 0;
    SStringCursor cursor(source);
    while (cursor.advance()) {
        const int32_t size = encoding->getEncodedSize(static_cast<uint32_t>(cursor.current()));
        if (size > 0) {
            byteTotal += size;
            ++count;
        }
    }
    const int32_t terminatorSize = encoding->getEncodedSize(0);
    auto* buffer = static_cast<uint8_t*>(allocateTextBuffer(byteTotal + terminatorSize));
    int32_t offset = 0;
    cursor.seek(SStringPosition::START);
    while (cursor.advance())
        offset = encoding->encode(static_cast<uint32_t>(cursor.current()), buffer, byteTotal, offset);
    // The text may fill byteTotal bytes, so the terminator is written at that offset with the
    // capacity raised by its own size.
    encoding->encode(0, buffer, byteTotal + terminatorSize, byteTotal);
    construct(buffer, byteTotal, count, true, MODE_ADOPT);
}

// The copy owns its bytes even when the other string only references them. The false passed on has
// no effect, as copying sets the terminated flag itself.
CString::CString(const CString& other) : CObject(other), IString(other), m_pEncoding(other.m_pEncoding)
{
    construct(other.m_pData, other.m_nByteLength, other.m_nLength, false, MODE_COPY);
}

void CString::construct(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated, EMode mode)
{
    // Resolved first, since both branches below need the real byte count.
    if (byteLength == -1)
        byteLength = m_pEncoding->terminatedByteLength(data);
    if (mode == MODE_ADOPT || mode == MODE_REFERENCE) {
        m_pData = data;
        m_bOwnsData = mode == MODE_ADOPT;
        m_bTerminated = terminated;
    } else {
        // The terminator is as wide as the encoding makes code point 0, which need not be one
        // byte.
        const int32_t terminatorSize = m_pEncoding->getEncodedSize(0);
        auto* buffer = static_cast<uint8_t*>(allocateTextBuffer(byteLength + terminatorSize));
        if (byteLength > 0)
            std::memcpy(buffer, data, byteLength);
        m_pEncoding->encode(0, buffer + byteLength, terminatorSize, 0);
        m_pData = buffer;
        m_bOwnsData = true;
        m_bTerminated = true;
    }
    m_nByteLength = byteLength;
    // A length of -1 means unknown and costs a scan of the text; any other value is taken as
    // given.
    m_nLength = length == -1 ? m_pEncoding->countChars(m_pData, byteLength, 0) : length;
}

CString::~CString()
{
    if (m_bOwnsData)
        freeTextBuffer(const_cast<uint8_t*>(m_pData));
}

void CString::checkPosition(SStringPosition position, const char* method) const
{
    if (position.m_nIndex < 0 || position.m_nIndex > m_nLength || position.m_nByteOffset < 0
        || position.m_nByteOffset > m_nByteLength)
        throw CInvalidArgError(String("position outside the string"), String(method));
}

SStringPosition CString::positionOf(int32_t index) const
{
    // -1 stands for the end, so it has to be tested before the range check that rejects negative
    // indexes.
    if (index == -1)
        return SStringPosition::END;
    if (index < 0 || index > m_nLength)
        throw CInvalidArgError(String("index outside the string"), String("positionOf"));
    return {index, m_pEncoding->advanceChars(m_pData, m_nByteLength, index)};
}

SStringPosition CString::positionAt(SStringPosition from, int32_t offset) const
{
    checkPosition(from, "positionAt");
    if (offset == 0)
        return from;
    // The sum is formed in 64 bits, so a large offset cannot wrap into the valid range. A target
    // that passes the check is never -1, so positionOf below cannot mistake it for the end.
    int64_t target = int64_t{from.m_nIndex} + offset;
    if (target < 0 || target > m_nLength)
        throw CInvalidArgError(String("offset outside the string"), String("positionAt"));
    // Backward moves count again from the start of the text: index 5 with offset -2 becomes
    // positionOf(3). Forward moves decode only from the current byte offset.
    if (offset < 0)
        return positionOf(static_cast<int32_t>(target));
    const int32_t advanced =
        m_pEncoding->advanceChars(m_pData + from.m_nByteOffset, m_nByteLength - from.m_nByteOffset, offset);
    return {static_cast<int32_t>(target), from.m_nByteOffset + advanced};
}

bool CString::canIterateBackward() const
{
    return m_pEncoding->canDecodeBackward();
}

// Returns the character at the position and moves past it. At the end, or when nothing more
// decodes, it returns 0 and leaves the position alone; a stored U+0000 also returns 0 but does
// move it.
int32_t CString::nextChar(SStringPosition& position) const
{
    checkPosition(position, "nextChar");
    if (position.m_nIndex >= m_nLength)
        return 0;
    int32_t codePoint = 0;
    const int32_t next = m_pEncoding->decodeNext(codePoint, m_pData, m_nByteLength, position.m_nByteOffset);
    if (next < 0)
        return 0;
    position = {position.m_nIndex + 1, next};
    return codePoint;
}

int32_t CString::previousChar(SStringPosition& position) const
{
    checkPosition(position, "previousChar");
    if (position.m_nIndex == 0)
        return 0;
    // Tested after the index, so a position at the start returns 0 even for an encoding that
    // cannot decode backward.
    if (!m_pEncoding->canDecodeBackward())
        throw CMethodNotImplementedError(String());
    int32_t codePoint = 0;
    const int32_t start = m_pEncoding->decodePrevious(codePoint, m_pData, m_nByteLength, position.m_nByteOffset);
    position = start < 0 ? SStringPosition::START : SStringPosition{position.m_nIndex - 1, start};
    return codePoint;
}

int32_t CString::codePointAt(int32_t index) const
{
    return codePointAt(positionOf(index));
}

int32_t CString::codePointAt(SStringPosition position) const
{
    checkPosition(position, "codePointAt");
    int32_t codePoint = 0;
    return m_pEncoding->decodeNext(codePoint, m_pData, m_nByteLength, position.m_nByteOffset) < 0 ? 0 : codePoint;
}

int32_t CString::charAt(int32_t index) const
{
    // An index of -1 yields 0 here and never reaches positionOf, where it would mean the end.
    if (index < 0 || index >= m_nLength)
        return 0;
    return codePointAt(positionOf(index));
}

int32_t CString::charAt(SStringPosition position) const
{
    if (position.m_nIndex < 0 || position.m_nIndex >= m_nLength)
        return 0;
    return codePointAt(position);
}

bool CString::isNull() const
{
    return false;
}

uint32_t CString::getEncodingTag() const
{
    return m_pEncoding->getTag();
}

bool CString::hasEncoding(uint32_t tag) const
{
    return m_pEncoding->getTag() == tag;
}

P<ICharEncoding> CString::getEncoding() const
{
    return m_pEncoding;
}

int32_t CString::length() const
{
    return m_nLength;
}

bool CString::isEmpty() const
{
    return m_nLength == 0;
}

bool CString::isTerminated() const
{
    return m_bTerminated;
}

P<IString> CString::toTerminated() const
{
    // No copy is needed when a terminator is already there, so the caller may receive this same
    // object. Otherwise MODE_COPY adds one.
    if (m_bTerminated)
        return P<IString>(const_cast<CString*>(this));
    return adopt<IString>(new CString(m_pData, m_nByteLength, m_nLength, false, m_pEncoding, MODE_COPY));
}

const uint8_t* CString::getData() const
{
    return m_pData;
}

int32_t CString::byteLength() const
{
    return m_nByteLength;
}

// References the parent's bytes without owning them; holding the parent keeps them alive. The
// slice is never marked terminated, since the byte after it may be the parent's next character.
CStringSlice::CStringSlice(const P<IString>& parent, const uint8_t* data, int32_t byteLength, int32_t length,
                           const P<ICharEncoding>& encoding)
    : CString(data, byteLength, length, false, encoding, MODE_REFERENCE)
    , m_pParent(parent)
{
}

}
