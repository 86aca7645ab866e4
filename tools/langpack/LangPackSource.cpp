/*
 * Reads the text source of a language pack, made of name=value lines, into an SPackSource.
 * parseLangPackSource cuts the input into lines and hands each to one CParser, which puts "@"
 * names into header fields and other names into the list of texts. A bad line adds an error and
 * parsing goes on, so one run reports the errors of all lines. After the last line finish() must
 * be called, as only then is a missing language known.
 */
#include "tools/langpack/LangPackSource.h"

#include <set>

namespace langpack {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The text of a value with its escapes replaced; nothing for a bad escape.
std::optional<std::string> unescape(std::string_view value)
{
    std::string text;
    // Works on bytes before the UTF-8 is decoded. That is sound because bytes of longer UTF-8
    // sequences are 0x80 or more and cannot be taken for a backslash.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

class CParser {
public:
    // Both references are kept, so the source and the error list must outlive the parser.
    CParser(SPackSource& source, std::vector<std::string>& errors) : m_source(source), m_errors(errors) {}

    void parseLine(std::string_view line)
    {
        // Counted before blank lines and comments are skipped, so the numbers match those of an
        // editor.
        ++m_lineNumber;
        // Takes the rest of a CR LF line end, which would otherwise become part of the value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            return;
        // The first "=" divides the line, so a value may hold more of them: a=b=c gives the value
        // b=c. Nothing is trimmed, so blanks after the "=" belong to the text.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("a line without \"=\"");
        const std::string_view name = line.substr(0, equals);
        const std::optional<std::string> escaped = unescape(line.substr(equals + 1));
        if (!escaped)
            return fail("an escape other than \\n, \\t or \\\\");
        const std::optional<std::u16string> text = utf16FromUtf8(*escaped);
        if (!text)
            return fail("text that is no UTF-8");
        if (!name.empty() && name.front() == '@')
            return setHeaderField(name.substr(1), *text);
        addText(name, *text);
    }

    void finish()
    {
        if (!m_hasLanguage)
            m_errors.push_back("no @language line");
    }

private:
    void fail(const std::string& message)
    {
        m_errors.push_back("line " + std::to_string(m_lineNumber) + ": " + message);
    }

    void setHeaderField(std::string_view field, const std::u16string& text)
    {
        // The field is noted before its name is checked, so an unknown field is reported as
        // unknown the first time and as given twice after that.
        if (!m_fieldsSeen.insert(std::string(field)).second)
            return fail("@" + std::string(field) + " given twice");
        if (field == "language") {
            m_source.language = text;
            m_hasLanguage = true;
        } else if (field == "nativeName") {
            m_source.nativeName = text;
        } else if (field == "secondNativeName") {
            m_source.secondNativeName = text;
        } else if (field == "comment") {
            m_source.comment = text;
        } else if (field == "application") {
            m_source.application = text;
        } else {
            fail("an unknown header field @" + std::string(field));
        }
    }

    void addText(std::string_view name, const std::u16string& text)
    {
        if (name.empty() || name.find_first_of(" \t") != std::string_view::npos)
            return fail("a key that is empty or holds a blank");
        const std::optional<std::u16string> key = utf16FromUtf8(name);
        if (!key)
            return fail("a key that is no UTF-8");
        if (!m_keysSeen.insert(*key).second)
            return fail("the key " + std::string(name) + " given twice");
        // The list keeps the order of the file; the set beside it serves just to find duplicates.
        m_source.texts.push_back({*key, text});
    }

    SPackSource& m_source;
    std::vector<std::string>& m_errors;
    int m_lineNumber = 0;
    bool m_hasLanguage = false;
    std::set<std::string> m_fieldsSeen;
    std::set<std::u16string> m_keysSeen;
};

}

// Gives nothing for malformed input and an empty string for empty input. The lead byte tells how
// many bytes follow and the smallest code point that needs that length.
std::optional<std::u16string> utf16FromUtf8(std::string_view utf8)
{
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int trailing = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            trailing = 1;
            codePoint = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trailing = 2;
            codePoint = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            trailing = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        } else {
            // A continuation byte without a lead, or a lead of 0xF8 and above.
            return std::nullopt;
        }
        // i is below the size here, so the subtraction cannot wrap around.
        if (utf8.size() - i - 1 < static_cast<size_t>(trailing))
            return std::nullopt;
        for (int k = 1; k <= trailing; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            codePoint = codePoint << 6 | (next & 0x3Fu);
        }
        // Refuses a code point written longer than needed (C0 80 would give 0), one above the
        // Unicode range, and the surrogates, which are no characters of their own.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt;
        if (codePoint >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
        i += 1 + static_cast<size_t>(trailing);
    }
    return units;
}

bool parseLangPackSource(std::string_view utf8, SPackSource& source, std::vector<std::string>& errors)
{
    // The caller's list may already hold errors, so success means that none was added. On failure
    // the source may be partly filled.
    const size_t errorsBefore = errors.size();
    if (utf8.substr(0, byteOrderMark.size()) == byteOrderMark)
        utf8.remove_prefix(byteOrderMark.size());
    CParser parser(source, errors);
    while (!utf8.empty()) {
        const size_t end = utf8.find('\n');
        parser.parseLine(utf8.substr(0, end));
        // Without a final line feed the rest is the last line and everything is removed, which
        // ends the loop.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    }
    parser.finish();
    return errors.size() == errorsBefore;
}

}
