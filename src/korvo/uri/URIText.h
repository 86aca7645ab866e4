// Building the texts of URIs code point by code point.
#pragma once

#include "korvo/String.h"

#include <string>

namespace korvo {

// Collects code points and makes the most compact string that holds them:
// Latin-1 when every code point is below 256, else UTF-32 (which also holds
// what other encodings refuse, such as lone surrogates from decoded escapes).
class SURITextBuilder {
public:
    void reserve(size_t count) { m_codePoints.reserve(count); }
    void append(uint32_t codePoint)
    {
        m_codePoints.push_back(static_cast<char32_t>(codePoint));
        m_widest = codePoint > m_widest ? codePoint : m_widest;
    }
    void append(const char32_t* from, const char32_t* to)
    {
        for (const char32_t* c = from; c != to; ++c)
            m_widest = *c > m_widest ? static_cast<uint32_t>(*c) : m_widest;
        m_codePoints.append(from, to);
    }
    void appendLatin1(const char* text);
    void append(const String& text);
    // "%" and the two lower-case hexadecimal digits of the byte.
    void appendEscape(uint8_t byte);
    String toString() const;

private:
    std::u32string m_codePoints;
    uint32_t m_widest = 0;
};

// Every escape run of the text that stands for a character of code
// `minimumCode` or more replaced by that character. A text without "%" is
// given back as it is, and `foundPercent` (when not null) tells whether
// the text held one.
String decodeEscapes(const String& text, uint32_t minimumCode, bool* foundPercent);

}
