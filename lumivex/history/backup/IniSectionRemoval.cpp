/*
 * Cuts a picture's section out of an INI file and leaves the other bytes as they were. The text is
 * walked twice: CDroppedSections first decides which header lines start a section to drop, then
 * withoutSection copies the lines outside those sections. The templates work on char for UTF-8 and
 * Latin-1 and on char16_t for UTF-16, which is turned into units and back. removeIniSection does
 * this for a file on disk and replaces it only when something was dropped.
 */
#include "lumivex/history/backup/IniSectionRemoval.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/FileReplacement.h"

#include "byteorder/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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
        // The cast to unsigned char keeps a byte above 0x7F from being sign-extended where char is
        // signed: as char16_t, 0xE4 has to become 0x00E4, not 0xFFE4.
        if (lowerAscii(name[at]) != static_cast<Unit>(lowerAscii(static_cast<unsigned char>(section[at]))))
            return false;
    }
    return true;
}

// The name of a section's header line, without surrounding blanks; none
// for any other line. A header without its "]" names no section.
template <class Unit>
std::optional<std::basic_string_view<Unit>> headerOf(std::basic_string_view<Unit> rawLine, bool& isHeader)
{
    const std::basic_string_view<Unit> line = trimmed(rawLine);
    isHeader = !line.empty() && line.front() == Unit('[');
    // The first "]" ends the name and whatever follows it is ignored: "[ a.jpg ] x" gives "a.jpg".
    // isHeader is also set for a line without "]", so the caller can tell a broken header from an
    // ordinary line.
    const size_t close = isHeader ? line.find(Unit(']')) : std::basic_string_view<Unit>::npos;
    if (close == std::basic_string_view<Unit>::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

template <class Unit>
bool equalsExactly(std::basic_string_view<Unit> name, std::string_view section)
{
    return name.size() == section.size()
        && std::equal(name.begin(), name.end(), section.begin(),
                      [](Unit a, char b) { return a == static_cast<Unit>(static_cast<unsigned char>(b)); });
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
        // The end passed on includes the line end, so the pieces join up to the whole text:
        // "a\r\nb" gives 0 to 3 and 3 to 4. A last line without a line end is passed too.
        if (end < text.size())
            end += text[end] == Unit('\r') && end + 1 < text.size() && text[end + 1] == Unit('\n') ? 2 : 1;
        line(content, start, end);
        start = end;
    }
}

// Which headers start a section to drop: those of exactly the name, else
// the first that differs from it only in ASCII case (the one the reader
// reads), unless that is exactly the name of another picture.
template <class Unit>
class CDroppedSections {
public:
    CDroppedSections(std::basic_string_view<Unit> text, std::string_view section,
                     std::span<const std::string> otherPictures)
        : m_section(section)
    {
        // Only the first header that differs in case is considered, and an exact match anywhere in
        // the text outweighs it. For "a.jpg", a text with [A.JPG] and then [a.jpg] loses only the
        // second section; with [A.JPG] alone that one goes, unless "A.JPG" is in otherPictures.
        bool firstCaseless = true;
        forEachIniLine(text, [&](std::basic_string_view<Unit> line, size_t start, size_t) {
            bool isHeader = false;
            const std::optional<std::basic_string_view<Unit>> name = headerOf(line, isHeader);
            if (!name)
                return;
            if (equalsExactly(*name, section)) {
                m_exact = true;
            } else if (firstCaseless && equalsIgnoringAsciiCase(*name, section)) {
                firstCaseless = false;
                const bool others =
                    std::any_of(otherPictures.begin(), otherPictures.end(),
                                [&](const std::string& other) { return equalsExactly(*name, other); });
                if (others)
                    m_caselessIsAnothers = true;
                else
                    m_caselessStart = start;
            }
        });
    }

    // Whether the section the reader reads for the name is another picture's.
    bool readsAnothers() const { return !m_exact && m_caselessIsAnothers; }

    bool startsDroppedSection(std::basic_string_view<Unit> name, size_t start) const
    {
        // Exact headers all match, duplicates included, while a caseless one is known by its
        // offset, so a second [A.JPG] stays. An empty m_caselessStart equals no offset. The
        // offsets fit only when the caller walks the same text the constructor was given.
        return m_exact ? equalsExactly(name, m_section) : m_caselessStart == start;
    }

private:
    // Only a view: the caller's section text must outlive this object.
    std::string_view m_section;
    bool m_exact = false;
    bool m_caselessIsAnothers = false;
    std::optional<size_t> m_caselessStart;
};

// The text without the dropped sections; each kept line keeps its own end.
template <class Unit>
std::basic_string<Unit> withoutSection(std::basic_string_view<Unit> text, std::string_view section,
                                       std::span<const std::string> otherPictures)
{
    const CDroppedSections<Unit> dropped(text, section, otherPictures);
    std::basic_string<Unit> kept;
    bool dropping = false;
    forEachIniLine(text, [&](std::basic_string_view<Unit> line, size_t start, size_t end) {
        bool isHeader = false;
        const std::optional<std::basic_string_view<Unit>> name = headerOf(line, isHeader);
        // Decided anew at each header line and carried over the lines below it, so keys, comments
        // and blank lines go with their header. A header without "]" ends the dropping. Dropping
        // "a" from "[a]\nx=1\n[b]\n" keeps "[b]\n".
        if (isHeader)
            dropping = name && dropped.startsDroppedSection(*name, start);
        if (!dropping)
            kept.append(text.substr(start, end - start));
    });
    return kept;
}

constexpr std::string_view utf16Mark = "\xFF\xFE";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

std::u16string unitsOfUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Stops before an odd last byte, which withoutSectionUtf16 puts back.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        text.push_back(byteorder::littleEndian16(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    return text;
}

std::string withoutSectionUtf16(std::string_view bytes, std::string_view section,
                                std::span<const std::string> otherPictures)
{
    const std::u16string text = unitsOfUtf16(bytes);
    const std::u16string kept = withoutSection(std::u16string_view(text), section, otherPictures);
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

std::string withoutIniSection(std::string_view bytes, std::string_view section,
                              std::span<const std::string> otherPictures)
{
    // The byte order mark is taken off before the walk, since a header on the first line would
    // otherwise not begin with "[", and is put back in front of the result.
    if (startsWith(bytes, utf16Mark))
        return std::string(utf16Mark) + withoutSectionUtf16(bytes.substr(utf16Mark.size()), section, otherPictures);
    // In UTF-8 and Latin-1 alike, blanks, brackets and line ends are single
    // ASCII bytes, and an ASCII name matches only ASCII bytes.
    const std::string_view mark = startsWith(bytes, utf8Mark) ? utf8Mark : std::string_view();
    return std::string(mark) + withoutSection(bytes.substr(mark.size()), section, otherPictures);
}

bool iniSectionIsAnothers(std::string_view bytes, std::string_view section,
                          std::span<const std::string> otherPictures)
{
    if (startsWith(bytes, utf16Mark)) {
        const std::u16string text = unitsOfUtf16(bytes.substr(utf16Mark.size()));
        return CDroppedSections<char16_t>(text, section, otherPictures).readsAnothers();
    }
    return CDroppedSections<char>(bytes, section, otherPictures).readsAnothers();
}

bool removeIniSection(const std::string& utf8Path, std::string_view section,
                      std::span<const std::string> otherPictures)
{
    FileBytes bytes;
    if (!readFileBytes(utf8Path, bytes))
        return false;
    const std::string_view old(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string kept = withoutIniSection(old, section, otherPictures);
    // Lines are only ever left out, so equal sizes mean that nothing was dropped; the file is then
    // not rewritten, and a missing section counts as success.
    if (kept.size() == old.size())
        return true;
    CFileReplacement replacement(utf8Path);
    return replacement.begin() && replacement.write(reinterpret_cast<const uint8_t*>(kept.data()), kept.size())
        && replacement.commit();
}

}
