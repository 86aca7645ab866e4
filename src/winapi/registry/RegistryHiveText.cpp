// The text form of a hive: writing a tree and parsing it back, the older
// full-path form included.
#include "winapi/registry/RegistryHive.h"

#include "winapi/support/Utf.h"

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
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        char32_t codePoint = 0;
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

constexpr STypeName typeNames[] = {
    {0, "none"},     {1, "sz"},   {2, "expand_sz"}, {3, "binary"}, {4, "dword"},
    {5, "dword_be"}, {6, "link"}, {7, "multi_sz"},  {11, "qword"},
};

bool isTextType(DWORD type)
{
    return type == 1 || type == 2 || type == 6 || type == 7;
}

std::u16string unitsOf(const std::vector<uint8_t>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    std::memcpy(units.data(), data.data(), units.size() * 2);
    return units;
}

// The number held in the bytes, in the machine's order.
template <class Number>
std::string numberText(const std::vector<uint8_t>& data)
{
    Number number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    return std::to_string(number);
}

void appendData(std::string& out, DWORD type, const std::vector<uint8_t>& data)
{
    if (isTextType(type) && data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0
        && data[data.size() - 2] == 0) {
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
    out += "hex:";
    for (const uint8_t byte : data) {
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

bool readNumber(std::string_view text, uint64_t limit, uint64_t& number)
{
    if (text.empty() || text.size() > 20)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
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

bool readData(std::string_view line, size_t& at, std::vector<uint8_t>& data)
{
    data.clear();
    const std::string_view rest = line.substr(at);
    if (!rest.empty() && rest[0] == '"') {
        std::u16string units;
        if (!readQuoted(line, at, units))
            return false;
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
//
// A key line names the key's level below the root and its own name; its
// parent is the last key before it one level up. The root comes first and
// the end marker last, so a file cut at a line end is told from a whole one:
//
//   korvo registry hive 2
//   key 0 <last write>
//   value "<name>" <type> <data>
//   key 1 <last write> "Software"
//   key 2 <last write> "Classes"
//   end
//
// Form 1, still read, named each key by its whole path from the root
// ("key <last write> "Software" "Classes"") and had no end marker.

constexpr std::string_view fullPathHeader = "korvo registry hive 1";
constexpr std::string_view header = "korvo registry hive 2";
constexpr std::string_view endMarker = "end";

enum class Form { fullPaths, relativePaths };

void appendKey(std::string& out, const Key& key, size_t level)
{
    out += "key " + std::to_string(level) + ' ' + std::to_string(key.lastWrite);
    if (level > 0) {
        out += ' ';
        appendQuoted(out, key.name);
    }
    out += '\n';
    for (const Value& value : key.values) {
        out += "value ";
        appendQuoted(out, value.name);
        out += ' ';
        const auto known = std::find_if(std::begin(typeNames), std::end(typeNames),
                                        [&](const STypeName& entry) { return entry.type == value.type; });
        out += known != std::end(typeNames) ? std::string(known->name) : "type:" + std::to_string(value.type);
        out += ' ';
        appendData(out, value.type, value.data);
        out += '\n';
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

// The number at `at` up to the next space or the line's end.
bool readField(std::string_view line, size_t& at, uint64_t& number)
{
    const size_t end = std::min(line.find(' ', at), line.size());
    if (!readNumber(line.substr(at, end - at), UINT64_MAX, number))
        return false;
    at = end;
    return true;
}

// A space and a quoted key name at `at`.
bool readKeyName(std::string_view line, size_t& at, std::u16string& name)
{
    if (at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    return readQuoted(line, at, name) && !name.empty() && name.find(u'\\') == std::u16string::npos;
}

// What the lines read so far have built.
struct SReadState {
    explicit SReadState(Key& rootKey) : root(rootKey) {}

    Key& root;
    // The key at each level of the last key line, as far as it was kept.
    std::vector<Key*> path;
    // Whether the root's line was read, and the level of the last key line.
    bool rootRead = false;
    uint64_t lastLevel = 0;
    // Where value lines go; null before the first key line.
    Key* current = nullptr;
    // The last key line was too deep: its values are dropped with it.
    bool skipping = false;
    size_t skippedKeys = 0;
};

void skipKey(SReadState& state)
{
    state.current = nullptr;
    state.skipping = true;
    ++state.skippedKeys;
}

void enterKey(SReadState& state, Key& key, uint64_t lastWrite)
{
    key.lastWrite = lastWrite;
    state.current = &key;
    state.skipping = false;
}

// "key <last write> "<name>"..." with the whole path from the root.
bool readFullPathKeyLine(std::string_view line, SReadState& state)
{
    size_t at = 4;
    uint64_t lastWrite = 0;
    if (!readField(line, at, lastWrite))
        return false;
    std::vector<std::u16string> names;
    while (at < line.size()) {
        if (!readKeyName(line, at, names.emplace_back()))
            return false;
    }
    if (names.size() > maximumKeyDepth) {
        skipKey(state);
        return true;
    }
    Key* key = &state.root;
    for (const std::u16string& name : names) {
        bool created = false;
        key = &key->obtainSubKey(name, created);
    }
    enterKey(state, *key, lastWrite);
    return true;
}

// "key <level> <last write>", followed by the name below level 0.
bool readRelativeKeyLine(std::string_view line, SReadState& state)
{
    size_t at = 4;
    uint64_t level = 0;
    uint64_t lastWrite = 0;
    if (!readField(line, at, level) || at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    if (!readField(line, at, lastWrite))
        return false;
    if (level == 0) {
        // The root, once and first.
        if (state.rootRead || at != line.size())
            return false;
        state.path = {&state.root};
        state.rootRead = true;
        state.lastLevel = 0;
        enterKey(state, state.root, lastWrite);
        return true;
    }
    std::u16string name;
    if (!state.rootRead || level > state.lastLevel + 1 || !readKeyName(line, at, name) || at != line.size())
        return false;
    state.lastLevel = level;
    if (level > maximumKeyDepth) {
        skipKey(state);
        return true;
    }
    const auto depth = static_cast<size_t>(level);
    state.path.resize(depth);
    bool created = false;
    Key& key = state.path.back()->obtainSubKey(name, created);
    state.path.push_back(&key);
    enterKey(state, key, lastWrite);
    return true;
}

bool readValueLine(std::string_view line, SReadState& state)
{
    size_t at = 6;
    Value value;
    if (!readQuoted(line, at, value.name) || at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    const size_t typeEnd = line.find(' ', at);
    if (typeEnd == std::string_view::npos || !readType(line.substr(at, typeEnd - at), value.type))
        return false;
    at = typeEnd + 1;
    if (!readData(line, at, value.data) || at != line.size())
        return false;
    if (state.skipping)
        return true;
    if (!state.current)
        return false;
    if (Value* existing = state.current->findValue(value.name))
        *existing = std::move(value);
    else
        state.current->values.push_back(std::move(value));
    return true;
}

bool readLine(std::string_view line, Form form, SReadState& state)
{
    if (line.substr(0, 4) == "key ")
        return form == Form::fullPaths ? readFullPathKeyLine(line, state) : readRelativeKeyLine(line, state);
    if (line.substr(0, 6) == "value ")
        return readValueLine(line, state);
    return line.empty();
}

SParsedHive invalidHive(std::string problem)
{
    SParsedHive parsed;
    parsed.problem = std::move(problem);
    return parsed;
}

}

// ---- Text form ----

std::string serializeHive(const Key& root)
{
    std::string out(header);
    out += '\n';
    // Depth first with a list of its own: the tree may be deeper than the stack.
    struct SPending {
        const Key* key;
        size_t level;
    };
    std::vector<SPending> pending = {{&root, 0}};
    while (!pending.empty()) {
        const SPending next = pending.back();
        pending.pop_back();
        appendKey(out, *next.key, next.level);
        for (auto subKey = next.key->subKeys.rbegin(); subKey != next.key->subKeys.rend(); ++subKey)
            pending.push_back({subKey->get(), next.level + 1});
    }
    out += endMarker;
    out += '\n';
    return out;
}

SParsedHive parseHive(const std::string& text)
{
    SParsedHive parsed;
    parsed.root = std::make_unique<Key>();
    if (text.empty())
        return parsed;
    if (text.back() != '\n')
        return invalidHive("it ends inside a line");
    const std::string_view firstLine(text.data(), text.find('\n'));
    if (firstLine != header && firstLine != fullPathHeader)
        return invalidHive("it has no hive header");
    const Form form = firstLine == header ? Form::relativePaths : Form::fullPaths;

    SReadState state(*parsed.root);
    bool ended = false;
    size_t lineNumber = 1;
    for (size_t start = firstLine.size() + 1; start < text.size();) {
        const size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (ended)
            return invalidHive("line " + std::to_string(lineNumber) + " follows the end marker");
        if (form == Form::relativePaths && line == endMarker)
            ended = true;
        else if (!readLine(line, form, state))
            return invalidHive("line " + std::to_string(lineNumber) + " is not valid");
    }
    if (form == Form::relativePaths && !ended)
        return invalidHive("it ends before its end marker");
    parsed.skippedKeys = state.skippedKeys;
    return parsed;
}

}
