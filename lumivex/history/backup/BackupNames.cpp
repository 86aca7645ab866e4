/*
 * Builds and checks the names used in the backup database. Text is split into code points, escaped
 * or hashed, and joined again, so all rules work on code points and not on the string's own
 * encoding. The checks mirror the builders: a change to the escape set, the length limit or the
 * hash digits changes what isBackupBaseFolderName and isBackupIDText accept.
 */
#include "lumivex/history/backup/BackupNames.h"

#include <string>

namespace lvx {

using korvo::String;

namespace {

std::u32string codePointsOf(const String& text)
{
    std::u32string codePoints;
    korvo::SStringPosition position = korvo::SStringPosition::START;
    for (int32_t i = 0; i < text.length(); ++i)
        codePoints.push_back(static_cast<char32_t>(text->nextChar(position)));
    return codePoints;
}

String fromCodePoints(const std::u32string& codePoints)
{
    // The text is handed over by pointer alone, so a zero code point would end it early.
    // escapeName has turned zero into "%00" by then, and isBackupIDText rejects it first.
    const std::basic_string<uint32_t> units(codePoints.begin(), codePoints.end());
    return String::fromUTF32(units.c_str());
}

bool isEscaped(char32_t c)
{
    // The percent sign is in the list so that escaped text stays unambiguous: a literal "%41"
    // becomes "%2541".
    switch (c) {
    case U'"':
    case U'%':
    case U'*':
    case U'/':
    case U':':
    case U';':
    case U'<':
    case U'>':
    case U'?':
    case U'\\':
    case U'|':
        return true;
    default:
        return c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c > 0xFFFF;
    }
}

// The UTF-8 bytes of any value up to 0x7FFFFFFF (surrogates included).
std::string utf8Bytes(char32_t c)
{
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    // Each continuation byte carries six bits. U+1F600 is below 0x200000 and so gets three of
    // them: the loop fills 80, 98 and 9F from the back, and the lead byte becomes F0.
    int32_t continuation = c < 0x800 ? 1 : c < 0x10000 ? 2 : c < 0x200000 ? 3 : c < 0x4000000 ? 4 : 5;
    static constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    std::string bytes(static_cast<size_t>(continuation) + 1, '\0');
    for (int32_t i = continuation; i > 0; --i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    bytes[0] = static_cast<char>(leads[continuation] | c);
    return bytes;
}

void appendHex(std::u32string& target, uint32_t value, int32_t digits, const char* alphabet)
{
    // Runs from the highest digit down and keeps leading zeros, so the width is fixed: 0x372 in 8
    // digits is "00000372".
    for (int32_t shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        target.push_back(static_cast<char32_t>(alphabet[(value >> shift) & 0xF]));
}

bool isUpperHex(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F');
}

// A name that resolves to itself inside a folder: no separator, no
// control character.
bool isPlainName(const std::u32string& name)
{
    if (name.empty() || name == U"." || name == U"..")
        return false;
    for (const char32_t c : name) {
        if (c < 0x20 || c == U'/' || c == U'\\')
            return false;
    }
    return true;
}

}

String escapeName(const String& text)
{
    std::u32string escaped;
    for (const char32_t c : codePointsOf(text)) {
        if (!isEscaped(c)) {
            escaped.push_back(c);
            continue;
        }
        // Each byte gets its own escape, so "/" becomes "%2f" and U+1F600 becomes "%f0%9f%98%80".
        for (const char byte : utf8Bytes(c)) {
            escaped.push_back(U'%');
            appendHex(escaped, static_cast<unsigned char>(byte), 2, "0123456789abcdef");
        }
    }
    return fromCodePoints(escaped);
}

uint32_t hashSourceText(const String& text)
{
    // Bits shifted out at the top are dropped. For "ab", 97 comes first, then 98 ^ 24 ^ 776 = 882,
    // which is 0x372.
    uint32_t hash = 0;
    for (const char32_t c : codePointsOf(text))
        hash = static_cast<uint32_t>(c) ^ (hash >> 2) ^ (hash << 3);
    return hash;
}

String backupBaseFolderName(const String& sourceFolderText)
{
    std::u32string name = codePointsOf(escapeName(sourceFolderText));
    // The front is cut, as the end of an address tells neighbouring folders apart. The cut may
    // split an escape such as "%2f". The hash covers the whole address, so long addresses with the
    // same ending usually still get different names.
    if (name.size() > static_cast<size_t>(maxEscapedBaseLength))
        name.erase(0, name.size() - static_cast<size_t>(maxEscapedBaseLength));
    name.push_back(U'_');
    appendHex(name, hashSourceText(sourceFolderText), 8, "0123456789ABCDEF");
    return fromCodePoints(name);
}

String backupIDFileName(const String& userName)
{
    return concat(String("_lumivexBackupID_"), escapeName(userName));
}

bool isBackupBaseFolderName(const String& name)
{
    const std::u32string codePoints = codePointsOf(name);
    // The underscore and 8 digits; valid names therefore have 10 to 127 code points.
    constexpr size_t tail = 9;
    if (codePoints.size() <= tail || codePoints.size() > static_cast<size_t>(maxEscapedBaseLength) + tail)
        return false;
    const size_t underscore = codePoints.size() - tail;
    if (codePoints[underscore] != U'_')
        return false;
    for (size_t i = underscore + 1; i < codePoints.size(); ++i) {
        if (!isUpperHex(codePoints[i]))
            return false;
    }
    for (size_t i = 0; i < underscore; ++i) {
        // A percent sign is allowed here because it begins an escape. The digits after it are not
        // checked, since the cut in backupBaseFolderName can leave a partial escape at the front.
        if (codePoints[i] != U'%' && isEscaped(codePoints[i]))
            return false;
    }
    return isPlainName(codePoints);
}

bool isBackupIDText(const String& text)
{
    const std::u32string codePoints = codePointsOf(text);
    // The split is at the first slash, so in "a/b/c" the second part is "b/c", which isPlainName
    // refuses.
    const size_t separator = codePoints.find(U'/');
    if (separator == std::u32string::npos)
        return false;
    const std::u32string base = codePoints.substr(0, separator);
    const std::u32string backup = codePoints.substr(separator + 1);
    return isPlainName(base) && isPlainName(backup) && isBackupBaseFolderName(fromCodePoints(base));
}

}
