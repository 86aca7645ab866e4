// Slices and trimming: views of a range of this string's bytes.
#include "StringSearch.h"
#include "korvo/CString.h"
#include "korvo/Errors.h"

namespace korvo {

namespace {

// Trims strings and cuts ranges out of them without moving bytes. A trim method hands its ends,
// its case rule and its character or set to trimString as a test for the characters to drop;
// firstKept and lastKept then look for the outermost characters that fail the test. The two places
// found go to substringBetween, which also serves substring, and it builds a slice over the same
// bytes. When no character is kept, the answer is an empty Latin-1 string, whatever the encoding
// of the source.
enum class ETrimEnds { start, end, both };

// What trimming leaves of a string with nothing left: an empty Latin-1
// string over static bytes.
P<IString> emptyLatin1String()
{
    static const char emptyText[] = "";
    return adopt<IString>(new CString(emptyText, 0, CString::MODE_REFERENCE));
}

// The place after the characters at the start that `matches` accepts; END
// when it accepts all of them.
template <class Matches>
SStringPosition firstKept(const IString& string, const Matches& matches)
{
    SStringCursor cursor(string);
    while (cursor.advance()) {
        if (!matches(cursor.current()))
            return cursor.position();
    }
    return SStringPosition::END;
}

// The last character from `from` on that `matches` refuses; END when none.
template <class Matches>
SStringPosition lastKept(const IString& string, SStringPosition from, const Matches& matches)
{
    if (string.canIterateBackward()) {
        // Going backward, `from` is not needed. When the start was trimmed, firstKept has already
        // met a kept character at `from`, so the scan stops there at the latest and the end cannot
        // fall before the start. When only the end is trimmed, `from` is START.
        SStringCursor cursor(string, SStringPosition::END, SStringCursor::BACKWARD);
        while (cursor.advance()) {
            if (!matches(cursor.current()))
                return cursor.position();
        }
        return SStringPosition::END;
    }
    // Code-page strings decode forward only.
    SStringPosition kept = SStringPosition::END;
    // Going forward, a kept character is the last one only once the rest has been read, so `kept`
    // is overwritten at each refused character and there is no early return.
    SStringCursor cursor(string, from);
    while (cursor.advance()) {
        if (!matches(cursor.current()))
            kept = cursor.position();
    }
    return kept;
}

template <class Matches>
P<IString> trimString(const IString& string, ETrimEnds ends, const Matches& matches)
{
    SStringPosition start = SStringPosition::START;
    SStringPosition stop = SStringPosition::END;
    if (ends != ETrimEnds::end) {
        start = firstKept(string, matches);
        if (start.isEnd())
            return emptyLatin1String();
    }
    if (ends != ETrimEnds::start) {
        const SStringPosition last = lastKept(string, start, matches);
        if (last.isEnd())
            return emptyLatin1String();
        // The end of a slice is exclusive, so it lies one character after the last kept one.
        // Trimming spaces from "  ab " at both ends gives start 2 and last 3, so stop is 4 and the
        // slice holds the 2 characters "ab".
        stop = string.positionAt(last, 1);
    }
    return string.substringBetween(start, stop);
}

P<IString> trimCodePoint(const IString& string, ETrimEnds ends, int32_t codePoint, ECase letterCase)
{
    return trimString(string, ends, [&](int32_t c) { return charsMatch(c, codePoint, letterCase); });
}

template <class T>
P<IString> trimSet(const IString& string, ETrimEnds ends, const TCharSet<T>& set, ECase letterCase)
{
    // Built once ahead of the scan, because the test below runs for one character after another
    // and would otherwise decode the set each time.
    const SCharSetMembers members(set);
    return trimString(string, ends, [&](int32_t c) { return members.indexOf(c, letterCase) >= 0; });
}

}

P<IString> CString::substringBetween(SStringPosition from, SStringPosition to) const
{
    // END is a marker, not a place to calculate with, so it becomes the real character and byte
    // lengths before the checks and subtractions below.
    if (to.isEnd())
        to = {m_nLength, m_nByteLength};
    checkPosition(from, "substringBetween");
    checkPosition(to, "substringBetween");
    if (from.m_nIndex > to.m_nIndex || from.m_nByteOffset > to.m_nByteOffset)
        throw CInvalidArgError(String("from after to"), String("substringBetween"));
    // The slice gets a reference to this string along with the pointer into its bytes. In UTF-16,
    // from {1, 2} to {3, 6} gives 4 bytes and 2 characters.
    return adopt<IString>(new CStringSlice(P<IString>(const_cast<CString*>(this)), m_pData + from.m_nByteOffset,
                                           to.m_nByteOffset - from.m_nByteOffset, to.m_nIndex - from.m_nIndex,
                                           m_pEncoding));
}

P<IString> CString::substring(int32_t fromIndex, int32_t toIndex) const
{
    // A toIndex of -1 means the end of the string, so it is left out of the order test. Testing
    // here makes the error name substring instead of substringBetween.
    if (toIndex != -1 && fromIndex > toIndex)
        throw CInvalidArgError(String("from after to"), String("substring"));
    return substringBetween(positionOf(fromIndex), positionOf(toIndex));
}

#define KORVO_TRIM_FORMS(NAME, ENDS, CASE)                                                                          \
    P<IString> CString::NAME(int32_t codePoint) const                                                               \
    {                                                                                                               \
        return trimCodePoint(*this, ENDS, codePoint, CASE);                                                         \
    }                                                                                                               \
    P<IString> CString::NAME(const TCharSet<char16_t>& set) const                                                   \
    {                                                                                                               \
        return trimSet(*this, ENDS, set, CASE);                                                                     \
    }                                                                                                               \
    P<IString> CString::NAME(const TCharSet<char>& set) const                                                       \
    {                                                                                                               \
        return trimSet(*this, ENDS, set, CASE);                                                                     \
    }                                                                                                               \
    P<IString> CString::NAME(const TCharSet<uint32_t>& set) const                                                   \
    {                                                                                                               \
        return trimSet(*this, ENDS, set, CASE);                                                                     \
    }

KORVO_TRIM_FORMS(trim, ETrimEnds::both, ECase::exact)
KORVO_TRIM_FORMS(trimIgnoreCase, ETrimEnds::both, ECase::ignore)
KORVO_TRIM_FORMS(trimStart, ETrimEnds::start, ECase::exact)
KORVO_TRIM_FORMS(trimStartIgnoreCase, ETrimEnds::start, ECase::ignore)
KORVO_TRIM_FORMS(trimEnd, ETrimEnds::end, ECase::exact)
KORVO_TRIM_FORMS(trimEndIgnoreCase, ETrimEnds::end, ECase::ignore)

}
