// Building the new strings of the editing operations (splice, replace, case
// mapping). An operation measures its result first, then fills one buffer of
// exactly that size front to back, and the new string adopts the buffer.
//
// A character that the string's encoding cannot hold (getEncodedSize 0)
// sends the whole operation to a UTF-8 copy of the string. A UTF-8 string
// has nowhere further to go: there such a character is dropped, as
// transcoding drops it, and counted neither in bytes nor in characters.
//
// Latin-1 encodes every code point, writing "?" above 0xFF. That loss is
// kept for case mapping and conversions, but a character inserted into a
// Latin-1 string (a file name appended to a folder's URI) must survive, so
// insertion and replacement treat it as one the encoding cannot hold.
#pragma once

#include "StringText.h"
#include "korvo/CString.h"
#include "korvo/CharEncodings.h"
#include "korvo/StringCursor.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace korvo {

// Bytes and characters that code points take in one encoding.
struct STextSize {
    int64_t byteLength = 0;
    int64_t length = 0;
    // False once a code point the encoding cannot hold was met.
    bool fits = true;

    void add(const ICharEncoding& encoding, int32_t codePoint)
    {
        const int32_t size = encoding.getEncodedSize(static_cast<uint32_t>(codePoint));
        if (size == 0) {
            fits = false;
            return;
        }
        byteLength += size;
        ++length;
    }
};

// Measures a text to be inserted into a string of `encoding`.
inline STextSize measureInsertedText(const ICharEncoding& encoding, const SText& text)
{
    const bool latin1 = encoding.getTag() == CLatin1CharEncoding::tag;
    STextSize size;
    SStringCursor cursor = text.cursor();
    while (cursor.advance()) {
        if (latin1 && cursor.current() > 0xFF)
            size.fits = false;
        else
            size.add(encoding, cursor.current());
    }
    return size;
}

// Whether an operation that measured `size` must be done again on the UTF-8
// copy of `string`.
inline bool needsUTF8Fallback(const IString& string, const STextSize& size)
{
    return !size.fits && !string.hasEncoding(utf8Encoding()->getTag());
}

inline P<IString> utf8CopyOf(const IString& string)
{
    return adopt<IString>(new CString(utf8Encoding(), string));
}

// The buffer of one new string, filled front to back. Freed unless finish
// hands it to the string.
class STextBuilder {
public:
    STextBuilder(const P<ICharEncoding>& encoding, int64_t byteLength) : m_encoding(encoding)
    {
        const int32_t terminatorSize = encoding->getEncodedSize(0);
        // The string model counts bytes in 32 bits.
        if (byteLength > std::numeric_limits<int32_t>::max() - terminatorSize)
            throw std::bad_alloc();
        m_byteLength = static_cast<int32_t>(byteLength);
        m_buffer = static_cast<uint8_t*>(allocateTextBuffer(static_cast<size_t>(m_byteLength + terminatorSize)));
    }
    ~STextBuilder()
    {
        if (m_buffer)
            freeTextBuffer(m_buffer);
    }
    STextBuilder(const STextBuilder&) = delete;
    STextBuilder& operator=(const STextBuilder&) = delete;

    void appendBytes(const uint8_t* bytes, int32_t count)
    {
        assert(count >= 0 && count <= m_byteLength - m_offset);
        if (count > 0)
            std::memcpy(m_buffer + m_offset, bytes, static_cast<size_t>(count));
        m_offset += count;
    }
    // Writes nothing for a code point the encoding cannot hold.
    void appendCodePoint(int32_t codePoint)
    {
        m_offset = m_encoding->encode(static_cast<uint32_t>(codePoint), m_buffer, m_byteLength, m_offset);
    }
    void appendText(const SText& text)
    {
        SStringCursor cursor = text.cursor();
        while (cursor.advance())
            appendCodePoint(cursor.current());
    }

    // Terminates the text and hands the buffer to a new string of `length`
    // characters.
    P<IString> finish(int64_t length)
    {
        assert(m_offset == m_byteLength);
        assert(length >= 0 && length <= m_byteLength);
        const int32_t terminatorSize = m_encoding->getEncodedSize(0);
        m_encoding->encode(0, m_buffer, m_byteLength + terminatorSize, m_byteLength);
        P<IString> string = adopt<IString>(new CString(m_buffer, m_byteLength, static_cast<int32_t>(length), true,
                                                       m_encoding, CString::MODE_ADOPT));
        m_buffer = nullptr;
        return string;
    }

private:
    P<ICharEncoding> m_encoding;
    uint8_t* m_buffer = nullptr;
    int32_t m_byteLength = 0;
    int32_t m_offset = 0;
};

}
