// Helpers of the string editing tests: a text in every kind of string, and
// checks on the strings that editing builds.
#pragma once

#include "korvo/StringClasses.h"
#include "korvo/StringCursor.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace stringtest {

using namespace korvo;

inline std::u32string codePointsOf(const IString& string)
{
    std::u32string codePoints;
    SStringCursor cursor(string);
    while (cursor.advance())
        codePoints += static_cast<char32_t>(cursor.current());
    return codePoints;
}

inline String utf32(const std::u32string& text)
{
    std::vector<uint32_t> units(text.begin(), text.end());
    units.push_back(0);
    return String::fromUTF32(units.data());
}

inline std::u16string wideOf(const std::u32string& text)
{
    std::u16string wide;
    for (const char32_t c : text) {
        if (c < 0x10000) {
            wide += static_cast<char16_t>(c);
        } else {
            wide += static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        }
    }
    return wide;
}

inline bool fitsLatin1(std::initializer_list<std::u32string> texts)
{
    for (const std::u32string& text : texts) {
        for (const char32_t c : text) {
            if (c > 0xFF)
                return false;
        }
    }
    return true;
}

inline bool fitsLatin1(std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (unit > 0xFF)
            return false;
    }
    return true;
}

// The text in every encoding that holds all its characters: the Latin-1 and
// code-page strings only for texts below U+0100.
inline std::vector<String> encodingsOf(const std::u16string& text)
{
    const String wide = String::fromWide(text.c_str());
    std::vector<String> strings{wide, wide.toUTF8(), wide.toUTF16(),
                                String(adopt<IString>(new CUTF32String(*wide)))};
    if (fitsLatin1(text)) {
        strings.push_back(wide.toLatin1());
        strings.push_back(wide.toCodePage());
    }
    return strings;
}

inline std::string latin1Of(const std::u32string& text)
{
    return std::string(text.begin(), text.end());
}

struct SSource {
    const char* kind;
    String string;
};

// The text in every kind of string, and as a slice in the middle of a longer
// UTF-8 string; Latin-1 and the code page only when `latin1` says so.
inline std::vector<SSource> sourcesOf(const std::u32string& text, bool latin1)
{
    const String units = utf32(text);
    const String framed = utf32(U"<" + text + U">").toUTF8();
    std::vector<SSource> sources = {
        {"UTF-32", units},
        {"UTF-8", units.toUTF8()},
        {"UTF-16", units.toUTF16()},
        {"wide", units.toWChar()},
        {"UTF-8 slice", String(framed->substring(1, static_cast<int32_t>(text.size()) + 1))},
    };
    if (latin1) {
        sources.push_back({"Latin-1", units.toLatin1()});
        sources.push_back({"code page", units.toCodePage()});
    }
    return sources;
}

// A new string's length is that of its bytes, and the terminator follows.
inline void expectLengthMatchesBytes(const IString& string)
{
    const P<ICharEncoding> encoding = string.getEncoding();
    EXPECT_EQ(string.length(), encoding->countChars(string.getData(), string.byteLength(), 0));
    ASSERT_TRUE(string.isTerminated());
    for (int32_t i = 0; i < encoding->getEncodedSize(0); ++i)
        EXPECT_EQ(string.getData()[string.byteLength() + i], 0);
}

}
