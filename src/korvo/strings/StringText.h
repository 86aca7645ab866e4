// The text arguments of string operations as one kind: bytes, their
// encoding and the character count when it is known without counting; and
// the code points of a string as one array.
#pragma once

#include "korvo/String.h"
#include "korvo/StringCursor.h"

#include <cstring>
#include <string>

namespace korvo {

struct SText {
    const uint8_t* data;
    int32_t byteLength;
    const ICharEncoding* encoding;
    int32_t length; // -1 until counted

    static SText of(const char* latin1)
    {
        const auto length = static_cast<int32_t>(std::strlen(latin1));
        return {reinterpret_cast<const uint8_t*>(latin1), length, latin1Encoding().get(), length};
    }
    static SText of(const char16_t* wide)
    {
        int32_t units = 0;
        while (wide[units])
            ++units;
        return {reinterpret_cast<const uint8_t*>(wide), 2 * units, utf16Encoding().get(), -1};
    }
    static SText of(const IString& string)
    {
        return {string.getData(), string.byteLength(), string.getEncoding().get(), string.length()};
    }
    static SText of(const String& string) { return of(*string); }

    int32_t countedLength()
    {
        if (length < 0)
            length = encoding->countChars(data, byteLength, 0);
        return length;
    }
    SStringCursor cursor() const { return SStringCursor(data, byteLength, *encoding, length); }
};

// The code points of a string, decoded once for random access.
inline std::u32string codePointsOf(const String& text)
{
    std::u32string codePoints;
    codePoints.reserve(static_cast<size_t>(text.length()));
    SStringCursor cursor(*text);
    while (cursor.advance())
        codePoints.push_back(static_cast<char32_t>(cursor.current()));
    return codePoints;
}

}
