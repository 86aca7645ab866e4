#include "lumivex/history/backup/IniSectionRemoval.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/FileReplacement.h"

#include "byteorder/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lvx {

namespace {

template <class Unit>
bool isBlank(Unit c)
{
    return c == Unit(' ') || c == Unit('\t');
}

template <class Unit>
std::basic_string_view<Unit> trimmed(std::basic_string_view<Unit> text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Unit>
Unit lowerAscii(Unit c)
{
    return c >= Unit('A') && c <= Unit('Z') ? static_cast<Unit>(c - Unit('A') + Unit('a')) : c;
}

template <class Unit>
bool equalsIgnoringAsciiCase(std::basic_string_view<Unit> name, std::string_view section)
{
    if (name.size() != section.size())
        return false;
    for (size_t at = 0; at < name.size(); ++at) {
        if (lowerAscii(name[at]) != static_cast<Unit>(lowerAscii(static_cast<unsigned char>(section[at]))))
            return false;
    }
    return true;
}

enum class ELineKind { other, header, wantedHeader };
enum class ESectionMatch { exact, ignoringCase };

template <class Unit>
bool equalsExactly(std::basic_string_view<Unit> name, std::string_view section)
{
    return name.size() == section.size()
        && std::equal(name.begin(), name.end(), section.begin(),
                      [](Unit a, char b) { return a == static_cast<Unit>(static_cast<unsigned char>(b)); });
}

template <class Unit>
ELineKind kindOf(std::basic_string_view<Unit> rawLine, std::string_view section, ESectionMatch match)
{
    const std::basic_string_view<Unit> line = trimmed(rawLine);
    if (line.empty() || line.front() != Unit('['))
        return ELineKind::other;
    const size_t close = line.find(Unit(']'));
    if (close == std::basic_string_view<Unit>::npos)
        return ELineKind::header;
    const std::basic_string_view<Unit> name = trimmed(line.substr(1, close - 1));
    const bool wanted =
        match == ESectionMatch::exact ? equalsExactly(name, section) : equalsIgnoringAsciiCase(name, section);
    return wanted ? ELineKind::wantedHeader : ELineKind::header;
}

// Calls `line` with each line of the text and the length with its own end
// ("\n", "\r" or "\r\n").
template <class Unit, class Body>
void forEachIniLine(std::basic_string_view<Unit> text, Body line)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != Unit('\n') && text[end] != Unit('\r'))
            ++end;
        const std::basic_string_view<Unit> content = text.substr(start, end - start);
        if (end < text.size())
            end += text[end] == Unit('\r') && end + 1 < text.size() && text[end + 1] == Unit('\n') ? 2 : 1;
        line(content, start, end);
        start = end;
    }
}

// The sections named exactly so, else (when none is) those whose names
// differ only in ASCII case, as the reader finds them: the sections of two
// files whose names differ only in case are each their own.
template <class Unit>
ESectionMatch matchOf(std::basic_string_view<Unit> text, std::string_view section)
{
    bool exact = false;
    forEachIniLine(text, [&](std::basic_string_view<Unit> line, size_t, size_t) {
        exact = exact || kindOf(line, section, ESectionMatch::exact) == ELineKind::wantedHeader;
    });
    return exact ? ESectionMatch::exact : ESectionMatch::ignoringCase;
}

// The text without the wanted sections; each kept line keeps its own end.
template <class Unit>
std::basic_string<Unit> withoutSection(std::basic_string_view<Unit> text, std::string_view section)
{
    const ESectionMatch match = matchOf(text, section);
    std::basic_string<Unit> kept;
    bool dropping = false;
    forEachIniLine(text, [&](std::basic_string_view<Unit> line, size_t start, size_t end) {
        const ELineKind kind = kindOf(line, section, match);
        if (kind != ELineKind::other)
            dropping = kind == ELineKind::wantedHeader;
        if (!dropping)
            kept.append(text.substr(start, end - start));
    });
    return kept;
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

std::string withoutSectionUtf16(std::string_view bytes, std::string_view section)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        text.push_back(byteorder::littleEndian16(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    const std::u16string kept = withoutSection(std::u16string_view(text), section);
    std::string result;
    result.reserve(kept.size() * 2 + 1);
    for (const char16_t unit : kept) {
        result.push_back(static_cast<char>(unit & 0xFF));
        result.push_back(static_cast<char>(unit >> 8));
    }
    // An odd last byte is no unit of the text; it stays where it was.
    if (bytes.size() % 2 != 0)
        result.push_back(bytes.back());
    return result;
}

}

std::string withoutIniSection(std::string_view bytes, std::string_view section)
{
    constexpr std::string_view utf16Mark = "\xFF\xFE";
    constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
    if (startsWith(bytes, utf16Mark))
        return std::string(utf16Mark) + withoutSectionUtf16(bytes.substr(utf16Mark.size()), section);
    // In UTF-8 and Latin-1 alike, blanks, brackets and line ends are single
    // ASCII bytes, and an ASCII name matches only ASCII bytes.
    const std::string_view mark = startsWith(bytes, utf8Mark) ? utf8Mark : std::string_view();
    return std::string(mark) + withoutSection(bytes.substr(mark.size()), section);
}

bool removeIniSection(const std::string& utf8Path, std::string_view section)
{
    FileBytes bytes;
    if (!readFileBytes(utf8Path, bytes))
        return false;
    const std::string_view old(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string kept = withoutIniSection(old, section);
    if (kept.size() == old.size())
        return true;
    CFileReplacement replacement(utf8Path);
    return replacement.begin() && replacement.write(reinterpret_cast<const uint8_t*>(kept.data()), kept.size())
        && replacement.commit();
}

}
