/*
 * Turns the raw bytes of an ini file into UTF-16 and finds one value in that text. Decoding tries
 * a UTF-16LE mark, then UTF-8, then falls back to Latin-1, so undecodable UTF-8 still gives text.
 * The lookup walks the lines up to twice, first for a section of the exact name and then ignoring
 * ASCII case, and keeps no state between calls.
 */
#include "winapi/profile/IniText.h"

#include "winapi/support/Utf.h"

#include "byteorder/ByteOrder.h"

namespace winapi {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view unquoted(std::u16string_view text)
{
    // The length check keeps a lone quote mark as it is, since it would match itself as both ends.
    // Only the outer pair goes, and the two marks must be alike.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

bool equalIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && lowerAscii(a) == lowerAscii(b);
}

// Calls `line` with each line of the text (without its end) until it
// answers false.
template <class Body>
void forEachLine(std::u16string_view text, Body line)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!line(text.substr(start, end - start)))
            return;
        // CR LF counts as one line end: in "a\r\nb" the line ends at 1, end moves to 2 and the
        // next line starts at 3.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

}

std::u16string decodeIniText(std::string_view bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        // Testing at + 1 keeps both bytes of a unit in range, so an odd last byte is dropped.
        for (size_t at = 2; at + 1 < bytes.size(); at += 2)
            text.push_back(byteorder::littleEndian16(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
        return text;
    }
    std::string_view utf8 = bytes;
    if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    if (std::optional<std::u16string> text = utf16FromUtf8(utf8))
        return *std::move(text);
    std::u16string latin1;
    latin1.reserve(bytes.size());
    // The cast keeps byte 0xE9 as U+00E9; a signed char would widen to 0xFFE9.
    for (const char byte : bytes)
        latin1.push_back(static_cast<unsigned char>(byte));
    return latin1;
}

namespace {

enum class ESectionMatch { exact, ignoringCase };

// The value in the first section whose name matches; `sectionSeen` tells
// whether there was one.
std::optional<std::u16string> valueInSection(std::u16string_view text, std::u16string_view section,
                                             std::u16string_view key, ESectionMatch match, bool& sectionSeen)
{
    enum class EState { beforeSection, inSection, done };
    EState state = EState::beforeSection;
    std::optional<std::u16string> value;
    forEachLine(text, [&](std::u16string_view rawLine) {
        const std::u16string_view line = trimmed(rawLine);
        if (!line.empty() && line.front() == u'[') {
            // Once inside the matched section, a line starting with [ ends the search, so a later
            // section of the same name is not read.
            if (state == EState::inSection) {
                state = EState::done;
                return false;
            }
            const size_t close = line.find(u']');
            if (close == std::u16string_view::npos)
                return true;
            const std::u16string_view name = trimmed(line.substr(1, close - 1));
            if (match == ESectionMatch::exact ? name == section : equalIgnoringAsciiCase(name, section)) {
                state = EState::inSection;
                sectionSeen = true;
            }
            return true;
        }
        if (state != EState::inSection || line.empty() || line.front() == u';')
            return true;
        const size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos || !equalIgnoringAsciiCase(trimmed(line.substr(0, equals)), key))
            return true;
        // Trimming comes before unquoting, so blanks inside the quotes survive. Only the first =
        // splits the line, so a=b=c gives b=c.
        value = std::u16string(unquoted(trimmed(line.substr(equals + 1))));
        return false;
    });
    return value;
}

}

std::optional<std::u16string> findIniValue(std::u16string_view text, std::u16string_view section,
                                           std::u16string_view key)
{
    bool exactSeen = false;
    std::optional<std::u16string> value = valueInSection(text, section, key, ESectionMatch::exact, exactSeen);
    // A section of the exact name settles the answer even when it lacks the key; the key is then
    // not taken from a section that differs in case.
    if (exactSeen)
        return value;
    bool caselessSeen = false;
    return valueInSection(text, section, key, ESectionMatch::ignoringCase, caselessSeen);
}

}
