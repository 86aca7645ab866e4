// UTF-8 and UTF-16 conversions of the layer.
#pragma once

#include "winapi/base.h"

#include <optional>
#include <string>
#include <string_view>

namespace winapi {

inline bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate.
inline char32_t codePointOfPair(char16_t high, char16_t low)
{
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Appends one code point (no surrogate) in UTF-8 or in UTF-16.
void appendUtf8(std::string& out, char32_t codePoint);
void appendUtf16(std::u16string& out, char32_t codePoint);

// Reads one code point of strict UTF-8 at `at` and moves past it; false, with
// `at` unchanged, for a cut sequence, an overlong form, a surrogate or a value
// beyond U+10FFFF.
bool readUtf8(std::string_view text, size_t& at, char32_t& codePoint);

// UTF-8 form of a zero-terminated UTF-16 text; nothing for a lone surrogate.
std::optional<std::string> utf8FromUtf16(LPCWSTR text);

// UTF-16 form of a UTF-8 text; nothing when it is no valid UTF-8.
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

// UTF-16 form of a UTF-8 text where each byte that starts no valid sequence
// becomes U+FFFD.
std::u16string utf16FromUtf8Replacing(std::string_view text);

// File names: bytes that are UTF-8 text read as that text; each other byte b
// becomes the lone unit U+DC00 + b, and back, so that every name the file
// system allows has a wide form. The wide form of a name gives nothing for
// any other lone surrogate.
std::u16string utf16FromFileName(std::string_view name);
std::u32string codePointsOfFileName(std::string_view name);
std::optional<std::string> fileNameFromUtf16(LPCWSTR name);

// A file name as it is shown: like utf16FromFileName, but each byte that is
// no UTF-8 is read as Latin-1, and one of the control characters 0x80 to
// 0x9F as U+FFFD. Not the way back to the bytes.
std::u16string readableFileName(std::string_view name);

// UTF-8 form of a text as a widget shows it: a byte of a file name that is
// no UTF-8 (its lone unit, see utf16FromFileName) reads as readableFileName
// reads it, any other lone surrogate as U+FFFD.
std::string shownUtf8(std::u16string_view text);

// UTF-16 form of a Latin-1 text (the layer's narrow texts): each byte one unit.
std::u16string utf16FromLatin1(std::string_view text);

// `text` with A to Z in lower case: the key of a name that is looked up
// without regard to ASCII case.
std::u16string lowerAscii(std::u16string_view text);

}
