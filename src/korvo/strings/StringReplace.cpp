// Replacing every hit of a code point, a text, a set member or a list text.
// One scheme serves all forms: a first walk measures the hits, a second walk
// with the same searches writes the new string into one exact buffer.
#include "StringBuilding.h"
#include "StringSearch.h"
#include "korvo/Errors.h"

namespace korvo {

namespace {

// The kinds of hit. next answers the first hit at or after `from`, or END,
// and its length in characters.
struct SCodePointHits {
    // Needs no check for emptiness, since a hit has length 1 and the walk moves on after each one.
    int32_t codePoint;
    ECase letterCase;

    SStringPosition next(const IString& string, SStringPosition from, int32_t& length) const
    {
        length = 1;
        return findCodePoint(string, codePoint, from, letterCase);
    }
};

// The text must have been counted before it is stored here, because next passes its length on as
// the step after a hit. replaceText sees to that by calling requireNonEmpty first.
struct STextHits {
    SText text;
    ECase letterCase;

    SStringPosition next(const IString& string, SStringPosition from, int32_t& length) const
    {
        length = text.length;
        return findText(string, text, from, letterCase);
    }
};

template <class T>
struct SCharSetHits {
    // Held by reference, so the set has to outlive this object. The callers build it inside the
    // call to replaceHits, where that holds.
    const TCharSet<T>& set;
    ECase letterCase;

    SStringPosition next(const IString& string, SStringPosition from, int32_t& length) const
    {
        length = 1;
        // Which member was hit does not matter for a replacement, so no index is asked for.
        return findAnyCharOf(string, set, from, letterCase, nullptr);
    }
};

// Spelled out for compilers that deduce no aggregate's arguments (clang 14).
template <class T>
SCharSetHits(const TCharSet<T>&, ECase) -> SCharSetHits<T>;

// The earliest hit in the string wins, and the text listed first wins a tie. Replacing with "x" in
// "ab", the list "a", "ab" gives "xb", while "ab", "a" gives "x".
template <class T>
struct STextListHits {
    const TTextList<T>& list;
    ECase letterCase;

    SStringPosition next(const IString& string, SStringPosition from, int32_t& length) const
    {
        int32_t which = -1;
        const SStringPosition hit = findAnyTextOf(string, list, from, letterCase, &which);
        // which is -1 when nothing was found, so the length may be looked up for a real hit only.
        length = hit.isEnd() ? 0 : textLengthAt(list, which);
        return hit;
    }
};

// A code point as a one-character text.
struct SCodePointText {
    uint32_t unit;

    // The result points into this object. It stays valid when the object is a temporary in the
    // argument list of replaceHits, which lives until that call is done, but must not be kept
    // longer.
    SText text() const { return {reinterpret_cast<const uint8_t*>(&unit), 4, utf32Encoding().get(), 1}; }
};

// Both walks must find the same hits, because the buffer is sized by the first and filled by the
// second; a change to the search or the step in one belongs in the other too. The search runs over
// the source and not over the result, so a replacement that contains the searched text is not hit
// again: "a" to "aa" turns "aba" into "aabaa".
template <class Hits>
P<IString> replaceHits(const IString& string, const Hits& hits, const SText& replacement)
{
    // The totals are 64-bit because the product of hits and replacement size can pass the 32-bit
    // range: 100000 hits of 50000 bytes make 5000000000.
    int64_t hitCount = 0;
    int64_t matchedBytes = 0;
    int64_t matchedLength = 0;
    int32_t hitLength = 0;
    for (SStringPosition from = SStringPosition::START;;) {
        const SStringPosition hit = hits.next(string, from, hitLength);
        if (hit.isEnd())
            break;
        from = string.positionAt(hit, hitLength);
        ++hitCount;
        // Measured in the string and not taken from the needle, whose encoding may differ: "a"
        // given as UTF-16 has 2 bytes but covers 1 byte in a UTF-8 string.
        matchedBytes += from.m_nByteOffset - hit.m_nByteOffset;
        matchedLength += hitLength;
    }
    // Without a hit the result is the source string itself and not a copy.
    if (hitCount == 0)
        return P<IString>(const_cast<IString*>(&string));

    const P<ICharEncoding> encoding = string.getEncoding();
    const STextSize size = measureInsertedText(*encoding, replacement);
    // When the string's encoding cannot serve, the work starts again on a UTF-8 copy. The byte
    // counts and positions found so far belong to the old encoding, so nothing of them is carried
    // over. The replacement and the hits can be reused, as the search compares code points.
    if (needsUTF8Fallback(string, size))
        return replaceHits(*utf8CopyOf(string), hits, replacement);

    const uint8_t* data = string.getData();
    // Source bytes minus the matched ones plus the inserted ones. Replacing "-" with "::" in
    // "a-b-c", at one byte per character, gives 5 - 2 + 2 * 2 = 7, the size of "a::b::c".
    STextBuilder builder(encoding, string.byteLength() - matchedBytes + hitCount * size.byteLength);
    SStringPosition from = SStringPosition::START;
    for (;;) {
        const SStringPosition hit = hits.next(string, from, hitLength);
        if (hit.isEnd())
            break;
        // The gap between two hits is copied as raw bytes, which works because the builder uses
        // the string's own encoding. Adjacent hits give a gap of 0 bytes.
        builder.appendBytes(data + from.m_nByteOffset, hit.m_nByteOffset - from.m_nByteOffset);
        builder.appendText(replacement);
        from = string.positionAt(hit, hitLength);
    }
    // Copies what follows the last hit; from then stands right behind it.
    builder.appendBytes(data + from.m_nByteOffset, string.byteLength() - from.m_nByteOffset);
    return builder.finish(string.length() - matchedLength + hitCount * size.length);
}

// An empty text would be hit again at the same place, for ever.
P<IString> replaceText(const IString& string, SText from, const SText& to, ECase letterCase, const char* method)
{
    // Applies to the searched text alone. The replacement is not checked, so an empty one removes
    // the hits. The call also has the length counted that STextHits reads.
    requireNonEmpty(from, method);
    return replaceHits(string, STextHits{from, letterCase}, to);
}

template <class T>
P<IString> replaceListTexts(const IString& string, const TTextList<T>& list, const SText& to, ECase letterCase,
                            const char* method)
{
    // An empty text in the list would be hit with length 0, and the first walk in replaceHits
    // would not move on.
    requireNonEmpty(list, method);
    return replaceHits(string, STextListHits<T>{list, letterCase}, to);
}

}

// The code point form goes straight to replaceHits, as a single character cannot be empty. The
// text forms pass their own name along for the error of the emptiness check.
#define KORVO_REPLACE_FORMS(NAME, CHAR_NAME, CASE)                                                                  \
    P<IString> CString::NAME##Wide(const char16_t* from, const char16_t* to) const                                  \
    {                                                                                                               \
        return replaceText(*this, SText::of(from), SText::of(to), CASE, #NAME "Wide");                              \
    }                                                                                                               \
    P<IString> CString::NAME##Latin1(const char* from, const char* to) const                                        \
    {                                                                                                               \
        return replaceText(*this, SText::of(from), SText::of(to), CASE, #NAME "Latin1");                            \
    }                                                                                                               \
    P<IString> CString::NAME(const String& from, const String& to) const                                            \
    {                                                                                                               \
        return replaceText(*this, SText::of(from), SText::of(to), CASE, #NAME);                                     \
    }                                                                                                               \
    P<IString> CString::CHAR_NAME(int32_t from, int32_t to) const                                                   \
    {                                                                                                               \
        return replaceHits(*this, SCodePointHits{from, CASE}, SCodePointText{static_cast<uint32_t>(to)}.text());    \
    }

// Search texts and replacement come in the same form here, so the type of the list selects the
// overload.
#define KORVO_REPLACE_LIST_FORMS(NAME, CASE)                                                                        \
    P<IString> CString::NAME(const TTextList<const char16_t*>& list, const char16_t* to) const                      \
    {                                                                                                               \
        return replaceListTexts(*this, list, SText::of(to), CASE, #NAME);                                           \
    }                                                                                                               \
    P<IString> CString::NAME(const TTextList<const char*>& list, const char* to) const                              \
    {                                                                                                               \
        return replaceListTexts(*this, list, SText::of(to), CASE, #NAME);                                           \
    }                                                                                                               \
    P<IString> CString::NAME(const TTextList<String>& list, const String& to) const                                 \
    {                                                                                                               \
        return replaceListTexts(*this, list, SText::of(to), CASE, #NAME);                                           \
    }

// Two methods per set type, one with a text and one with a code point as replacement. The template
// argument of SCharSetHits is deduced from the set.
#define KORVO_REPLACE_SET_FORM(NAME, SET, CASE)                                                                     \
    P<IString> CString::NAME(const SET& set, const String& to) const                                                \
    {                                                                                                               \
        return replaceHits(*this, SCharSetHits{set, CASE}, SText::of(to));                                          \
    }                                                                                                               \
    P<IString> CString::NAME(const SET& set, int32_t to) const                                                      \
    {                                                                                                               \
        return replaceHits(*this, SCharSetHits{set, CASE}, SCodePointText{static_cast<uint32_t>(to)}.text());       \
    }

#define KORVO_REPLACE_SET_FORMS(NAME, CASE)                                                                         \
    KORVO_REPLACE_SET_FORM(NAME, TCharSet<char16_t>, CASE)                                                          \
    KORVO_REPLACE_SET_FORM(NAME, TCharSet<char>, CASE)                                                              \
    KORVO_REPLACE_SET_FORM(NAME, TCharSet<uint32_t>, CASE)

KORVO_REPLACE_FORMS(replace, replaceChar, ECase::exact)
KORVO_REPLACE_FORMS(replaceIgnoreCase, replaceCharIgnoreCase, ECase::ignore)
KORVO_REPLACE_LIST_FORMS(replaceAnyText, ECase::exact)
KORVO_REPLACE_LIST_FORMS(replaceAnyTextIgnoreCase, ECase::ignore)
KORVO_REPLACE_SET_FORMS(replaceChars, ECase::exact)
KORVO_REPLACE_SET_FORMS(replaceCharsIgnoreCase, ECase::ignore)

}
