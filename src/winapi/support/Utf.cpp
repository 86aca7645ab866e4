/*
 * Converts between UTF-8, UTF-16 and code points, with strict, replacing and file-name variants.
 * All decoding of UTF-8 goes through readUtf8, which leaves the position alone on failure, so each
 * caller decides what a bad byte becomes: an error, U+FFFD or a lone low surrogate that stands for
 * the byte. The file-name functions rely on that last form to carry arbitrary bytes through UTF-16
 * and back. The functions for display read the same lone units but turn them into visible
 * characters, which cannot be reversed.
 */
#include "winapi/support/Utf.h"

namespace winapi {

// The thresholds pick the shortest form: U+20AC takes three bytes, E2 82 AC. Surrogates are not
// checked for here, so callers must keep them out.
void appendUtf8(std::string& out, char32_t codePoint)
{
    const char32_t c = codePoint;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Above U+FFFF the offset from 0x10000 is split into two 10-bit halves: U+1F600 gives 0xF600,
// hence D83D DE00. Smaller values pass unchanged, even a lone surrogate, which utf16FromFileName
// depends on.
void appendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(codePoint);
    }
}

// `at` must be inside the text, as the lead byte is read without a check.
bool readUtf8(std::string_view text, size_t& at, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values beyond
    // U+10FFFF, so neither is accepted; nor is a continuation byte as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return false;
    }
    // Checked before the loop, so that it cannot read past the end of a cut sequence.
    if (at + length > text.size())
        return false;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not rule out every bad value: E0 80 80 decodes to 0, below the
    // minimum of 0x800 for three bytes.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    codePoint = c;
    at += length;
    return true;
}

std::optional<std::string> utf8FromUtf16(LPCWSTR text)
{
    std::string out;
    for (const char16_t* unit = text; *unit; ++unit) {
        if (isHighSurrogate(*unit)) {
            // Reading unit[1] is in bounds even at the end of the text, where it is the terminator
            // and so no low surrogate.
            if (!isLowSurrogate(unit[1]))
                return std::nullopt;
            appendUtf8(out, codePointOfPair(unit[0], unit[1]));
            ++unit;
        } else if (isLowSurrogate(*unit)) {
            return std::nullopt;
        } else {
            appendUtf8(out, *unit);
        }
    }
    return out;
}

std::optional<std::u16string> utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    char32_t c = 0;
    for (size_t at = 0; at < text.size();) {
        if (!readUtf8(text, at, c))
            return std::nullopt;
        appendUtf16(out, c);
    }
    return out;
}

std::u16string utf16FromUtf8Replacing(std::string_view text)
{
    std::u16string out;
    char32_t c = 0;
    for (size_t at = 0; at < text.size();) {
        if (readUtf8(text, at, c)) {
            appendUtf16(out, c);
        } else {
            out += u'\uFFFD';
            // Only one byte is skipped, so decoding resumes at the next one: E2 82 followed by "x"
            // gives two U+FFFD and then "x".
            ++at;
        }
    }
    return out;
}

namespace {

// The lone units that stand for raw bytes. They start at 0x80 because a byte below that is always
// read as ASCII.
constexpr char16_t firstByteUnit = 0xDC80;
constexpr char16_t lastByteUnit = 0xDCFF;

}

std::u32string codePointsOfFileName(std::string_view name)
{
    std::u32string out;
    char32_t c = 0;
    for (size_t at = 0; at < name.size();) {
        if (readUtf8(name, at, c)) {
            out += c;
        } else {
            // The byte 0xE9 becomes U+DCE9. This cannot be confused with real text, since readUtf8
            // refuses encoded surrogates.
            out += static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(name[at]));
            ++at;
        }
    }
    return out;
}

std::u16string utf16FromFileName(std::string_view name)
{
    std::u16string out;
    for (const char32_t c : codePointsOfFileName(name))
        appendUtf16(out, c);
    return out;
}

std::optional<std::string> fileNameFromUtf16(LPCWSTR name)
{
    std::string out;
    for (const char16_t* unit = name; *unit; ++unit) {
        // Pairs must be tested first: the low half of a real pair can lie between 0xDC80 and
        // 0xDCFF and would otherwise be taken for a raw byte.
        if (isHighSurrogate(*unit) && isLowSurrogate(unit[1])) {
            appendUtf8(out, codePointOfPair(unit[0], unit[1]));
            ++unit;
        } else if (*unit >= firstByteUnit && *unit <= lastByteUnit) {
            out += static_cast<char>(*unit - 0xDC00);
        } else if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
            return std::nullopt;
        } else {
            appendUtf8(out, *unit);
        }
    }
    return out;
}

std::u16string readableFileName(std::string_view name)
{
    // From 0xA0 on, Latin-1 has no control characters, so 0xE9 shows as U+00E9 while 0x85 shows as
    // U+FFFD.
    constexpr char32_t firstShownByte = 0xA0;
    std::u16string out;
    for (const char32_t c : codePointsOfFileName(name)) {
        if (c >= firstByteUnit && c <= lastByteUnit) {
            const char32_t byte = c - 0xDC00;
            out += byte >= firstShownByte ? static_cast<char16_t>(byte) : u'\uFFFD';
        } else {
            appendUtf16(out, c);
        }
    }
    return out;
}

std::string shownUtf8(std::u16string_view text)
{
    // The unit for the byte 0xA0, the same limit as in readableFileName.
    constexpr char16_t firstShownUnit = 0xDCA0;
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        // A view has no terminator to stop at, so the next unit is read only after a bounds check.
        if (isHighSurrogate(unit) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
            appendUtf8(out, codePointOfPair(unit, text[at + 1]));
            ++at;
        } else if (unit >= firstShownUnit && unit <= lastByteUnit) {
            appendUtf8(out, unit - 0xDC00);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, U'\uFFFD');
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string lowerAscii(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
    }
    return lower;
}

// The step through unsigned char matters where char is signed: 0xE9 would otherwise widen to
// 0xFFE9.
std::u16string utf16FromLatin1(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (const char byte : text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return wide;
}

}
