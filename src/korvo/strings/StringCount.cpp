// Counting characters and non-overlapping occurrences of texts.
#include "StringSearch.h"

#include "korvo/CString.h"

namespace korvo {

namespace {

// Walks the whole string once through a forward cursor, so the cost depends on the string's length
// and not on the number of hits. The letter case is passed on to charsMatch, which lets one loop
// serve both countChar and countCharIgnoreCase.
int32_t countCodePoint(const IString& string, int32_t codePoint, ECase letterCase)
{
    int32_t count = 0;
    SStringCursor cursor(string);
    while (cursor.advance()) {
        if (charsMatch(cursor.current(), codePoint, letterCase))
            ++count;
    }
    return count;
}

// Each hit resumes the search after the whole occurrence.
int32_t countText(const IString& string, SText needle, ECase letterCase, const char* method)
{
    // The check has to come before the loop. findText answers its own starting place for an empty
    // needle, so the loop would step by 0 characters and not end. The check also has the needle's
    // length counted; a length can still be negative before that, and the step after a hit needs
    // the real one.
    requireNonEmpty(needle, method);
    int32_t count = 0;
    SStringPosition from = SStringPosition::START;
    for (;;) {
        const SStringPosition found = findText(string, needle, from, letterCase);
        if (found.isEnd())
            return count;
        ++count;
        // The step is in characters, because needle and string may differ in encoding and so in
        // bytes. Counting "aa" in "aaaa" hits index 0, goes on at 2, hits 2, goes on at 4 and ends
        // with 2; the overlapping start at 1 is skipped.
        from = string.positionAt(found, needle.length);
    }
}

// One walk: every character that matches a member counts once.
template <class T>
int32_t countAnyCharOf(const IString& string, const TCharSet<T>& set, ECase letterCase, const char*)
{
    // Built once for the whole walk. indexOf answers one index per character, so a member listed
    // twice in the set does not count a character twice.
    const SCharSetMembers members(set);
    int32_t count = 0;
    SStringCursor cursor(string);
    while (cursor.advance()) {
        if (members.indexOf(cursor.current(), letterCase) >= 0)
            ++count;
    }
    return count;
}

// One left-to-right pass in which the earliest hit wins and the text listed first wins a tie. The
// order of the list can change the count: in "aaaa" the list "a", "aa" gives 4, while "aa", "a"
// gives 2.
template <class T>
int32_t countAnyTextOf(const IString& string, const TTextList<T>& list, ECase letterCase, const char* method)
{
    // An empty text in the list would be hit at the current place with length 0, and the loop
    // would stay there.
    requireNonEmpty(list, method);
    int32_t count = 0;
    SStringPosition from = SStringPosition::START;
    for (;;) {
        int32_t which = -1;
        const SStringPosition found = findAnyTextOf(string, list, from, letterCase, &which);
        if (found.isEnd())
            return count;
        ++count;
        // which is a valid index here, because findAnyTextOf sets it to the chosen text whenever
        // its result is not END.
        from = string.positionAt(found, textLengthAt(list, which));
    }
}

}

int32_t CString::countChar(int32_t codePoint) const
{
    return countCodePoint(*this, codePoint, ECase::exact);
}

int32_t CString::countCharIgnoreCase(int32_t codePoint) const
{
    return countCodePoint(*this, codePoint, ECase::ignore);
}

// Makes three methods from one name, one for each way to pass the text. #NAME becomes the method
// name in the error of requireNonEmpty, so the suffix in that string has to match the suffix of
// the method.
#define KORVO_COUNT_TEXT_FORMS(NAME, CASE)                                                                          \
    int32_t CString::NAME##Wide(const char16_t* text) const                                                         \
    {                                                                                                               \
        return countText(*this, SText::of(text), CASE, #NAME "Wide");                                               \
    }                                                                                                               \
    int32_t CString::NAME##Latin1(const char* text) const                                                           \
    {                                                                                                               \
        return countText(*this, SText::of(text), CASE, #NAME "Latin1");                                             \
    }                                                                                                               \
    int32_t CString::NAME(const String& text) const                                                                 \
    {                                                                                                               \
        return countText(*this, SText::of(text), CASE, #NAME);                                                      \
    }

KORVO_COUNT_TEXT_FORMS(countOccurrences, ECase::exact)
KORVO_COUNT_TEXT_FORMS(countOccurrencesIgnoreCase, ECase::ignore)

#define KORVO_COUNT_ITEMS_FORM(NAME, ITEMS, COUNT, CASE)                                                            \
    int32_t CString::NAME(const ITEMS& items) const                                                                 \
    {                                                                                                               \
        return COUNT(*this, items, CASE, #NAME);                                                                    \
    }

#define KORVO_COUNT_LIST_FORMS(NAME, CASE)                                                                          \
    KORVO_COUNT_ITEMS_FORM(NAME, TTextList<const char16_t*>, countAnyTextOf, CASE)                                  \
    KORVO_COUNT_ITEMS_FORM(NAME, TTextList<const char*>, countAnyTextOf, CASE)                                      \
    KORVO_COUNT_ITEMS_FORM(NAME, TTextList<String>, countAnyTextOf, CASE)

#define KORVO_COUNT_SET_FORMS(NAME, CASE)                                                                           \
    KORVO_COUNT_ITEMS_FORM(NAME, TCharSet<char16_t>, countAnyCharOf, CASE)                                          \
    KORVO_COUNT_ITEMS_FORM(NAME, TCharSet<char>, countAnyCharOf, CASE)                                              \
    KORVO_COUNT_ITEMS_FORM(NAME, TCharSet<uint32_t>, countAnyCharOf, CASE)

KORVO_COUNT_LIST_FORMS(countAnyText, ECase::exact)
KORVO_COUNT_SET_FORMS(countAnyChar, ECase::exact)
KORVO_COUNT_LIST_FORMS(countAnyTextIgnoreCase, ECase::ignore)
KORVO_COUNT_SET_FORMS(countAnyCharIgnoreCase, ECase::ignore)

}
