// Cutting a string into tokens at delimiters. A token is a slice of the
// string; the position moves past the delimiter, and to END after the last
// token, where the next call answers no string.
#include "StringSearch.h"

#include "korvo/CString.h"

namespace korvo {

namespace {

// The token from `position` to `found` (END: to the end of the string); the
// position moves `delimiterLength` characters past `found`.
P<IString> cutToken(const IString& string, SStringPosition& position, SStringPosition found, int32_t delimiterLength)
{
    // The token has to be cut before `position` is overwritten, because `position` is the caller's
    // own variable and still marks where the token starts. The searches begin at `position`, so
    // `found` is never before it. A delimiter right at `position` gives an empty token, which is a
    // string of length 0 and not the empty pointer that ends the walk. If `found` is END, the
    // slice runs to the end of the string.
    P<IString> token = string.substringBetween(position, found);
    // END means that the last token has been handed out, which differs from standing after the
    // last character. Splitting "a,b," at commas gives "a" and moves to 2, then "b" and moves to
    // 4. From 4 no comma is found, so the third token is empty and only then does the position
    // become END. Without the distinction the empty token after a closing delimiter would be lost.
    // The length counts characters, not bytes, and is not used when nothing was found.
    position = found.isEnd() ? SStringPosition::END : string.positionAt(found, delimiterLength);
    return token;
}

}

// The caller starts with a position at START and calls again with the same variable until the
// result is an empty pointer. END is tested ahead of checkPosition, so a finished walk gives that
// plain answer. The position belongs to this string and should not be carried over to another one.
// The search gets its start by value and is done before cutToken changes `position`. The delimiter
// length is 1 however many bytes the character takes.
#define KORVO_CHAR_TOKEN_FORM(NAME, CASE)                                                                           \
    P<IString> CString::NAME(SStringPosition& position, int32_t delimiter) const                                    \
    {                                                                                                               \
        if (position.isEnd())                                                                                       \
            return {};                                                                                              \
        checkPosition(position, #NAME);                                                                             \
        return cutToken(*this, position, findCodePoint(*this, delimiter, position, CASE), 1);                       \
    }

// The text and list forms further down follow the same steps, but refuse an empty delimiter first,
// even at END. An empty text is found at the position itself, so the position would not move and a
// loop over the tokens would not finish. Cutting "a--b" at "--" finds index 1 and moves on by 2 to
// index 3. The list forms move by the length of the text that matched, and the set forms by 1.
// `which` may be null; it receives -1 for the last token and after it.
KORVO_CHAR_TOKEN_FORM(nextTokenChar, ECase::exact)
KORVO_CHAR_TOKEN_FORM(nextTokenCharIgnoreCase, ECase::ignore)

#define KORVO_TEXT_TOKEN_FORM(NAME, TEXT, CASE)                                                                     \
    P<IString> CString::NAME(SStringPosition& position, TEXT delimiter) const                                       \
    {                                                                                                               \
        SText text = SText::of(delimiter);                                                                          \
        requireNonEmpty(text, #NAME);                                                                               \
        if (position.isEnd())                                                                                       \
            return {};                                                                                              \
        checkPosition(position, #NAME);                                                                             \
        return cutToken(*this, position, findText(*this, text, position, CASE), text.length);                       \
    }

KORVO_TEXT_TOKEN_FORM(nextTokenWide, const char16_t*, ECase::exact)
KORVO_TEXT_TOKEN_FORM(nextTokenLatin1, const char*, ECase::exact)
KORVO_TEXT_TOKEN_FORM(nextToken, const String&, ECase::exact)
KORVO_TEXT_TOKEN_FORM(nextTokenIgnoreCaseWide, const char16_t*, ECase::ignore)
KORVO_TEXT_TOKEN_FORM(nextTokenIgnoreCaseLatin1, const char*, ECase::ignore)
KORVO_TEXT_TOKEN_FORM(nextTokenIgnoreCase, const String&, ECase::ignore)

#define KORVO_SET_TOKEN_FORM(NAME, SET, CASE)                                                                       \
    P<IString> CString::NAME(SStringPosition& position, const SET& set, int32_t* which) const                       \
    {                                                                                                               \
        if (position.isEnd()) {                                                                                     \
            if (which)                                                                                              \
                *which = -1;                                                                                        \
            return {};                                                                                              \
        }                                                                                                           \
        checkPosition(position, #NAME);                                                                             \
        return cutToken(*this, position, findAnyCharOf(*this, set, position, CASE, which), 1);                      \
    }

#define KORVO_LIST_TOKEN_FORM(NAME, LIST, CASE)                                                                     \
    P<IString> CString::NAME(SStringPosition& position, const LIST& list, int32_t* which) const                     \
    {                                                                                                               \
        requireNonEmpty(list, #NAME);                                                                               \
        if (position.isEnd()) {                                                                                     \
            if (which)                                                                                              \
                *which = -1;                                                                                        \
            return {};                                                                                              \
        }                                                                                                           \
        checkPosition(position, #NAME);                                                                             \
        int32_t matched = -1;                                                                                       \
        const SStringPosition found = findAnyTextOf(*this, list, position, CASE, &matched);                         \
        if (which)                                                                                                  \
            *which = matched;                                                                                       \
        return cutToken(*this, position, found, matched < 0 ? 0 : textLengthAt(list, matched));                     \
    }

KORVO_LIST_TOKEN_FORM(nextTokenAnyText, TTextList<const char16_t*>, ECase::exact)
KORVO_LIST_TOKEN_FORM(nextTokenAnyText, TTextList<const char*>, ECase::exact)
KORVO_LIST_TOKEN_FORM(nextTokenAnyText, TTextList<String>, ECase::exact)
KORVO_SET_TOKEN_FORM(nextTokenAnyChar, TCharSet<char16_t>, ECase::exact)
KORVO_SET_TOKEN_FORM(nextTokenAnyChar, TCharSet<char>, ECase::exact)
KORVO_SET_TOKEN_FORM(nextTokenAnyChar, TCharSet<uint32_t>, ECase::exact)
KORVO_LIST_TOKEN_FORM(nextTokenAnyTextIgnoreCase, TTextList<const char16_t*>, ECase::ignore)
KORVO_LIST_TOKEN_FORM(nextTokenAnyTextIgnoreCase, TTextList<const char*>, ECase::ignore)
KORVO_LIST_TOKEN_FORM(nextTokenAnyTextIgnoreCase, TTextList<String>, ECase::ignore)
KORVO_SET_TOKEN_FORM(nextTokenAnyCharIgnoreCase, TCharSet<char16_t>, ECase::ignore)
KORVO_SET_TOKEN_FORM(nextTokenAnyCharIgnoreCase, TCharSet<char>, ECase::ignore)
KORVO_SET_TOKEN_FORM(nextTokenAnyCharIgnoreCase, TCharSet<uint32_t>, ECase::ignore)

}
