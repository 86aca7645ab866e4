// Searching strings for characters, texts, sets and lists, forward and
// backward. The searches compare code points as the cursors decode them; no
// string is converted to another encoding.
#include "StringSearch.h"

#include "korvo/CString.h"
#include "korvo/Errors.h"

#include <cstdint>

namespace korvo {

// The character at from is tested too, since the first advance delivers it. A from at the end of
// the string leaves nothing to walk and gives END.
SStringPosition findCodePoint(const IString& string, int32_t codePoint, SStringPosition from, ECase letterCase)
{
    // END as a start means nothing is left to search, so the result of an earlier search can be
    // passed on without a check.
    if (from.isEnd())
        return SStringPosition::END;
    SStringCursor cursor(string, from);
    while (cursor.advance()) {
        if (charsMatch(cursor.current(), codePoint, letterCase))
            return cursor.position();
    }
    return SStringPosition::END;
}

// Direct search: every candidate start is compared character by character
// through a copy of the haystack cursor.
SStringPosition findText(const IString& string, SText needle, SStringPosition from, ECase letterCase)
{
    if (from.isEnd())
        return SStringPosition::END;
    // Ends the search before decoding when too few characters are left. An uncounted needle has a
    // negative length and skips this test; a needle that is too long then shows when the candidate
    // runs out.
    if (needle.length >= 0 && string.length() - from.m_nIndex < needle.length)
        return SStringPosition::END;
    SStringCursor haystack(string, from);
    SStringCursor pattern = needle.cursor();
    // An empty needle is found right at from, even at the end of the string. Callers that loop
    // over hits have to refuse empty texts for this reason.
    if (!pattern.advance())
        return from;
    // Kept in a variable so that starts whose first character differs are passed over without
    // moving the pattern cursor.
    const int32_t first = pattern.current();
    while (haystack.advance()) {
        if (!charsMatch(haystack.current(), first, letterCase))
            continue;
        // The copy goes on from the current character with the batch already decoded, while
        // haystack stays at the start of the candidate. That gives the position of a hit, and
        // after a mismatch the search resumes one character further: "aab" in "aaab" fails at 0
        // and is found at 1.
        SStringCursor candidate = haystack;
        // Back to the beginning of the needle, then over its first character, which has matched
        // already. For a needle that fits into one batch, seek reuses the decoded characters.
        pattern.seek(SStringPosition::START);
        pattern.advance();
        for (;;) {
            // The pattern has to be advanced before the candidate. With "ab" at the very end of
            // the string both run out together, and asking the candidate first would turn that hit
            // into END.
            if (!pattern.advance())
                return haystack.position();
            if (!candidate.advance())
                return SStringPosition::END; // no later start can hold the needle either
            if (!charsMatch(candidate.current(), pattern.current(), letterCase))
                break;
        }
    }
    return SStringPosition::END;
}

// The place in the string decides, not the order in the set: with the members 'x', 'a' and the
// string "abx", the hit is at 0 and which receives 1.
template <class T>
SStringPosition findAnyCharOf(const IString& string, const TCharSet<T>& set, SStringPosition from, ECase letterCase,
                              int32_t* which)
{
    // Set before the first return, so the caller gets -1 on a miss and also for a start at END.
    if (which)
        *which = -1;
    if (from.isEnd())
        return SStringPosition::END;
    const SCharSetMembers members(set);
    SStringCursor cursor(string, from);
    while (cursor.advance()) {
        const int32_t member = members.indexOf(cursor.current(), letterCase);
        if (member >= 0) {
            if (which)
                *which = member;
            return cursor.position();
        }
    }
    return SStringPosition::END;
}

// Searches for the texts one after another from the same start and keeps the hit with the lowest
// index, so the cost grows with the number of texts. An empty list gives END and -1.
template <class T>
SStringPosition findAnyTextOf(const IString& string, const TTextList<T>& list, SStringPosition from,
                              ECase letterCase, int32_t* which)
{
    SStringPosition earliest = SStringPosition::END;
    int32_t earliestIndex = INT32_MAX;
    int32_t earliestText = -1;
    for (int32_t text = 0; text < list.count(); ++text) {
        const SStringPosition found = findText(string, SText::of(list.at(text)), from, letterCase);
        // The strict comparison keeps the text listed first when two start at the same place. For
        // "lo", "hello" in "hello" the first hit is at 3, then the one at 0 replaces it, and which
        // becomes 1.
        if (!found.isEnd() && found.m_nIndex < earliestIndex) {
            earliest = found;
            earliestIndex = found.m_nIndex;
            earliestText = text;
        }
    }
    if (which)
        *which = earliestText;
    return earliest;
}

// The template bodies are in this source file, so the counting and replacing code can link only
// against the instantiations named here. A set or list with a new element type needs a line of its
// own.
template SStringPosition findAnyCharOf(const IString&, const TCharSet<char>&, SStringPosition, ECase, int32_t*);
template SStringPosition findAnyCharOf(const IString&, const TCharSet<char16_t>&, SStringPosition, ECase, int32_t*);
template SStringPosition findAnyCharOf(const IString&, const TCharSet<uint32_t>&, SStringPosition, ECase, int32_t*);
template SStringPosition findAnyTextOf(const IString&, const TTextList<const char16_t*>&, SStringPosition, ECase,
                                       int32_t*);
template SStringPosition findAnyTextOf(const IString&, const TTextList<const char*>&, SStringPosition, ECase,
                                       int32_t*);
template SStringPosition findAnyTextOf(const IString&, const TTextList<String>&, SStringPosition, ECase, int32_t*);

// Repeated overlapping forward searches, keeping the last start at or before
// the limit e.
SStringPosition findLastText(const IString& string, SText needle, SStringPosition from, ECase letterCase)
{
    const int32_t length = string.length();
    // The highest index at which the needle still fits, lowered to from if that comes earlier.
    // from limits the start of a hit, not its end: a hit that starts at from may reach beyond it.
    int32_t last = length - needle.countedLength();
    if (!from.isEnd() && from.m_nIndex < last)
        last = from.m_nIndex;
    // Happens when the needle is longer than the string.
    if (last < 0)
        return SStringPosition::END;
    // Reached by an empty needle whose search starts at the end; the answer is the place behind
    // the last character.
    if (last == length)
        return {length, string.byteLength()};
    SStringPosition kept = SStringPosition::END;
    SStringPosition start = SStringPosition::START;
    for (;;) {
        // In "abcabc" with "bc" and no limit, last is 6 - 2 = 4. The first round keeps 1 and goes
        // on at 2, the second finds 4, which equals last, and stops.
        const SStringPosition found = findText(string, needle, start, letterCase);
        if (found.isEnd() || found.m_nIndex > last)
            return kept;
        kept = found;
        if (found.m_nIndex == last)
            return kept;
        // Goes on by one character, not by the needle's length, so overlapping hits are seen. In
        // "aaa" the last "aa" starts at 1, which a step of 2 from the hit at 0 would jump over.
        start = string.positionAt(found, 1);
    }
}

void requireNonEmpty(SText& text, const char* method)
{
    // The byte length comes first because it costs no decoding. The second test refuses a text
    // whose bytes hold no character and has the length counted, on which callers that step by it
    // rely; that is why the text comes by non-const reference.
    if (text.byteLength == 0 || text.countedLength() == 0)
        throw CInvalidArgError(String("empty text"), String(method));
}

namespace {

// The last character at or before `from` for which memberOf answers an index
// of 0 or more; `which` receives that index, -1 when none.
template <class MemberOf>
SStringPosition findLastMatching(const IString& string, SStringPosition from, MemberOf memberOf, int32_t* which)
{
    if (which)
        *which = -1;
    const int32_t length = string.length();
    if (string.canIterateBackward()) {
        // A backward cursor delivers the character before its start, so the start lies one
        // character behind from. With from at index 3 the cursor starts at 4 and delivers index 3
        // first. At the end of the string there is no character to step over, so the end itself is
        // the start.
        const SStringPosition start = from.isEnd() || from.m_nIndex == length
            ? SStringPosition{length, string.byteLength()}
            : string.positionAt(from, 1);
        SStringCursor cursor(string, start, SStringCursor::BACKWARD);
        while (cursor.advance()) {
            const int32_t member = memberOf(cursor.current());
            if (member >= 0) {
                if (which)
                    *which = member;
                return cursor.position();
            }
        }
        return SStringPosition::END;
    }
    // Code-page strings decode forward only: one walk up to `from`.
    const int32_t stop = from.isEnd() ? length : from.m_nIndex;
    SStringPosition kept = SStringPosition::END;
    SStringCursor cursor(string);
    while (cursor.advance()) {
        const SStringPosition position = cursor.position();
        const int32_t member = memberOf(cursor.current());
        if (member >= 0) {
            // Later matches overwrite earlier ones, and which is updated along with kept so that
            // the two belong together.
            kept = position;
            if (which)
                *which = member;
        }
        // Tested after the match, so the character at from itself is still considered.
        if (position.m_nIndex >= stop)
            break;
    }
    return kept;
}

SStringPosition findLastCodePoint(const IString& string, int32_t codePoint, SStringPosition from, ECase letterCase)
{
    // findLastMatching expects an index, so a match is reported as 0 and a mismatch as -1. With a
    // single code point that index tells nothing, hence no which.
    return findLastMatching(
        string, from, [&](int32_t c) { return charsMatch(c, codePoint, letterCase) ? 0 : -1; }, nullptr);
}

template <class T>
SStringPosition findLastAnyCharOf(const IString& string, const TCharSet<T>& set, SStringPosition from,
                                  ECase letterCase, int32_t* which)
{
    const SCharSetMembers members(set);
    // members lives until the search returns, so the lambda may hold it by reference.
    return findLastMatching(
        string, from, [&](int32_t c) { return members.indexOf(c, letterCase); }, which);
}

// The counterpart of findAnyTextOf: the hit with the highest start wins, not the one that ends
// last or is longest. For "bcd", "cd" in "abcd" the starts are 1 and 2, so "cd" wins and which
// becomes 1.
template <class T>
SStringPosition findLastAnyTextOf(const IString& string, const TTextList<T>& list, SStringPosition from,
                                  ECase letterCase, int32_t* which)
{
    SStringPosition latest = SStringPosition::END;
    int32_t latestText = -1;
    for (int32_t text = 0; text < list.count(); ++text) {
        const SStringPosition found = findLastText(string, SText::of(list.at(text)), from, letterCase);
        // A hit at index 0 has to beat the initial END, so this needs the index in END to be below
        // 0. On equal starts the text listed first is kept.
        if (!found.isEnd() && found.m_nIndex > latest.m_nIndex) {
            latest = found;
            latestText = text;
        }
    }
    if (which)
        *which = latestText;
    return latest;
}

}

// A forward search from END finds nothing and a backward one searches the
// whole string, so END passes the place check.
#define KORVO_CHAR_FORMS(NAME, INDEX_NAME, SEARCH, CASE)                                                            \
    SStringPosition CString::NAME(int32_t codePoint, SStringPosition from) const                                    \
    {                                                                                                               \
        if (!from.isEnd())                                                                                          \
            checkPosition(from, #NAME);                                                                             \
        return SEARCH(*this, codePoint, from, CASE);                                                                \
    }                                                                                                               \
    SStringPosition CString::INDEX_NAME(int32_t codePoint, int32_t fromIndex) const                                 \
    {                                                                                                               \
        return NAME(codePoint, positionOf(fromIndex));                                                              \
    }

// A line makes a position form and an index form, and the index form converts its index with
// positionOf and calls the position form, so both go through one check and one search. The first
// line gives the two forms different names; in the others they are overloads that differ in the
// type of the start.
KORVO_CHAR_FORMS(findCharFromPosition, findChar, findCodePoint, ECase::exact)
KORVO_CHAR_FORMS(findCharIgnoreCase, findCharIgnoreCase, findCodePoint, ECase::ignore)
KORVO_CHAR_FORMS(findLastChar, findLastChar, findLastCodePoint, ECase::exact)
KORVO_CHAR_FORMS(findLastCharIgnoreCase, findLastCharIgnoreCase, findLastCodePoint, ECase::ignore)

#define KORVO_TEXT_FORMS(NAME, SEARCH, CASE)                                                                        \
    SStringPosition CString::NAME##Wide(const char16_t* text, SStringPosition from) const                           \
    {                                                                                                               \
        if (!from.isEnd())                                                                                          \
            checkPosition(from, #NAME);                                                                             \
        return SEARCH(*this, SText::of(text), from, CASE);                                                          \
    }                                                                                                               \
    SStringPosition CString::NAME##Wide(const char16_t* text, int32_t fromIndex) const                              \
    {                                                                                                               \
        return NAME##Wide(text, positionOf(fromIndex));                                                             \
    }                                                                                                               \
    SStringPosition CString::NAME##Latin1(const char* text, SStringPosition from) const                             \
    {                                                                                                               \
        if (!from.isEnd())                                                                                          \
            checkPosition(from, #NAME);                                                                             \
        return SEARCH(*this, SText::of(text), from, CASE);                                                          \
    }                                                                                                               \
    SStringPosition CString::NAME##Latin1(const char* text, int32_t fromIndex) const                                \
    {                                                                                                               \
        return NAME##Latin1(text, positionOf(fromIndex));                                                           \
    }                                                                                                               \
    SStringPosition CString::NAME(const String& text, SStringPosition from) const                                   \
    {                                                                                                               \
        if (!from.isEnd())                                                                                          \
            checkPosition(from, #NAME);                                                                             \
        return SEARCH(*this, SText::of(text), from, CASE);                                                          \
    }                                                                                                               \
    SStringPosition CString::NAME(const String& text, int32_t fromIndex) const                                      \
    {                                                                                                               \
        return NAME(text, positionOf(fromIndex));                                                                   \
    }

KORVO_TEXT_FORMS(find, findText, ECase::exact)
KORVO_TEXT_FORMS(findIgnoreCase, findText, ECase::ignore)
KORVO_TEXT_FORMS(findLast, findLastText, ECase::exact)
KORVO_TEXT_FORMS(findLastIgnoreCase, findLastText, ECase::ignore)

// The set or list forms of one operation, each at a position then at an index.
#define KORVO_ITEMS_FORM(NAME, ITEMS, SEARCH, CASE)                                                                 \
    SStringPosition CString::NAME(const ITEMS& items, SStringPosition from, int32_t* which) const                   \
    {                                                                                                               \
        if (!from.isEnd())                                                                                          \
            checkPosition(from, #NAME);                                                                             \
        return SEARCH(*this, items, from, CASE, which);                                                             \
    }                                                                                                               \
    SStringPosition CString::NAME(const ITEMS& items, int32_t fromIndex, int32_t* which) const                      \
    {                                                                                                               \
        return NAME(items, positionOf(fromIndex), which);                                                           \
    }

#define KORVO_LIST_FORMS(NAME, SEARCH, CASE)                                                                        \
    KORVO_ITEMS_FORM(NAME, TTextList<const char16_t*>, SEARCH, CASE)                                                \
    KORVO_ITEMS_FORM(NAME, TTextList<const char*>, SEARCH, CASE)                                                    \
    KORVO_ITEMS_FORM(NAME, TTextList<String>, SEARCH, CASE)

#define KORVO_SET_FORMS(NAME, SEARCH, CASE)                                                                         \
    KORVO_ITEMS_FORM(NAME, TCharSet<char16_t>, SEARCH, CASE)                                                        \
    KORVO_ITEMS_FORM(NAME, TCharSet<char>, SEARCH, CASE)                                                            \
    KORVO_ITEMS_FORM(NAME, TCharSet<uint32_t>, SEARCH, CASE)

KORVO_LIST_FORMS(findAnyText, findAnyTextOf, ECase::exact)
KORVO_SET_FORMS(findAnyChar, findAnyCharOf, ECase::exact)
KORVO_LIST_FORMS(findAnyTextIgnoreCase, findAnyTextOf, ECase::ignore)
KORVO_SET_FORMS(findAnyCharIgnoreCase, findAnyCharOf, ECase::ignore)
KORVO_LIST_FORMS(findLastAnyText, findLastAnyTextOf, ECase::exact)
KORVO_SET_FORMS(findLastAnyChar, findLastAnyCharOf, ECase::exact)
KORVO_LIST_FORMS(findLastAnyTextIgnoreCase, findLastAnyTextOf, ECase::ignore)
KORVO_SET_FORMS(findLastAnyCharIgnoreCase, findLastAnyCharOf, ECase::ignore)

}
