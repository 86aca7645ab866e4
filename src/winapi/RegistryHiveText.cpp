// The text form of a hive: writing a tree and parsing it back.
#include "RegistryHive.h"

#include "Utf.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace winapi::registry {

namespace {

// ---- Quoted texts ----

const char hexDigits[] = "0123456789abcdef";

void appendUnitEscape(std::string& out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hexDigits[(unit >> shift) & 0xF];
}

// Any UTF-16 units as a quoted UTF-8 text; lone surrogates and control
// characters become \uXXXX.
void appendQuoted(std::string& out, std::u16string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == 0) {
            // Quotes, backslashes and control characters have to be escaped: parseHive splits the
            // text at line feeds before it looks at quotes, so a raw line feed inside a name would
            // cut the line in two.
            out += "\\0";
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit == u'\r') {
            out += "\\r";
        } else if (unit == u'\t') {
            out += "\\t";
        } else if (unit < 0x20 || unit == 0x7F) {
            appendUnitEscape(out, unit);
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // A valid pair goes out as one character, so D83D DE00 becomes a single four-byte
            // UTF-8 sequence. The extra step of the index keeps the low half from being written a
            // second time.
            appendUtf8(out, codePointOfPair(unit, text[i + 1]));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUnitEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

// Returns -1 for anything that is not a hex digit, which callers must test before shifting. Upper
// case is accepted on reading although the writer emits lower case.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at `at` (on the opening quote).
bool readQuoted(std::string_view line, size_t& at, std::u16string& out)
{
    if (at >= line.size() || line[at] != '"')
        return false;
    // On success `at` ends just past the closing quote, where callers expect a space or the end of
    // the line. On failure `at` and `out` may be left partly advanced.
    ++at;
    out.clear();
    while (at < line.size()) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (at + 1 >= line.size())
                return false;
            const char escaped = line[at + 1];
            at += 2;
            switch (escaped) {
            case '"':
            case '\\':
                out += static_cast<char16_t>(escaped);
                break;
            case '0':
                out += u'\0';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            // Each escape yields one UTF-16 unit with no check for surrogates, which is how the
            // lone halves written by appendQuoted come back unchanged.
            case 'u': {
                if (at + 4 > line.size())
                    return false;
                unsigned value = 0;
                for (size_t k = 0; k < 4; ++k) {
                    const int digit = hexValue(line[at + k]);
                    if (digit < 0)
                        return false;
                    value = (value << 4) | static_cast<unsigned>(digit);
                }
                at += 4;
                out += static_cast<char16_t>(value);
                break;
            }
            default:
                return false;
            }
            continue;
        }
        // The cast is needed where char is signed: bytes from 0x80 up would be negative there, and
        // UTF-8 text would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        char32_t codePoint = 0;
        // The loop relies on readUtf8 to move `at` past the character, since this branch does not
        // advance it.
        if (!readUtf8(line, at, codePoint))
            return false;
        appendUtf16(out, codePoint);
    }
    return false;
}

// ---- Value data ----

struct STypeName {
    DWORD type;
    const char* name;
};

// Used in both directions, by appendKey and readType. The names must stay free of spaces because
// parseValueLine ends the type at the next space.
constexpr STypeName typeNames[] = {
    {0, "none"},      {1, "sz"}, {2, "expand_sz"}, {3, "binary"}, {4, "dword"},
    {5, "dword_be"},  {6, "link"}, {7, "multi_sz"}, {11, "qword"},
};

bool isTextType(DWORD type) { return type == 1 || type == 2 || type == 6 || type == 7; }

std::u16string unitsOf(const std::vector<uint8_t>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    // Copying avoids reading the bytes through a char16_t pointer. An odd last byte would be
    // dropped, so appendData checks for an even size first.
    std::memcpy(units.data(), data.data(), units.size() * 2);
    return units;
}

// The number held in the bytes, in the machine's order.
template <class Number>
std::string numberText(const std::vector<uint8_t>& data)
{
    // The data must hold at least sizeof(Number) bytes; appendData tests the exact size before
    // calling.
    Number number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    return std::to_string(number);
}

void appendData(std::string& out, DWORD type, const std::vector<uint8_t>& data)
{
    // The quoted form is used just for data ending in a zero unit, which is stripped here and put
    // back by readData. The bytes 41 00 00 00 of type 1 become "A". Text of odd length or without
    // the terminator falls through to hex, so its exact bytes survive.
    if (isTextType(type) && data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0 &&
        data[data.size() - 2] == 0) {
        const std::u16string units = unitsOf(data);
        appendQuoted(out, std::u16string_view(units).substr(0, units.size() - 1));
        return;
    }
    if (type == 4 && data.size() == 4) {
        out += "u32:" + numberText<uint32_t>(data);
        return;
    }
    if (type == 11 && data.size() == 8) {
        out += "u64:" + numberText<uint64_t>(data);
        return;
    }
    // Takes whatever the shorter forms cannot express, such as a type 4 value that is not four
    // bytes long. Empty data gives a bare "hex:", which reads back as empty.
    out += "hex:";
    for (const uint8_t byte : data) {
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

bool readNumber(std::string_view text, uint64_t limit, uint64_t& number)
{
    // Twenty digits are enough for the largest 64-bit number.
    if (text.empty() || text.size() > 20)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so the sum cannot wrap. With limit 4294967295 and number
        // 429496729, a next digit 5 passes, while 6 lowers the quotient to 429496728 and is
        // refused.
        if (number > (limit - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    return true;
}

// The bytes of a decimal number that fits `Number`.
template <class Number>
bool readNumberData(std::string_view digits, std::vector<uint8_t>& data)
{
    uint64_t number = 0;
    if (!readNumber(digits, std::numeric_limits<Number>::max(), number))
        return false;
    const auto value = static_cast<Number>(number);
    data.resize(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return true;
}

// The form is chosen by the text alone, not by the value's type, so a quoted text or a number is
// accepted for any type.
bool readData(std::string_view line, size_t& at, std::vector<uint8_t>& data)
{
    data.clear();
    const std::string_view rest = line.substr(at);
    if (!rest.empty() && rest[0] == '"') {
        std::u16string units;
        if (!readQuoted(line, at, units))
            return false;
        // Restores the terminator that appendData stripped; an empty quoted text therefore becomes
        // two zero bytes.
        units += u'\0';
        data.resize(units.size() * 2);
        std::memcpy(data.data(), units.data(), data.size());
        return true;
    }
    const size_t end = rest.find(' ');
    const std::string_view token = rest.substr(0, end);
    at += token.size();
    if (token.substr(0, 4) == "u32:")
        return readNumberData<uint32_t>(token.substr(4), data);
    if (token.substr(0, 4) == "u64:")
        return readNumberData<uint64_t>(token.substr(4), data);
    // The prefix has four characters, so an even token length means an even count of digits, and
    // token[i + 1] below stays in range.
    if (token.substr(0, 4) != "hex:" || token.size() % 2 != 0)
        return false;
    for (size_t i = 4; i < token.size(); i += 2) {
        const int high = hexValue(token[i]);
        const int low = hexValue(token[i + 1]);
        if (high < 0 || low < 0)
            return false;
        data.push_back(static_cast<uint8_t>((high << 4) | low));
    }
    return true;
}

// ---- Text form ----

constexpr std::string_view header = "korvo registry hive 1";

// Writes a key before its sub keys, each with its full path from the root, so the reader needs no
// nesting state. The path holds pointers to names in the tree, which must not change during the
// walk. The root's own name is not written: its line has just the time.
void appendKey(std::string& out, const Key& key, std::vector<const std::u16string*>& path)
{
    out += "key " + std::to_string(key.lastWrite);
    for (const std::u16string* name : path) {
        out += ' ';
        appendQuoted(out, *name);
    }
    out += '\n';
    for (const Value& value : key.values) {
        out += "value ";
        appendQuoted(out, value.name);
        out += ' ';
        const auto known = std::find_if(std::begin(typeNames), std::end(typeNames),
                                        [&](const STypeName& entry) { return entry.type == value.type; });
        // A type outside the table keeps its number, so type 8 is written as "type:8" and readType
        // can restore it.
        out += known != std::end(typeNames) ? std::string(known->name) : "type:" + std::to_string(value.type);
        out += ' ';
        appendData(out, value.type, value.data);
        out += '\n';
    }
    for (const auto& subKey : key.subKeys) {
        path.push_back(&subKey->name);
        appendKey(out, *subKey, path);
        path.pop_back();
    }
}

bool readType(std::string_view token, DWORD& type)
{
    for (const STypeName& entry : typeNames) {
        if (token == entry.name) {
            type = entry.type;
            return true;
        }
    }
    uint64_t number = 0;
    if (token.substr(0, 5) != "type:" || !readNumber(token.substr(5), UINT32_MAX, number))
        return false;
    type = static_cast<DWORD>(number);
    return true;
}

bool parseKeyLine(std::string_view line, Key& root, Key*& current)
{
    // Skips "key ", which parseHive has already matched.
    size_t at = 4;
    const size_t end = line.find(' ', at);
    uint64_t lastWrite = 0;
    if (!readNumber(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), UINT64_MAX,
                    lastWrite))
        return false;
    Key* key = &root;
    // Without a space after the time, `at` becomes npos, the loop is skipped and the line
    // describes the root itself.
    at = end;
    std::u16string name;
    while (at != std::string_view::npos && at < line.size()) {
        if (line[at] != ' ')
            return false;
        ++at;
        if (!readQuoted(line, at, name) || name.empty() || name.find(u'\\') != std::u16string::npos)
            return false;
        bool created = false;
        // Descends one level per quoted name. A later failure can leave keys already added, but
        // parseHive then discards the whole tree.
        key = &key->obtainSubKey(name, created);
    }
    key->lastWrite = lastWrite;
    // Set last, so the value lines that follow go to this key.
    current = key;
    return true;
}

bool parseValueLine(std::string_view line, Key* current)
{
    // A value line before the first key line has no owner and is refused.
    if (!current)
        return false;
    size_t at = 6;
    Value value;
    if (!readQuoted(line, at, value.name) || at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    const size_t typeEnd = line.find(' ', at);
    if (typeEnd == std::string_view::npos || !readType(line.substr(at, typeEnd - at), value.type))
        return false;
    at = typeEnd + 1;
    // The data must reach the end of the line exactly; even a trailing space fails the parse.
    if (!readData(line, at, value.data) || at != line.size())
        return false;
    // When a name is repeated within a key, the later line replaces the earlier value whole,
    // including its type.
    if (Value* existing = current->findValue(value.name))
        *existing = std::move(value);
    else
        current->values.push_back(std::move(value));
    return true;
}

}

// ---- Text form ----

std::string serializeHive(const Key& root)
{
    std::string out(header);
    out += '\n';
    std::vector<const std::u16string*> path;
    appendKey(out, root, path);
    return out;
}

std::optional<std::unique_ptr<Key>> parseHive(const std::string& text)
{
    auto root = std::make_unique<Key>();
    // An empty text counts as an empty hive, whereas a non-empty text must begin with the exact
    // header line.
    if (text.empty())
        return root;
    Key* current = nullptr;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return std::nullopt; // every line ends with a line feed; a cut file does not
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (first) {
            if (line != header)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.substr(0, 4) == "key ") {
            if (!parseKeyLine(line, *root, current))
                return std::nullopt;
        } else if (line.substr(0, 6) == "value ") {
            if (!parseValueLine(line, current))
                return std::nullopt;
        } else if (!line.empty()) {
            // Blank lines after the header are skipped, but an unknown kind of line rejects the
            // whole text.
            return std::nullopt;
        }
    }
    return root;
}

}
