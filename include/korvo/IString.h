// The interface of immutable strings.
//
// A string stores encoded bytes with its encoding and a character count fixed
// at construction. Every operation works on code points, whatever the
// encoding, so strings with the same code points compare equal and hash alike.
// Indexes and counts are characters; a count of -1 stands for all characters.
// Places outside the string throw CInvalidArgError.
//
// Text arguments come in three kinds: wide text (`const char16_t*`, UTF-16,
// NUL-terminated), Latin-1 text (`const char*`, NUL-terminated, never read in
// the code page) and String.
#pragma once

#include "korvo/CharEncoding.h"
#include "korvo/IComparable.h"
#include "korvo/P.h"
#include "korvo/StringPosition.h"
#include "korvo/TextArguments.h"

#include <cstdint>

namespace korvo {

// A declaration is enough here: the methods take String by reference, or as the template argument
// of lists that are themselves taken by reference. A caller that builds a String argument needs
// the full definition.
class String;

// IComparable already brings in IBase as a virtual base, and naming it again as virtual adds no
// second one. Without the word virtual here the object would hold two IBase parts, and converting
// an IString to IBase would be ambiguous. The methods declared here are const, but the inherited
// compareTo is not, so it cannot be called through a const IString. An implementing class that
// declares just one overload of a name hides the others of that name for calls made through that
// class.
class IString : public IComparable, public virtual IBase {
public:
    // Turns a character index into the position form that the overloads taking an SStringPosition
    // accept. An index is not a byte offset: when "aéb" is stored as UTF-8, the bytes are 61 C3 A9
    // 62, so "b" has character index 2 but byte offset 3.
    virtual SStringPosition positionOf(int32_t index) const = 0;
    // The offset counts characters, not bytes, so 2 from the start of "aéb" reaches "b" in any
    // encoding. The starting position is passed by value and stays as it was in the caller; the
    // new place is only in the result.
    virtual SStringPosition positionAt(SStringPosition from, int32_t offset) const = 0;
    // This matters because the bytes stay in their own encoding. In some multi-byte encodings,
    // such as Shift_JIS, a trail byte can have the same value as a single-byte character, so the
    // bytes just before a position do not show by themselves where the previous character begins.
    virtual bool canIterateBackward() const = 0;
    // The code point at the position, which moves past it; 0 at the end.
    virtual int32_t nextChar(SStringPosition& position) const = 0;
    // The code point before the position, which moves onto it; 0 at the start.
    virtual int32_t previousChar(SStringPosition& position) const = 0;
    // A place outside the string throws CInvalidArgError here, while charAt answers 0. The result
    // is a whole code point: U+1F600 comes back as the one value 0x1F600, not as the two UTF-16
    // units D83D and DE00.
    virtual int32_t codePointAt(int32_t index) const = 0;
    // Takes the position by value, so reading does not advance it. Use nextChar to read and move
    // on in one step.
    virtual int32_t codePointAt(SStringPosition position) const = 0;
    // As codePointAt, and 0 for an index outside the string.
    virtual int32_t charAt(int32_t index) const = 0;
    // The lenient form for a position, useful for looking ahead near the end of the string without
    // testing the place first.
    virtual int32_t charAt(SStringPosition position) const = 0;
    // An implementation has to hash the code points and not the stored bytes. "é" is the single
    // byte E9 in Latin-1 but C3 A9 in UTF-8; hashing the bytes would give two equal strings
    // different hashes, and lookups in hash tables would miss.
    virtual int32_t hashCode() const = 0;

    // Ordering of this string from the place against the text: -1, 0 or 1.
    virtual int32_t compareWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    // The place applies to this string only; the text is taken from its first character. fromIndex
    // and count are both int32_t, so swapping them still compiles: the whole string is 0, -1 in
    // that order.
    virtual int32_t compareWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    // Each byte of a Latin-1 text is a code point by itself, so E9 means "é". UTF-8 bytes passed
    // here would be read as separate characters: C3 A9 becomes two, U+00C3 and U+00A9. Where char
    // is signed, an implementation must go through unsigned char before widening, or E9 turns
    // negative.
    virtual int32_t compareLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    // The two strings may be stored in different encodings, so the order comes from code points
    // and not from bytes or UTF-16 units. U+FF5E therefore sorts before U+1F600, although the
    // latter's first UTF-16 unit, D83D, is smaller than FF5E.
    virtual int32_t compare(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compare(const String& text, int32_t fromIndex, int32_t count) const = 0;
    // Takes the same place and count as compareWide. It spares the caller from making mapped
    // copies with toLowerCase just to compare them.
    virtual int32_t compareIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual int32_t compareIgnoreCase(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual int32_t compareIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const = 0;

    // Collation of the whole texts: negative, 0 or positive.
    virtual int32_t collateWide(const char16_t* text) const = 0;
    // The collate methods take no place or count, so to collate a part, slice it with substring
    // first. Only the sign of the result is promised, unlike the compare methods: test for < 0,
    // not for == -1.
    virtual int32_t collateLatin1(const char* text) const = 0;
    virtual int32_t collate(const String& text) const = 0;
    // Collation of the lower-case mappings.
    virtual int32_t collateIgnoreCaseWide(const char16_t* text) const = 0;
    // Differences of case alone vanish, because both sides are mapped before they are collated:
    // "Korvo" and "KORVO" both become "korvo" and give 0.
    virtual int32_t collateIgnoreCaseLatin1(const char* text) const = 0;
    virtual int32_t collateIgnoreCase(const String& text) const = 0;

    // Equality covers the whole text, so a mere prefix fails: for "korvo.h", equalsWide with
    // "korvo", 0, -1 is false, while regionMatchesWide with "korvo" at 0 is true.
    virtual bool equalsWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    // Do not shortcut this by comparing byteLength or the bytes of getData. The same characters
    // can take a different number of bytes in each string's encoding.
    virtual bool equals(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual bool equals(const String& text, int32_t fromIndex, int32_t count) const = 0;
    // Strings that are equal here need not share a hashCode, which is only promised for the same
    // code points. A table with case-blind keys has to hash one mapped form, such as the
    // toLowerCase result, and not the string as it stands.
    virtual bool equalsIgnoreCaseWide(const char16_t* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseWide(const char16_t* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseLatin1(const char* text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCaseLatin1(const char* text, int32_t fromIndex, int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const String& text, SStringPosition from, int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const String& text, int32_t fromIndex, int32_t count) const = 0;

    // The text occurs at the place; an empty text matches everywhere.
    virtual bool regionMatchesWide(const char16_t* text, SStringPosition at) const = 0;
    // With index 0 this is the test for a prefix; the interface has no separate method for that.
    virtual bool regionMatchesWide(const char16_t* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesLatin1(const char* text, SStringPosition at) const = 0;
    virtual bool regionMatchesLatin1(const char* text, int32_t atIndex) const = 0;
    virtual bool regionMatches(const String& text, SStringPosition at) const = 0;
    virtual bool regionMatches(const String& text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCaseWide(const char16_t* text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCaseWide(const char16_t* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCaseLatin1(const char* text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCaseLatin1(const char* text, int32_t atIndex) const = 0;
    virtual bool regionMatchesIgnoreCase(const String& text, SStringPosition at) const = 0;
    virtual bool regionMatchesIgnoreCase(const String& text, int32_t atIndex) const = 0;

    // Takes no place because the two lengths fix it: "lib.cpp" has 7 characters and ".cpp" has 4,
    // so the text must match at index 3. A text longer than the string cannot match.
    virtual bool endsWithWide(const char16_t* text) const = 0;
    virtual bool endsWithLatin1(const char* text) const = 0;
    virtual bool endsWith(const String& text) const = 0;
    // Suits endings whose case varies: "LIB.CPP" ends with ".cpp" here, but not for endsWithWide.
    virtual bool endsWithIgnoreCaseWide(const char16_t* text) const = 0;
    virtual bool endsWithIgnoreCaseLatin1(const char* text) const = 0;
    virtual bool endsWithIgnoreCase(const String& text) const = 0;

    // The first matching character at or after the place, else END.
    virtual SStringPosition findCharFromPosition(int32_t codePoint, SStringPosition from) const = 0;
    // Although the search starts from an index, the result is a position, so test it against END
    // and not against -1. To go on searching, first move past the hit with nextChar: in "a/b/c" a
    // search for "/" from 1 finds 1 again, while one from 2 finds 3. The position form has its own
    // name, findCharFromPosition.
    virtual SStringPosition findChar(int32_t codePoint, int32_t fromIndex) const = 0;

    // The first occurrence of the text that starts at or after the place.
    virtual SStringPosition findWide(const char16_t* text, SStringPosition from) const = 0;
    // An occurrence that begins before the place does not count, even if it reaches beyond it: in
    // "abab" a search for "ab" from 1 skips the one at 0 and finds 2.
    virtual SStringPosition findWide(const char16_t* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLatin1(const char* text, SStringPosition from) const = 0;
    virtual SStringPosition findLatin1(const char* text, int32_t fromIndex) const = 0;
    virtual SStringPosition find(const String& text, SStringPosition from) const = 0;
    virtual SStringPosition find(const String& text, int32_t fromIndex) const = 0;
    // Here both forms share one name, unlike findChar and findCharFromPosition, so the type of the
    // second argument selects the form.
    virtual SStringPosition findCharIgnoreCase(int32_t codePoint, SStringPosition from) const = 0;
    virtual SStringPosition findCharIgnoreCase(int32_t codePoint, int32_t fromIndex) const = 0;
    virtual SStringPosition findIgnoreCaseWide(const char16_t* text, SStringPosition from) const = 0;
    virtual SStringPosition findIgnoreCaseWide(const char16_t* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findIgnoreCaseLatin1(const char* text, SStringPosition from) const = 0;
    virtual SStringPosition findIgnoreCaseLatin1(const char* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findIgnoreCase(const String& text, SStringPosition from) const = 0;
    virtual SStringPosition findIgnoreCase(const String& text, int32_t fromIndex) const = 0;

    // The earliest occurrence of any text of the list; which = its index, -1 when none.
    virtual SStringPosition findAnyText(const TTextList<const char16_t*>& list, SStringPosition from,
                                        int32_t* which) const = 0;
    // The place in the string decides, not the order of the list: for "hello" with the list "ll",
    // "e", the result is position 1 and which is 1, because "e" at 1 comes before "ll" at 2.
    virtual SStringPosition findAnyText(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                        int32_t* which) const = 0;
    // The name has no Wide or Latin1 suffix; the element type of the list selects the kind of
    // text. Elements of type const char* are read as Latin-1.
    virtual SStringPosition findAnyText(const TTextList<const char*>& list, SStringPosition from,
                                        int32_t* which) const = 0;
    virtual SStringPosition findAnyText(const TTextList<const char*>& list, int32_t fromIndex,
                                        int32_t* which) const = 0;
    // Each String in the list may carry its own encoding, which need not be that of the searched
    // string.
    virtual SStringPosition findAnyText(const TTextList<String>& list, SStringPosition from,
                                        int32_t* which) const = 0;
    virtual SStringPosition findAnyText(const TTextList<String>& list, int32_t fromIndex, int32_t* which) const = 0;

    // The first character that is in the set; which = its index in the set.
    virtual SStringPosition findAnyChar(const TCharSet<char16_t>& set, SStringPosition from,
                                        int32_t* which) const = 0;
    // which tells the characters of the set apart after the search: for "a/b:c" with the set ":/",
    // the first hit is at 1 and which is 1, the "/".
    virtual SStringPosition findAnyChar(const TCharSet<char16_t>& set, int32_t fromIndex, int32_t* which) const = 0;
    // Latin-1 ends at U+00FF, so a set of char cannot name a character such as the euro sign,
    // U+20AC. Use a wider set for those.
    virtual SStringPosition findAnyChar(const TCharSet<char>& set, SStringPosition from, int32_t* which) const = 0;
    virtual SStringPosition findAnyChar(const TCharSet<char>& set, int32_t fromIndex, int32_t* which) const = 0;
    // A uint32_t element can hold any code point, including those above U+FFFF, which do not fit
    // in one char16_t.
    virtual SStringPosition findAnyChar(const TCharSet<uint32_t>& set, SStringPosition from,
                                        int32_t* which) const = 0;
    virtual SStringPosition findAnyChar(const TCharSet<uint32_t>& set, int32_t fromIndex, int32_t* which) const = 0;
    // which names the entry of the list, not the spelling that was found: "see FTP" with the list
    // "http", "ftp" gives position 4 and which 1. Read the string at the position when the
    // spelling matters.
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<const char16_t*>& list, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<const char*>& list, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<const char*>& list, int32_t fromIndex,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<String>& list, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyTextIgnoreCase(const TTextList<String>& list, int32_t fromIndex,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<char16_t>& set, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<char16_t>& set, int32_t fromIndex,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<char>& set, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<char>& set, int32_t fromIndex,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<uint32_t>& set, SStringPosition from,
                                                  int32_t* which) const = 0;
    virtual SStringPosition findAnyCharIgnoreCase(const TCharSet<uint32_t>& set, int32_t fromIndex,
                                                  int32_t* which) const = 0;

    // The last occurrence that starts at or before the place (END: the whole string).
    virtual SStringPosition findLastWide(const char16_t* text, SStringPosition from) const = 0;
    // The place limits where an occurrence starts, not where it ends. In "abab" a search for "ab"
    // from index 2 gives 2, although that match runs on to index 3; from index 1 it gives 0.
    virtual SStringPosition findLastWide(const char16_t* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastLatin1(const char* text, SStringPosition from) const = 0;
    virtual SStringPosition findLastLatin1(const char* text, int32_t fromIndex) const = 0;
    // To walk backward over all occurrences, step back one character from each hit before
    // searching again, or the same hit is found once more. Stop after a hit at the start of the
    // string, since nothing lies before it.
    virtual SStringPosition findLast(const String& text, SStringPosition from) const = 0;
    virtual SStringPosition findLast(const String& text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastChar(int32_t codePoint, SStringPosition from) const = 0;
    virtual SStringPosition findLastChar(int32_t codePoint, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastIgnoreCaseWide(const char16_t* text, SStringPosition from) const = 0;
    virtual SStringPosition findLastIgnoreCaseWide(const char16_t* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastIgnoreCaseLatin1(const char* text, SStringPosition from) const = 0;
    virtual SStringPosition findLastIgnoreCaseLatin1(const char* text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastIgnoreCase(const String& text, SStringPosition from) const = 0;
    virtual SStringPosition findLastIgnoreCase(const String& text, int32_t fromIndex) const = 0;
    virtual SStringPosition findLastCharIgnoreCase(int32_t codePoint, SStringPosition from) const = 0;
    virtual SStringPosition findLastCharIgnoreCase(int32_t codePoint, int32_t fromIndex) const = 0;
    // The latest start wins, whatever the order of the list: in "abab" with the list "ab", "b",
    // the "b" at 3 beats the "ab" at 2, so which is 1.
    virtual SStringPosition findLastAnyText(const TTextList<const char16_t*>& list, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyText(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyText(const TTextList<const char*>& list, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyText(const TTextList<const char*>& list, int32_t fromIndex,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyText(const TTextList<String>& list, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyText(const TTextList<String>& list, int32_t fromIndex,
                                            int32_t* which) const = 0;
    // Handy for cutting off the last part of a name: in "dir/sub:name" with the set "/:", the last
    // hit is at 7 with which 1, and the last part starts one character later, at 8.
    virtual SStringPosition findLastAnyChar(const TCharSet<char16_t>& set, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyChar(const TCharSet<char16_t>& set, int32_t fromIndex,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyChar(const TCharSet<char>& set, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyChar(const TCharSet<char>& set, int32_t fromIndex, int32_t* which) const = 0;
    virtual SStringPosition findLastAnyChar(const TCharSet<uint32_t>& set, SStringPosition from,
                                            int32_t* which) const = 0;
    virtual SStringPosition findLastAnyChar(const TCharSet<uint32_t>& set, int32_t fromIndex,
                                            int32_t* which) const = 0;
    // which is again the index in the list, so the caller can tell the entries apart without
    // comparing the found text a second time.
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char16_t*>& list, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char16_t*>& list, int32_t fromIndex,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char*>& list, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<const char*>& list, int32_t fromIndex,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<String>& list, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyTextIgnoreCase(const TTextList<String>& list, int32_t fromIndex,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char16_t>& set, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char16_t>& set, int32_t fromIndex,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char>& set, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<char>& set, int32_t fromIndex,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<uint32_t>& set, SStringPosition from,
                                                      int32_t* which) const = 0;
    virtual SStringPosition findLastAnyCharIgnoreCase(const TCharSet<uint32_t>& set, int32_t fromIndex,
                                                      int32_t* which) const = 0;

    // Slices share this string's bytes; to = END (or -1) means the end.
    virtual P<IString> substringBetween(SStringPosition from, SStringPosition to) const = 0;
    // The second argument is an end, not a count, and the character at it is left out:
    // substring(2, 5) of "abcdefg" is "cde". Because the bytes are shared, that slice is followed
    // in memory by "f" and not by a NUL; call toTerminated before handing its bytes to code that
    // expects one. A short slice that is kept for long can also keep the bytes of a much larger
    // string in memory.
    virtual P<IString> substring(int32_t fromIndex, int32_t toIndex) const = 0;

    // New strings: this string followed or preceded by the text.
    virtual P<IString> concatWide(const char16_t* text) const = 0;
    // This string does not change, so a call whose result is dropped has no effect. Each call
    // makes a new string, which adds up in loops: joining four pieces of 10 characters one by one
    // writes 10, 20, 30 and 40 characters, 100 in all.
    virtual P<IString> concatLatin1(const char* text) const = 0;
    virtual P<IString> concat(const String& text) const = 0;
    // The argument goes first: "b" with "a" prepended is "ab".
    virtual P<IString> prependWide(const char16_t* text) const = 0;
    virtual P<IString> prependLatin1(const char* text) const = 0;
    virtual P<IString> prepend(const String& text) const = 0;

    // A new string: count characters at the place (-1: to the end) replaced by the text.
    virtual P<IString> spliceWide(SStringPosition at, int32_t count, const char16_t* text) const = 0;
    // One operation covers replacing, inserting and deleting. For "abcdef" at 2 with the text "X",
    // count 3 gives "abXf", count 0 inserts and gives "abXcdef", and count -1 gives "abX". An
    // empty text with count 3 deletes and gives "abf".
    virtual P<IString> spliceWide(int32_t atIndex, int32_t count, const char16_t* text) const = 0;
    virtual P<IString> spliceLatin1(SStringPosition at, int32_t count, const char* text) const = 0;
    virtual P<IString> spliceLatin1(int32_t atIndex, int32_t count, const char* text) const = 0;
    // The text may be stored in another encoding than this string, so its bytes cannot simply be
    // copied in between.
    virtual P<IString> splice(SStringPosition at, int32_t count, const String& text) const = 0;
    virtual P<IString> splice(int32_t atIndex, int32_t count, const String& text) const = 0;

    // The token from the position up to the next delimiter, which the position moves past; no string at END.
    virtual P<IString> nextTokenWide(SStringPosition& position, const char16_t* delimiter) const = 0;
    // The position carries the state of the loop, so pass the same variable to each call. Two
    // delimiters in a row give an empty token, which is not the same as no string: "a,,b" split at
    // "," yields "a", an empty token and "b". A loop must therefore end when there is no string,
    // not when a token is empty.
    virtual P<IString> nextTokenLatin1(SStringPosition& position, const char* delimiter) const = 0;
    virtual P<IString> nextToken(SStringPosition& position, const String& delimiter) const = 0;
    virtual P<IString> nextTokenChar(SStringPosition& position, int32_t delimiter) const = 0;
    virtual P<IString> nextTokenIgnoreCaseWide(SStringPosition& position, const char16_t* delimiter) const = 0;
    virtual P<IString> nextTokenIgnoreCaseLatin1(SStringPosition& position, const char* delimiter) const = 0;
    virtual P<IString> nextTokenIgnoreCase(SStringPosition& position, const String& delimiter) const = 0;
    virtual P<IString> nextTokenCharIgnoreCase(SStringPosition& position, int32_t delimiter) const = 0;
    // which tells which delimiter ended the token. For "a=1;b" with the list ";", "=", the first
    // token is "a" with which 1 and the second is "1" with which 0, enough to tell a key from a
    // value.
    virtual P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<const char16_t*>& list,
                                        int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<const char*>& list,
                                        int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyText(SStringPosition& position, const TTextList<String>& list,
                                        int32_t* which) const = 0;
    // Any single character of the set ends a token, so a run of them gives empty tokens in
    // between.
    virtual P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<char16_t>& set,
                                        int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<char>& set,
                                        int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyChar(SStringPosition& position, const TCharSet<uint32_t>& set,
                                        int32_t* which) const = 0;
    // Only the search for the delimiter ignores case; the token is a part of this string and keeps
    // its own spelling.
    virtual P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<const char16_t*>& list,
                                                  int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<const char*>& list,
                                                  int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyTextIgnoreCase(SStringPosition& position, const TTextList<String>& list,
                                                  int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<char16_t>& set,
                                                  int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<char>& set,
                                                  int32_t* which) const = 0;
    virtual P<IString> nextTokenAnyCharIgnoreCase(SStringPosition& position, const TCharSet<uint32_t>& set,
                                                  int32_t* which) const = 0;

    // Non-overlapping occurrences.
    virtual int32_t countOccurrencesWide(const char16_t* text) const = 0;
    // The search goes on after the end of each hit, so "aaaa" holds "aa" 2 times, at 0 and 2; the
    // one at 1 overlaps and is not counted.
    virtual int32_t countOccurrencesLatin1(const char* text) const = 0;
    virtual int32_t countOccurrences(const String& text) const = 0;
    virtual int32_t countChar(int32_t codePoint) const = 0;
    virtual int32_t countOccurrencesIgnoreCaseWide(const char16_t* text) const = 0;
    virtual int32_t countOccurrencesIgnoreCaseLatin1(const char* text) const = 0;
    virtual int32_t countOccurrencesIgnoreCase(const String& text) const = 0;
    virtual int32_t countCharIgnoreCase(int32_t codePoint) const = 0;
    // Gives one total for the whole list: "abca" with the list "a", "b" gives 3. Use
    // countOccurrences for each text when separate figures are needed.
    virtual int32_t countAnyText(const TTextList<const char16_t*>& list) const = 0;
    virtual int32_t countAnyText(const TTextList<const char*>& list) const = 0;
    virtual int32_t countAnyText(const TTextList<String>& list) const = 0;
    virtual int32_t countAnyChar(const TCharSet<char16_t>& set) const = 0;
    virtual int32_t countAnyChar(const TCharSet<char>& set) const = 0;
    virtual int32_t countAnyChar(const TCharSet<uint32_t>& set) const = 0;
    virtual int32_t countAnyTextIgnoreCase(const TTextList<const char16_t*>& list) const = 0;
    virtual int32_t countAnyTextIgnoreCase(const TTextList<const char*>& list) const = 0;
    virtual int32_t countAnyTextIgnoreCase(const TTextList<String>& list) const = 0;
    virtual int32_t countAnyCharIgnoreCase(const TCharSet<char16_t>& set) const = 0;
    virtual int32_t countAnyCharIgnoreCase(const TCharSet<char>& set) const = 0;
    virtual int32_t countAnyCharIgnoreCase(const TCharSet<uint32_t>& set) const = 0;

    // Slices without the matching characters at both ends, the start or the end.
    virtual P<IString> trim(int32_t codePoint) const = 0;
    // Both cases of the character go: "xXabX" trimmed of "x" gives "ab" here, while trim stops at
    // the first "X" and gives "XabX".
    virtual P<IString> trimIgnoreCase(int32_t codePoint) const = 0;
    virtual P<IString> trimStart(int32_t codePoint) const = 0;
    virtual P<IString> trimStartIgnoreCase(int32_t codePoint) const = 0;
    // The result is a slice of the same bytes, so the trimmed characters still follow it in
    // memory. It needs toTerminated before use as NUL-terminated text.
    virtual P<IString> trimEnd(int32_t codePoint) const = 0;
    virtual P<IString> trimEndIgnoreCase(int32_t codePoint) const = 0;
    // The characters of the set may come in any order and mixture, and those inside the string
    // stay: "-_a-b_-" with the set "-_" gives "a-b".
    virtual P<IString> trim(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trim(const TCharSet<char>& set) const = 0;
    virtual P<IString> trim(const TCharSet<uint32_t>& set) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharSet<char>& set) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharSet<uint32_t>& set) const = 0;
    virtual P<IString> trimStart(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trimStart(const TCharSet<char>& set) const = 0;
    virtual P<IString> trimStart(const TCharSet<uint32_t>& set) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharSet<char>& set) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharSet<uint32_t>& set) const = 0;
    virtual P<IString> trimEnd(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trimEnd(const TCharSet<char>& set) const = 0;
    virtual P<IString> trimEnd(const TCharSet<uint32_t>& set) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharSet<char16_t>& set) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharSet<char>& set) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharSet<uint32_t>& set) const = 0;

    // Every occurrence replaced; this string itself when there is none.
    virtual P<IString> replaceWide(const char16_t* from, const char16_t* to) const = 0;
    // Both arguments are of the same kind; to mix kinds, put them into String objects and call
    // replace.
    virtual P<IString> replaceLatin1(const char* from, const char* to) const = 0;
    virtual P<IString> replace(const String& from, const String& to) const = 0;
    // The two code points can need a different number of bytes: in UTF-8 "e" takes one and "é"
    // takes two. Replacing a character can therefore change byteLength while length stays the
    // same.
    virtual P<IString> replaceChar(int32_t from, int32_t to) const = 0;
    virtual P<IString> replaceIgnoreCaseWide(const char16_t* from, const char16_t* to) const = 0;
    virtual P<IString> replaceIgnoreCaseLatin1(const char* from, const char* to) const = 0;
    virtual P<IString> replaceIgnoreCase(const String& from, const String& to) const = 0;
    virtual P<IString> replaceCharIgnoreCase(int32_t from, int32_t to) const = 0;
    // All entries get the same replacement. Separate calls are needed for different ones, and each
    // then also sees what the earlier ones put in: in "ab", replacing "a" by "b" and then "b" by
    // "a" gives "bb" and then "aa", not a swap.
    virtual P<IString> replaceAnyText(const TTextList<const char16_t*>& list, const char16_t* to) const = 0;
    virtual P<IString> replaceAnyText(const TTextList<const char*>& list, const char* to) const = 0;
    virtual P<IString> replaceAnyText(const TTextList<String>& list, const String& to) const = 0;
    // An empty replacement removes the characters of the set altogether.
    virtual P<IString> replaceChars(const TCharSet<char16_t>& set, const String& to) const = 0;
    virtual P<IString> replaceChars(const TCharSet<char>& set, const String& to) const = 0;
    virtual P<IString> replaceChars(const TCharSet<uint32_t>& set, const String& to) const = 0;
    // Here to is a code point and not a number to print: 65 puts in "A".
    virtual P<IString> replaceChars(const TCharSet<char16_t>& set, int32_t to) const = 0;
    virtual P<IString> replaceChars(const TCharSet<char>& set, int32_t to) const = 0;
    virtual P<IString> replaceChars(const TCharSet<uint32_t>& set, int32_t to) const = 0;
    virtual P<IString> replaceAnyTextIgnoreCase(const TTextList<const char16_t*>& list,
                                                const char16_t* to) const = 0;
    virtual P<IString> replaceAnyTextIgnoreCase(const TTextList<const char*>& list, const char* to) const = 0;
    virtual P<IString> replaceAnyTextIgnoreCase(const TTextList<String>& list, const String& to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<char16_t>& set, const String& to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<char>& set, const String& to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<uint32_t>& set, const String& to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<char16_t>& set, int32_t to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<char>& set, int32_t to) const = 0;
    virtual P<IString> replaceCharsIgnoreCase(const TCharSet<uint32_t>& set, int32_t to) const = 0;

    // Every code point mapped; this string itself when nothing changes.
    virtual P<IString> toLowerCase() const = 0;
    virtual P<IString> toUpperCase() const = 0;

    // True only for the shared null strings.
    virtual bool isNull() const = 0;
    // Equal strings can have different tags, since equality looks at the code points only. Do not
    // take the tag as part of a string's value.
    virtual uint32_t getEncodingTag() const = 0;
    virtual bool hasEncoding(uint32_t tag) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    // Counts characters, not bytes: "aéb" in UTF-8 has length 3 and byteLength 4. Use this for
    // indexes and byteLength for buffers.
    virtual int32_t length() const = 0;
    // Not the same question as isNull: a slice from 2 to 2 is empty without being one of the
    // shared null strings.
    virtual bool isEmpty() const = 0;
    // Matters for slices, whose last byte may be followed by more text of the string they were cut
    // from.
    virtual bool isTerminated() const = 0;
    // This string when it is terminated, else a terminated copy.
    virtual P<IString> toTerminated() const = 0;
    // The bytes are in the string's own encoding and belong to the string, so the pointer must not
    // outlive it. Keep the result of toTerminated in a variable while using its data: when it is a
    // new copy held only by a temporary, it is released at the end of the statement and the
    // pointer dangles.
    virtual const uint8_t* getData() const = 0;
    // The bound for reading getData. Using length instead would stop too early wherever a
    // character takes more than one byte.
    virtual int32_t byteLength() const = 0;
};

}
