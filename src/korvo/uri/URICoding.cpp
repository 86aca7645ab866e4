// Percent escaping and decoding of URI texts.
#include "URIText.h"
#include "korvo/CURI.h"
#include "korvo/CharEncoding.h"
#include "korvo/StringClasses.h"
#include "korvo/StringCursor.h"
#include "korvo/strings/StringText.h"

#include <algorithm>

namespace korvo {

namespace {

// Escapes are written with small letters, while hexValue reads both cases.
constexpr char hexDigits[] = "0123456789abcdef";

// The value of a hexadecimal digit of either case, -1 for anything else.
int hexValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A' + 10);
    return -1;
}

// The byte of the escape at `at`, -1 when no complete escape starts there.
int escapeAt(const std::u32string& text, size_t at)
{
    // The length test comes first and guards all three look-ups, so callers may pass a position
    // beyond the end. "%4" fails it, since one digit is missing.
    if (at + 2 >= text.size() || text[at] != U'%')
        return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

constexpr size_t escapeLength = 3;

// The character the escape run at `at` stands for, and how many text
// characters it covers; false when no escape starts there. A lead byte
// followed by the escapes of a valid UTF-8 sequence gives the code point;
// any other byte stands for the character of its own value.
bool decodeEscapeRun(const std::u32string& text, size_t at, uint32_t& codePoint, size_t& covered)
{
    const int lead = escapeAt(text, at);
    if (lead < 0)
        return false;
    // The fallback is set before anything else: the lead byte's own value, covering one escape.
    // Each early return of true below relies on it.
    codePoint = static_cast<uint32_t>(lead);
    covered = escapeLength;
    // Bytes below 0xC0 are ASCII or continuation bytes, and those from 0xF8 up start no sequence,
    // so none of them looks at the escapes that follow.
    if (lead < 0xC0 || lead >= 0xF8)
        return true;
    const int byteCount = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint8_t bytes[4] = {static_cast<uint8_t>(lead)};
    for (int i = 1; i < byteCount; ++i) {
        const int byte = escapeAt(text, at + static_cast<size_t>(i) * escapeLength);
        if (byte < 0)
            return true;
        bytes[i] = static_cast<uint8_t>(byte);
    }
    int32_t decoded = 0;
    // All the bytes must form one character. For "%c0%af" the overlong form is refused, so 0xC0
    // stands alone and "%af" is left for the next round.
    if (utf8Encoding()->decode(decoded, bytes, byteCount, 0) != byteCount)
        return true;
    codePoint = static_cast<uint32_t>(decoded);
    // "%e2%82%ac" gives 0x20AC and covers 9 characters.
    covered = static_cast<size_t>(byteCount) * escapeLength;
    return true;
}

String decodeRuns(const String& text, uint32_t minimumCode)
{
    const std::u32string source = codePointsOf(text);
    SURITextBuilder result;
    // Decoding never adds characters, so the source length is enough room.
    result.reserve(source.size());
    size_t at = 0;
    while (at < source.size()) {
        // find answers npos when no '%' is left; min turns that into the end of the text, so the
        // tail is copied as it is.
        const size_t mark = std::min(source.find(U'%', at), source.size());
        result.append(source.data() + at, source.data() + mark);
        at = mark;
        if (at == source.size())
            break;
        uint32_t codePoint = 0;
        size_t covered = 0;
        // Escapes below the minimum stay as written: with 128, "%41%c3%a9" keeps "%41" and decodes
        // only the rest.
        if (decodeEscapeRun(source, at, codePoint, covered) && codePoint >= minimumCode) {
            result.append(codePoint);
            // Skipping the whole run keeps the output from being decoded again: "%2541" gives
            // "%41" and not "A".
            at += covered;
        } else {
            // Only the sign is copied. Its digits follow as plain text in the next round.
            result.append('%');
            ++at;
        }
    }
    return result.toString();
}

// Bit c of word c / 64 is set for the ASCII characters that are never escaped:
// letters, digits and - _ . ! ~ * ' ( ).
struct SASCIISet {
    uint64_t words[2] = {};

    // c must be below 128, because there are only two words. For 'a', which is 97, this sets bit
    // 33 of word 1.
    constexpr void add(uint32_t c) { words[c >> 6] |= uint64_t{1} << (c & 63); }
    constexpr bool contains(uint32_t c) const { return c < 128 && (words[c >> 6] >> (c & 63) & 1) != 0; }
};

constexpr SASCIISet unreservedSet()
{
    SASCIISet set;
    for (uint32_t c = 0; c < 128; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            set.add(c);
    }
    for (const char* mark = "-_.!~*'()"; *mark; ++mark)
        set.add(static_cast<uint32_t>(*mark));
    return set;
}

// Built at compile time, so it is ready even for code that runs during static initialization.
constexpr SASCIISet unreserved = unreservedSet();

void appendEscapesOf(SURITextBuilder& builder, uint32_t codePoint)
{
    uint8_t bytes[4];
    // Writing starts at 0, so the returned offset is the byte count. A code point that cannot be
    // encoded gives 0 and adds nothing.
    const int32_t size = utf8Encoding()->encode(codePoint, bytes, sizeof bytes, 0);
    for (int32_t i = 0; i < size; ++i)
        builder.appendEscape(bytes[i]);
}

// The text with every character that `needsEscape` picks written by
// `appendEscaped`; the text itself when none is picked.
template <class Picks, class Writes>
String escaped(const String& text, Picks needsEscape, Writes appendEscaped)
{
    SStringCursor cursor(*text);
    // This loop only looks for the first character to escape. When there is none, no builder is
    // set up.
    while (cursor.advance()) {
        if (!needsEscape(static_cast<uint32_t>(cursor.current())))
            continue;
        SURITextBuilder result;
        result.reserve(static_cast<size_t>(text.length()) + 8);
        // Copies the part before the picked character in one go. The loop below then begins with
        // that character, so it must run before the next advance.
        result.append(text.substringBetween(SStringPosition::START, cursor.position()));
        do {
            const auto c = static_cast<uint32_t>(cursor.current());
            if (needsEscape(c))
                appendEscaped(result, c);
            else
                result.append(c);
        } while (cursor.advance());
        return result.toString();
    }
    return text;
}

}

// SURITextBuilder

void SURITextBuilder::appendLatin1(const char* text)
{
    // The cast matters where char is signed: without it the byte 0xE9 would widen to 0xFFFFFFE9.
    for (; *text; ++text)
        append(static_cast<unsigned char>(*text));
}

void SURITextBuilder::append(const String& text)
{
    SStringCursor cursor(*text);
    while (cursor.advance())
        append(static_cast<uint32_t>(cursor.current()));
}

void SURITextBuilder::appendEscape(uint8_t byte)
{
    append('%');
    append(static_cast<unsigned char>(hexDigits[byte >> 4]));
    append(static_cast<unsigned char>(hexDigits[byte & 0xF]));
}

String SURITextBuilder::toString() const
{
    const auto count = static_cast<int32_t>(m_codePoints.size());
    // Code points below 0x100 fit one Latin-1 byte each, so the compact form will do. This relies
    // on m_widest being no less than the largest code point appended.
    if (m_widest < 0x100) {
        auto* bytes = static_cast<uint8_t*>(allocateTextBuffer(m_codePoints.size() + 1));
        for (size_t i = 0; i < m_codePoints.size(); ++i)
            bytes[i] = static_cast<uint8_t>(m_codePoints[i]);
        // The buffer has one byte more than the count for this terminator. MODE_ADOPT then passes
        // the buffer itself to the string, so it is not freed here.
        bytes[count] = 0;
        return String::fromP(
            adopt<IString>(new CLatin1String(reinterpret_cast<const char*>(bytes), count, CString::MODE_ADOPT)));
    }
    // The units are read up to the terminator the string holds.
    return String::fromP(
        adopt<IString>(new CUTF32String(reinterpret_cast<const uint32_t*>(m_codePoints.c_str()), count)));
}

String decodeEscapes(const String& text, uint32_t minimumCode, bool* foundPercent)
{
    // Tells only whether a '%' occurs, not whether anything gets decoded: "100%" sets foundPercent
    // although the text stays the same.
    const bool found = !text->findChar('%', 0).isEnd();
    if (foundPercent)
        *foundPercent = found;
    return found ? decodeRuns(text, minimumCode) : text;
}

// CURI escaping

String CURI::encode(const String& text)
{
    return encodeKeeping(text, u"");
}

String CURI::encodeKeeping(const String& text, const char16_t* keep)
{
    // A copy, so the kept characters apply to this call alone.
    SASCIISet stays = unreserved;
    for (const char16_t* k = keep; *k; ++k) {
        if (*k < 128)
            stays.add(*k);
    }
    // Only ASCII characters are picked, so one byte is enough for each escape. '%' is picked too
    // unless keep names it, so "%20" becomes "%2520".
    return escaped(
        text, [&](uint32_t c) { return c < 128 && !stays.contains(c); },
        [](SURITextBuilder& result, uint32_t c) { result.appendEscape(static_cast<uint8_t>(c)); });
}

String CURI::encodeNonASCII(const String& text)
{
    // ASCII passes through, '%' included, so existing escapes survive. 0x20AC becomes "%e2%82%ac".
    return escaped(
        text, [](uint32_t c) { return c >= 128; }, appendEscapesOf);
}

String CURI::escapeCodePoint(int32_t codePoint)
{
    SURITextBuilder result;
    // The unreserved set is not consulted, so even 'A' is escaped, as "%41".
    appendEscapesOf(result, static_cast<uint32_t>(codePoint));
    return result.toString();
}

String CURI::decode(const String& text)
{
    return decodeEscapes(text, 0, nullptr);
}

String CURI::decodeNonASCII(const String& text)
{
    // The limit 128 leaves ASCII escapes in place, so an escaped delimiter such as "%2f" does not
    // turn into a real one.
    return decodeEscapes(text, 128, nullptr);
}

String uriDecode(const String& text)
{
    return CURI::decode(text);
}

}
