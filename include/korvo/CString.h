// The one implementation of IString, and the slice that shows a range of
// another string's bytes.
//
// Construction modes: MODE_COPY copies the bytes and terminates them;
// MODE_ADOPT takes over a buffer from allocateTextBuffer; MODE_REFERENCE
// points at bytes that stay the caller's. A byte length of -1 is measured by
// the encoding, a character count of -1 is counted by it, once.
#pragma once

#include "korvo/Object.h"
#include "korvo/String.h"

namespace korvo {

// Holds one text as a pointer to encoded bytes plus two sizes, in bytes and in characters, with
// the encoding that reads them. No field is mutable and assignment is deleted, so the const
// operations answer with positions, numbers or other strings and leave this object as it was
// built. Names ending in Wide take char16_t text, those ending in Latin1 take char text, and the
// plain ones take a String that brings its own encoding. Places come either as a character index
// or as an SStringPosition.
class CString : public CObject, public IString {
public:
    // The mode settles who frees the bytes. An adopted buffer must come from allocateTextBuffer
    // and is no longer the caller's to free. Referenced bytes must stay alive and unchanged for as
    // long as the string, or a slice of it, can still read them.
    enum EMode { MODE_COPY = 0, MODE_ADOPT = 1, MODE_REFERENCE = 2 };

    // The two counts sit side by side and are easy to swap: byteLength is in bytes, length in
    // characters. The UTF-8 text "é" has byteLength 2 and length 1. A caller that already knows
    // both spares the encoding a pass over the bytes for each.
    CString(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
            const P<ICharEncoding>& encoding, EMode mode);
    // A Latin-1 text; terminated when the byte length is -1.
    CString(const char* latin1, int32_t byteLength, EMode mode);
    // The code points of `source` in `encoding`, owned and terminated; code
    // points the encoding cannot hold are dropped.
    CString(const P<ICharEncoding>& encoding, const IString& source);
    // A memberwise copy would duplicate m_pData together with m_bOwnsData and give one buffer two
    // owners. A CStringSlice passed here is seen as a plain CString, so its m_pParent does not
    // come along, and a copy that merely shared its pointer would have nothing keeping the bytes
    // alive.
    CString(const CString& other);
    // The buffer is this object's to free only when m_bOwnsData is set. When a CStringSlice dies,
    // its m_pParent is destroyed before this body runs, so the parent's bytes may already be gone:
    // code here must not read through m_pData unless the string owns it.
    ~CString() override;

    // Slices hold raw pointers into this string's bytes, so giving a living string new bytes would
    // pull the old ones from under them. With the copy constructor declared and no move
    // operations, moving from a CString copies it.
    CString& operator=(const CString&) = delete;

    // Accepts any framework object, so the argument's real type is known only at run time; the
    // comparisons below fix the type of their text in the signature. It takes no range and
    // concerns the whole string.
    int32_t compareTo(IBase* other) override;

    // Where characters vary in width, a byte offset depends on all the characters before it and
    // cannot be computed from the index alone. In the UTF-8 text "aéb", index 2 is byte 3, because
    // "é" takes two bytes. Keep the position rather than converting the same index again.
    SStringPosition positionOf(int32_t index) const override;
    // Counts the offset in characters from a place already known, so the text before that place
    // need not be walked again.
    SStringPosition positionAt(SStringPosition from, int32_t offset) const override;
    // Ask this before relying on previousChar. In some multi-byte encodings a trail byte can have
    // the same value as a lead byte, so the start of the preceding character cannot be told from
    // the bytes just before a place.
    bool canIterateBackward() const override;
    // The position is the caller's variable and is moved by the call. The string itself keeps no
    // cursor, so several loops can run over one string at the same time, each with its own
    // position.
    int32_t nextChar(SStringPosition& position) const override;
    // The backward counterpart of nextChar, moving the caller's position towards the start; it
    // depends on an encoding for which canIterateBackward answers true.
    int32_t previousChar(SStringPosition& position) const override;
    int32_t codePointAt(int32_t index) const override;
    // Takes the position by value, so it reads without advancing, unlike nextChar. In a loop this
    // form also avoids finding the place from an index at each step.
    int32_t codePointAt(SStringPosition position) const override;
    int32_t charAt(int32_t index) const override;
    int32_t charAt(SStringPosition position) const override;
    int32_t hashCode() const override;

    // The place and count select a range by characters, not bytes, so the same arguments mean the
    // same characters whatever the encoding of this string.
    int32_t compareWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    int32_t compareWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareLatin1(const char* text, SStringPosition from, int32_t count) const override;
    int32_t compareLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    // The text may be in another encoding than this string, so raw bytes cannot be compared unless
    // the encodings agree: "é" is the single byte E9 in Latin-1 but C3 A9 in UTF-8, though it is
    // the same code point.
    int32_t compare(const String& text, SStringPosition from, int32_t count) const override;
    int32_t compare(const String& text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    int32_t compareIgnoreCase(const String& text, SStringPosition from, int32_t count) const override;
    int32_t compareIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const override;

    // The collating comparisons take no place or count and work on the whole string. To collate a
    // part, cut it with substringBetween first, which copies no bytes.
    int32_t collateWide(const char16_t* text) const override;
    int32_t collateLatin1(const char* text) const override;
    int32_t collate(const String& text) const override;
    int32_t collateIgnoreCaseWide(const char16_t* text) const override;
    int32_t collateIgnoreCaseLatin1(const char* text) const override;
    int32_t collateIgnoreCase(const String& text) const override;

    // The equality tests repeat the range arguments of the compare group but answer only yes or
    // no; use compare when the order matters too.
    bool equalsWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    bool equalsWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    bool equalsLatin1(const char* text, SStringPosition from, int32_t count) const override;
    bool equalsLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    bool equals(const String& text, SStringPosition from, int32_t count) const override;
    bool equals(const String& text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const override;
    bool equalsIgnoreCase(const String& text, SStringPosition from, int32_t count) const override;
    bool equalsIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const override;

    // No count is passed, so the text's own length sets how far the match reaches. In "abcd" the
    // text "bc" matches at index 1 although "d" follows, whereas an equality test over the rest of
    // the string would fail.
    bool regionMatchesWide(const char16_t* text, SStringPosition at) const override;
    bool regionMatchesWide(const char16_t* text, int32_t atIndex) const override;
    bool regionMatchesLatin1(const char* text, SStringPosition at) const override;
    bool regionMatchesLatin1(const char* text, int32_t atIndex) const override;
    bool regionMatches(const String& text, SStringPosition at) const override;
    bool regionMatches(const String& text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCaseWide(const char16_t* text, SStringPosition at) const override;
    bool regionMatchesIgnoreCaseWide(const char16_t* text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCaseLatin1(const char* text, SStringPosition at) const override;
    bool regionMatchesIgnoreCaseLatin1(const char* text, int32_t atIndex) const override;
    bool regionMatchesIgnoreCase(const String& text, SStringPosition at) const override;
    bool regionMatchesIgnoreCase(const String& text, int32_t atIndex) const override;

    // Needs no place, since the end of the string and the length of the text fix it. The matching
    // test at the front is regionMatches at index 0.
    bool endsWithWide(const char16_t* text) const override;
    bool endsWithLatin1(const char* text) const override;
    bool endsWith(const String& text) const override;
    bool endsWithIgnoreCaseWide(const char16_t* text) const override;
    bool endsWithIgnoreCaseLatin1(const char* text) const override;
    bool endsWithIgnoreCase(const String& text) const override;

    // The first matching character at or after the place, else END.
    SStringPosition findCharFromPosition(int32_t codePoint, SStringPosition from) const override;
    // The result is a position even when the search starts from an index, so it can go straight to
    // nextChar or substringBetween without another conversion. Test it for END first, because
    // checkPosition refuses END.
    SStringPosition findChar(int32_t codePoint, int32_t fromIndex) const override;

    // The first occurrence of the text that starts at or after the place.
    SStringPosition findWide(const char16_t* text, SStringPosition from) const override;
    // A match at the starting place counts, so searching again from a result finds the same match.
    // Step past it first: in "aaaa" the text "aa" is found at 0, and going on from 2 finds the
    // next separate one, while going on from 1 finds the overlapping one at 1.
    SStringPosition findWide(const char16_t* text, int32_t fromIndex) const override;
    SStringPosition findLatin1(const char* text, SStringPosition from) const override;
    SStringPosition findLatin1(const char* text, int32_t fromIndex) const override;
    SStringPosition find(const String& text, SStringPosition from) const override;
    SStringPosition find(const String& text, int32_t fromIndex) const override;
    SStringPosition findCharIgnoreCase(int32_t codePoint, SStringPosition from) const override;
    SStringPosition findCharIgnoreCase(int32_t codePoint, int32_t fromIndex) const override;
    SStringPosition findIgnoreCaseWide(const char16_t* text, SStringPosition from) const override;
    SStringPosition findIgnoreCaseWide(const char16_t* text, int32_t fromIndex) const override;
    SStringPosition findIgnoreCaseLatin1(const char* text, SStringPosition from) const override;
    SStringPosition findIgnoreCaseLatin1(const char* text, int32_t fromIndex) const override;
    SStringPosition findIgnoreCase(const String& text, SStringPosition from) const override;
    SStringPosition findIgnoreCase(const String& text, int32_t fromIndex) const override;

    // The earliest occurrence of any text of the list; which = its index, -1 when none.
    SStringPosition findAnyText(const TTextList<const char16_t*>& list, SStringPosition from,
                                int32_t* which) const override;
    // The place in the string decides, not the order of the list. With the list "b", "a" and the
    // string "cab", the result is index 1, where "a" stands, and which becomes 1. The entries can
    // differ in length, so which is needed to know how far to step past the match.
    SStringPosition findAnyText(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                int32_t* which) const override;
    SStringPosition findAnyText(const TTextList<const char*>& list, SStringPosition from,
                                int32_t* which) const override;
    SStringPosition findAnyText(const TTextList<const char*>& list, int32_t fromIndex,
                                int32_t* which) const override;
    // Each String in the list has its own encoding, so one list may mix encodings and the entries
    // must be matched by code point rather than by byte.
    SStringPosition findAnyText(const TTextList<String>& list, SStringPosition from, int32_t* which) const override;
    SStringPosition findAnyText(const TTextList<String>& list, int32_t fromIndex, int32_t* which) const override;

    // The first character that is in the set; which = its index in the set.
    SStringPosition findAnyChar(const TCharSet<char16_t>& set, SStringPosition from, int32_t* which) const override;
    // A match is one character long, so a single nextChar steps past it. With the set "," ";" and
    // the string "a;b,c", the result is index 1 and which is 1, the place of ";" in the set.
    SStringPosition findAnyChar(const TCharSet<char16_t>& set, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findAnyChar(const TCharSet<char>& set, SStringPosition from, int32_t* which) const override;
    SStringPosition findAnyChar(const TCharSet<char>& set, int32_t fromIndex, int32_t* which) const override;
    // Sets of uint32_t can hold code points above U+FFFF, which do not fit in one char16_t; sets
    // of char reach only U+00FF.
    SStringPosition findAnyChar(const TCharSet<uint32_t>& set, SStringPosition from, int32_t* which) const override;
    SStringPosition findAnyChar(const TCharSet<uint32_t>& set, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<const char16_t*>& list, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                          int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<const char*>& list, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<const char*>& list, int32_t fromIndex,
                                          int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<String>& list, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyTextIgnoreCase(const TTextList<String>& list, int32_t fromIndex,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<char16_t>& set, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<char16_t>& set, int32_t fromIndex,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<char>& set, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<char>& set, int32_t fromIndex,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<uint32_t>& set, SStringPosition from,
                                          int32_t* which) const override;
    SStringPosition findAnyCharIgnoreCase(const TCharSet<uint32_t>& set, int32_t fromIndex,
                                          int32_t* which) const override;

    // The last occurrence that starts at or before the place (END: the whole string).
    SStringPosition findLastWide(const char16_t* text, SStringPosition from) const override;
    // The place limits where a match starts, not where it ends. In "abab" the text "ab" searched
    // back from index 2 is found at 2 and runs on to index 3; from index 1 it is found at 0. To go
    // on backward, move one character before the match, and stop when the match is at the start.
    SStringPosition findLastWide(const char16_t* text, int32_t fromIndex) const override;
    SStringPosition findLastLatin1(const char* text, SStringPosition from) const override;
    SStringPosition findLastLatin1(const char* text, int32_t fromIndex) const override;
    SStringPosition findLast(const String& text, SStringPosition from) const override;
    SStringPosition findLast(const String& text, int32_t fromIndex) const override;
    SStringPosition findLastChar(int32_t codePoint, SStringPosition from) const override;
    SStringPosition findLastChar(int32_t codePoint, int32_t fromIndex) const override;
    SStringPosition findLastIgnoreCaseWide(const char16_t* text, SStringPosition from) const override;
    SStringPosition findLastIgnoreCaseWide(const char16_t* text, int32_t fromIndex) const override;
    SStringPosition findLastIgnoreCaseLatin1(const char* text, SStringPosition from) const override;
    SStringPosition findLastIgnoreCaseLatin1(const char* text, int32_t fromIndex) const override;
    SStringPosition findLastIgnoreCase(const String& text, SStringPosition from) const override;
    SStringPosition findLastIgnoreCase(const String& text, int32_t fromIndex) const override;
    SStringPosition findLastCharIgnoreCase(int32_t codePoint, SStringPosition from) const override;
    SStringPosition findLastCharIgnoreCase(int32_t codePoint, int32_t fromIndex) const override;
    // Forward and backward searches can name different entries for the same list: in "ab" with the
    // list "a", "b", the forward search reports entry 0 at index 0 and this one entry 1 at index
    // 1.
    SStringPosition findLastAnyText(const TTextList<const char16_t*>& list, SStringPosition from,
                                    int32_t* which) const override;
    SStringPosition findLastAnyText(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                    int32_t* which) const override;
    SStringPosition findLastAnyText(const TTextList<const char*>& list, SStringPosition from,
                                    int32_t* which) const override;
    SStringPosition findLastAnyText(const TTextList<const char*>& list, int32_t fromIndex,
                                    int32_t* which) const override;
    SStringPosition findLastAnyText(const TTextList<String>& list, SStringPosition from,
                                    int32_t* which) const override;
    SStringPosition findLastAnyText(const TTextList<String>& list, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<char16_t>& set, SStringPosition from,
                                    int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<char16_t>& set, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<char>& set, SStringPosition from, int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<char>& set, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<uint32_t>& set, SStringPosition from,
                                    int32_t* which) const override;
    SStringPosition findLastAnyChar(const TCharSet<uint32_t>& set, int32_t fromIndex, int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char16_t*>& list, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                              int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char*>& list, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char*>& list, int32_t fromIndex,
                                              int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<String>& list, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyTextIgnoreCase(const TTextList<String>& list, int32_t fromIndex,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char16_t>& set, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char16_t>& set, int32_t fromIndex,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char>& set, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char>& set, int32_t fromIndex,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<uint32_t>& set, SStringPosition from,
                                              int32_t* which) const override;
    SStringPosition findLastAnyCharIgnoreCase(const TCharSet<uint32_t>& set, int32_t fromIndex,
                                              int32_t* which) const override;

    // Slices share this string's bytes; to = END (or -1) means the end.
    P<IString> substringBetween(SStringPosition from, SStringPosition to) const override;
    // The index form has to find both ends by counting characters; when they come from a search,
    // substringBetween takes the positions as they are. A short slice keeps the whole parent text
    // in memory, so a small piece meant to live long is better copied into a string of its own.
    P<IString> substring(int32_t fromIndex, int32_t toIndex) const override;

    // New strings: this string followed or preceded by the text.
    P<IString> concatWide(const char16_t* text) const override;
    // Since the result is a new string, both parts are copied on each call. Building a text of
    // 1000 characters by appending one at a time copies 1 + 2 + ... + 1000 = 500500 characters.
    P<IString> concatLatin1(const char* text) const override;
    P<IString> concat(const String& text) const override;
    P<IString> prependWide(const char16_t* text) const override;
    P<IString> prependLatin1(const char* text) const override;
    P<IString> prepend(const String& text) const override;

    // A new string: count characters at the place (-1: to the end) replaced by the text.
    P<IString> spliceWide(SStringPosition at, int32_t count, const char16_t* text) const override;
    // One operation covers inserting, deleting and replacing. On "abcdef" at index 2, count 3 with
    // "X" gives "abXf", count 0 with "X" gives "abXcdef", count 3 with an empty text gives "abf",
    // and count -1 with "X" gives "abX".
    P<IString> spliceWide(int32_t atIndex, int32_t count, const char16_t* text) const override;
    P<IString> spliceLatin1(SStringPosition at, int32_t count, const char* text) const override;
    P<IString> spliceLatin1(int32_t atIndex, int32_t count, const char* text) const override;
    P<IString> splice(SStringPosition at, int32_t count, const String& text) const override;
    P<IString> splice(int32_t atIndex, int32_t count, const String& text) const override;

    // The token from the position up to the next delimiter, which the position moves past; no string at END.
    P<IString> nextTokenWide(SStringPosition& position, const char16_t* delimiter) const override;
    // Start with the position of index 0 and call until no string comes back. With "," the text
    // "a,,b" yields "a", then an empty token, then "b": the second call starts right at a
    // delimiter. A loop must therefore stop on the missing string, not on an empty one. The
    // position carries all the state between calls.
    P<IString> nextTokenLatin1(SStringPosition& position, const char* delimiter) const override;
    P<IString> nextToken(SStringPosition& position, const String& delimiter) const override;
    P<IString> nextTokenChar(SStringPosition& position, int32_t delimiter) const override;
    P<IString> nextTokenIgnoreCaseWide(SStringPosition& position, const char16_t* delimiter) const override;
    P<IString> nextTokenIgnoreCaseLatin1(SStringPosition& position, const char* delimiter) const override;
    P<IString> nextTokenIgnoreCase(SStringPosition& position, const String& delimiter) const override;
    P<IString> nextTokenCharIgnoreCase(SStringPosition& position, int32_t delimiter) const override;
    // The delimiter is not part of the token and the position has already moved past it, so which
    // is how the caller learns which entry ended the token.
    P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<const char16_t*>& list,
                                int32_t* which) const override;
    P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<const char*>& list,
                                int32_t* which) const override;
    P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<String>& list,
                                int32_t* which) const override;
    P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<char16_t>& set,
                                int32_t* which) const override;
    P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<char>& set, int32_t* which) const override;
    // Use this form when a delimiter lies above U+FFFF; the position and which work as in the text
    // list form.
    P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<uint32_t>& set,
                                int32_t* which) const override;
    P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<const char16_t*>& list,
                                          int32_t* which) const override;
    P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<const char*>& list,
                                          int32_t* which) const override;
    P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<String>& list,
                                          int32_t* which) const override;
    P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<char16_t>& set,
                                          int32_t* which) const override;
    P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<char>& set,
                                          int32_t* which) const override;
    P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<uint32_t>& set,
                                          int32_t* which) const override;

    // Non-overlapping occurrences.
    int32_t countOccurrencesWide(const char16_t* text) const override;
    // Counting goes on after the end of each match: "aa" occurs 2 times in "aaaa", not 3, and
    // "aaa" occurs once.
    int32_t countOccurrencesLatin1(const char* text) const override;
    int32_t countOccurrences(const String& text) const override;
    int32_t countChar(int32_t codePoint) const override;
    int32_t countOccurrencesIgnoreCaseWide(const char16_t* text) const override;
    int32_t countOccurrencesIgnoreCaseLatin1(const char* text) const override;
    int32_t countOccurrencesIgnoreCase(const String& text) const override;
    int32_t countCharIgnoreCase(int32_t codePoint) const override;
    // One total for the whole list; it does not tell how the matches divide among the entries. For
    // that, loop with findAnyText and tally by which.
    int32_t countAnyText(const TTextList<const char16_t*>& list) const override;
    int32_t countAnyText(const TTextList<const char*>& list) const override;
    int32_t countAnyText(const TTextList<String>& list) const override;
    int32_t countAnyChar(const TCharSet<char16_t>& set) const override;
    int32_t countAnyChar(const TCharSet<char>& set) const override;
    int32_t countAnyChar(const TCharSet<uint32_t>& set) const override;
    int32_t countAnyTextIgnoreCase(const TTextList<const char16_t*>& list) const override;
    int32_t countAnyTextIgnoreCase(const TTextList<const char*>& list) const override;
    int32_t countAnyTextIgnoreCase(const TTextList<String>& list) const override;
    int32_t countAnyCharIgnoreCase(const TCharSet<char16_t>& set) const override;
    int32_t countAnyCharIgnoreCase(const TCharSet<char>& set) const override;
    int32_t countAnyCharIgnoreCase(const TCharSet<uint32_t>& set) const override;

    // Slices without the matching characters at both ends, the start or the end.
    P<IString> trim(int32_t codePoint) const override;
    P<IString> trimIgnoreCase(int32_t codePoint) const override;
    // Only a run that touches the end being trimmed is cut. With "x", the text "xaxbx" becomes
    // "axb" under trim, "axbx" under trimStart and "xaxb" under trimEnd; the inner "x" stays. As
    // these are slices, the untrimmed text stays in memory behind them.
    P<IString> trimStart(int32_t codePoint) const override;
    P<IString> trimStartIgnoreCase(int32_t codePoint) const override;
    P<IString> trimEnd(int32_t codePoint) const override;
    P<IString> trimEndIgnoreCase(int32_t codePoint) const override;
    // The set is a choice of characters, not a text to match in order: with the set "a", "b", the
    // text "bacab" becomes "c". When all characters are in the set, nothing is left and the slice
    // has length 0.
    P<IString> trim(const TCharSet<char16_t>& set) const override;
    P<IString> trim(const TCharSet<char>& set) const override;
    P<IString> trim(const TCharSet<uint32_t>& set) const override;
    P<IString> trimIgnoreCase(const TCharSet<char16_t>& set) const override;
    P<IString> trimIgnoreCase(const TCharSet<char>& set) const override;
    P<IString> trimIgnoreCase(const TCharSet<uint32_t>& set) const override;
    P<IString> trimStart(const TCharSet<char16_t>& set) const override;
    P<IString> trimStart(const TCharSet<char>& set) const override;
    P<IString> trimStart(const TCharSet<uint32_t>& set) const override;
    P<IString> trimStartIgnoreCase(const TCharSet<char16_t>& set) const override;
    P<IString> trimStartIgnoreCase(const TCharSet<char>& set) const override;
    P<IString> trimStartIgnoreCase(const TCharSet<uint32_t>& set) const override;
    P<IString> trimEnd(const TCharSet<char16_t>& set) const override;
    P<IString> trimEnd(const TCharSet<char>& set) const override;
    P<IString> trimEnd(const TCharSet<uint32_t>& set) const override;
    P<IString> trimEndIgnoreCase(const TCharSet<char16_t>& set) const override;
    P<IString> trimEndIgnoreCase(const TCharSet<char>& set) const override;
    P<IString> trimEndIgnoreCase(const TCharSet<uint32_t>& set) const override;

    // Every occurrence replaced; this string itself when there is none.
    P<IString> replaceWide(const char16_t* from, const char16_t* to) const override;
    // Because an unchanged text comes back as this very string, a caller must not take the result
    // to be a separate object. Comparing the pointers does tell whether there was an occurrence.
    P<IString> replaceLatin1(const char* from, const char* to) const override;
    P<IString> replace(const String& from, const String& to) const override;
    P<IString> replaceChar(int32_t from, int32_t to) const override;
    P<IString> replaceIgnoreCaseWide(const char16_t* from, const char16_t* to) const override;
    P<IString> replaceIgnoreCaseLatin1(const char* from, const char* to) const override;
    P<IString> replaceIgnoreCase(const String& from, const String& to) const override;
    P<IString> replaceCharIgnoreCase(int32_t from, int32_t to) const override;
    // All entries of the list get the same replacement. To give each its own, loop with
    // findAnyText and use which to choose the text.
    P<IString> replaceAnyText(const TTextList<const char16_t*>& list, const char16_t* to) const override;
    P<IString> replaceAnyText(const TTextList<const char*>& list, const char* to) const override;
    P<IString> replaceAnyText(const TTextList<String>& list, const String& to) const override;
    // A text can replace one character with several, or with none: an empty text deletes the
    // characters of the set, so the length may change either way.
    P<IString> replaceChars(const TCharSet<char16_t>& set, const String& to) const override;
    P<IString> replaceChars(const TCharSet<char>& set, const String& to) const override;
    P<IString> replaceChars(const TCharSet<uint32_t>& set, const String& to) const override;
    // One code point for one code point. A character literal passed as the second argument can
    // convert to int32_t and so select this form.
    P<IString> replaceChars(const TCharSet<char16_t>& set, int32_t to) const override;
    P<IString> replaceChars(const TCharSet<char>& set, int32_t to) const override;
    P<IString> replaceChars(const TCharSet<uint32_t>& set, int32_t to) const override;
    P<IString> replaceAnyTextIgnoreCase(const TTextList<const char16_t*>& list, const char16_t* to) const override;
    P<IString> replaceAnyTextIgnoreCase(const TTextList<const char*>& list, const char* to) const override;
    P<IString> replaceAnyTextIgnoreCase(const TTextList<String>& list, const String& to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<char16_t>& set, const String& to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<char>& set, const String& to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<uint32_t>& set, const String& to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<char16_t>& set, int32_t to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<char>& set, int32_t to) const override;
    P<IString> replaceCharsIgnoreCase(const TCharSet<uint32_t>& set, int32_t to) const override;

    // Every code point mapped; this string itself when nothing changes.
    P<IString> toLowerCase() const override;
    // Upper and lower forms can need different numbers of bytes in a variable-width encoding, so
    // offsets into this string's bytes need not fit the result.
    P<IString> toUpperCase() const override;

    bool isNull() const override;
    uint32_t getEncodingTag() const override;
    // Answers from the tag alone, so the caller need not take a reference to the encoding object
    // as with getEncoding.
    bool hasEncoding(uint32_t tag) const override;
    P<ICharEncoding> getEncoding() const override;
    // In characters, as in the index arguments; use byteLength for the extent of the data at
    // getData. For the UTF-8 text "aéb" they are 3 and 4.
    int32_t length() const override;
    bool isEmpty() const override;
    // False is normal for a slice that stops before its parent's end: in the slice "ab" of "abc",
    // the next byte is "c", not a terminator.
    bool isTerminated() const override;
    // Call this before handing getData to code that reads up to a terminator, and keep the
    // returned string while the pointer is in use, since it may be the one that holds the bytes.
    P<IString> toTerminated() const override;
    // A raw pointer without a reference: it is good only while this string lives. The bytes are in
    // the string's own encoding, and byteLength, not a terminator, bounds them unless isTerminated
    // says otherwise.
    const uint8_t* getData() const override;
    int32_t byteLength() const override;

    // Borrowed, without touching the reference count, so the result must not outlive this string;
    // take getEncoding to keep it longer. There is no null check, so m_pEncoding must be set in
    // each string.
    const ICharEncoding& encoding() const { return *m_pEncoding; }

protected:
    // Checks a position argument against this string; END is refused.
    void checkPosition(SStringPosition position, const char* method) const;

private:
    // Takes no encoding, so m_pEncoding must be set before this runs for a count of -1 to be
    // worked out. Meant for constructors: running it again on a finished string would overwrite
    // m_pData and lose an owned buffer.
    void construct(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated, EMode mode);

    // Points into a buffer of this string's own, into bytes of the caller, or into a parent's
    // bytes; m_bOwnsData tells the first case from the other two.
    const uint8_t* m_pData = nullptr;
    // Kept as a number because a slice has no terminator of its own to measure by.
    int32_t m_nByteLength = 0;
    bool m_bTerminated = false;
    // Must stay false for slices and referenced bytes: freeing through a slice would hand back a
    // pointer into the parent's buffer.
    bool m_bOwnsData = false;
    // Members are initialized in the order declared, so the encoding is not yet there while the
    // four fields above get their first values; work that needs it belongs in the constructor body
    // or later.
    P<ICharEncoding> m_pEncoding;
    int32_t m_nLength = 0;
};

// A string over part of another string's bytes. It adds only the reference that keeps those bytes
// alive and inherits all its operations, so callers use it like any other IString.
class CStringSlice : public CString {
public:
    // The data must lie within the parent's bytes and begin and end on character boundaries, or
    // the encoding would read broken characters. The CString part is built before m_pParent is
    // set; until then the caller's own reference keeps the parent alive.
    CStringSlice(const P<IString>& parent, const uint8_t* data, int32_t byteLength, int32_t length,
                 const P<ICharEncoding>& encoding);

private:
    // A slice of a slice works too: the parent slice holds its own parent, so the chain reaches
    // the string behind the bytes. Dropping this reference early would leave m_pData pointing at
    // freed memory once the parent goes.
    P<IString> m_pParent;
};

}
