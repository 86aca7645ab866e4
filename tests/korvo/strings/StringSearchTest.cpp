/*
 * Checks searching and counting in strings, forward and backward, exact and ignoring case, for
 * texts, single characters, character sets and lists of texts, and the refusal of arguments that
 * cannot be used. The forms of an operation are bundled as member pointers in a constant, so a
 * table row picks an operation and one loop calls its forms. The table tests walk each haystack
 * through the encodings of encodingsOf; the searches turn the expected index into a position
 * there, so index and byte offset are compared together. In the search tables -1 means END.
 */
#include "StringTestSupport.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "korvo/StringClasses.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvo {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// SStringPosition. It makes a failed comparison show the index and the byte offset instead of raw
// bytes.
static void PrintTo(const SStringPosition& position, std::ostream* out)
{
    *out << "(" << position.m_nIndex << ", " << position.m_nByteOffset << ")";
}

}

using namespace korvo;
using stringtest::encodingsOf;
using stringtest::fitsLatin1;
using stringtest::wideOf;

namespace {

class StringSearch : public testing::Test {
protected:
};

// As a place and as an answer: END.
constexpr int32_t end = -1;

// Keeps the low byte of each UTF-16 unit, so a unit above 0xFF comes out changed: U+212A gives "*"
// (0x2A), and a surrogate pair gives two bytes. That is enough for a trace line; as a search
// argument the result is used only where fitsLatin1 holds.
std::string latin1Of(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text)
        bytes += static_cast<char>(unit);
    return bytes;
}

std::string nameOf(const String& string)
{
    return string->getEncoding()->getName();
}

// The operations of one text search, each at a position and at an index.
struct STextSearch {
    const char* name;
    // Each pair of fields is the same search started from a position and from an index, and both
    // have to give the same answer.
    SStringPosition (IString::*wideAt)(const char16_t*, SStringPosition) const;
    SStringPosition (IString::*wideAtIndex)(const char16_t*, int32_t) const;
    SStringPosition (IString::*latin1At)(const char*, SStringPosition) const;
    SStringPosition (IString::*latin1AtIndex)(const char*, int32_t) const;
    SStringPosition (IString::*stringAt)(const String&, SStringPosition) const;
    SStringPosition (IString::*stringAtIndex)(const String&, int32_t) const;
};

// A name appears twice in a row because it is overloaded, and the type of the field picks the
// overload. The initializers must therefore keep the order of the fields.
const STextSearch find{
    "find",         &IString::findWide, &IString::findWide, &IString::findLatin1, &IString::findLatin1,
    &IString::find, &IString::find};
const STextSearch findIgnoreCase{"findIgnoreCase",
                                 &IString::findIgnoreCaseWide,
                                 &IString::findIgnoreCaseWide,
                                 &IString::findIgnoreCaseLatin1,
                                 &IString::findIgnoreCaseLatin1,
                                 &IString::findIgnoreCase,
                                 &IString::findIgnoreCase};
// For backward searches the start is the last place where an occurrence may begin, not where it
// must end: "bc" in "abcabc" from 4 is found at 4, though it reaches to 6.
const STextSearch findLast{"findLast",
                           &IString::findLastWide,
                           &IString::findLastWide,
                           &IString::findLastLatin1,
                           &IString::findLastLatin1,
                           &IString::findLast,
                           &IString::findLast};
const STextSearch findLastIgnoreCase{"findLastIgnoreCase",
                                     &IString::findLastIgnoreCaseWide,
                                     &IString::findLastIgnoreCaseWide,
                                     &IString::findLastIgnoreCaseLatin1,
                                     &IString::findLastIgnoreCaseLatin1,
                                     &IString::findLastIgnoreCase,
                                     &IString::findLastIgnoreCase};

TEST_F(StringSearch, textSearchesAnswerTheOccurrenceInEveryEncodingAndArgumentForm)
{
    struct Case {
        const STextSearch& search;
        std::u16string haystack;
        std::u16string needle;
        // Counted in code points, from 0 up to the length, or END. The length itself is valid:
        // going forward from there, only the empty text is found.
        int32_t from;
        int32_t expected;
    };
    // An empty text is found at the start itself. A partial match must not swallow a later one: in
    // "abababc" the text "ababc" fails at 0 after four letters, and the real match begins inside
    // them at 2. A surrogate pair counts as one index, so U+1F600 with "z" is found at 3 although
    // two pairs are involved. The Kelvin sign U+212A equals "k" only when case is ignored, and
    // then the match and the needle can differ in byte length.
    const Case cases[] = {
        {find, u"abcabc", u"bc", 0, 1},
        {find, u"abcabc", u"bc", 2, 4},
        {find, u"abcabc", u"bcd", 0, end},
        {find, u"abcabc", u"abcabc", 0, 0},
        {find, u"abcabc", u"abcabcx", 0, end},
        {find, u"abcabc", u"c", 6, end},
        {find, u"abcabc", u"bc", end, end},
        {find, u"abcabc", u"", 3, 3},
        {find, u"abcabc", u"", 6, 6},
        {find, u"", u"", 0, 0},
        {find, u"", u"a", 0, end},
        {find, u"aaab", u"aab", 0, 1},
        {find, u"abababc", u"ababc", 0, 2},
        {find, u"aaa", u"aaaa", 0, end},
        {find, u"x\u00e4y\u00c4", u"\u00c4", 0, 3},
        {find, u"x\U0001F600y\U0001F600z", u"\U0001F600z", 0, 3},
        {find, u"x\U0001F600y\U0001F600z", u"\U0001F600", 2, 3},
        {find, u"\U0001F600\U0001F601", u"\U0001F601", 0, 1},
        {find, u"\u212a", u"k", 0, end},
        {findIgnoreCase, u"xa\u00c4Bc", u"\u00e4b", 0, 2},
        {findIgnoreCase, u"ABCabc", u"bC", 2, 4},
        {findIgnoreCase, u"the \u212aelvin scale", u"kelvin", 0, 4},
        {findIgnoreCase, u"kelvin", u"\u212a", 0, 0},
        {findIgnoreCase, u"x\U0001F600Y", u"\U0001F600y", 0, 1},
        {findIgnoreCase, u"abc", u"", 1, 1},
        {findIgnoreCase, u"abc", u"abd", 0, end},
        {findLast, u"abcabc", u"bc", end, 4},
        {findLast, u"abcabc", u"bc", 3, 1},
        {findLast, u"abcabc", u"bc", 4, 4},
        {findLast, u"abcabc", u"bc", 0, end},
        {findLast, u"abcabc", u"bcd", end, end},
        {findLast, u"abcabc", u"", end, 6},
        {findLast, u"abcabc", u"", 6, 6},
        {findLast, u"abcabc", u"", 2, 2},
        {findLast, u"aaaa", u"aa", end, 2},
        {findLast, u"aaaa", u"aa", 1, 1},
        {findLast, u"abc", u"abcd", end, end},
        {findLast, u"", u"", end, 0},
        {findLast, u"\U0001F600a\U0001F600a", u"\U0001F600", end, 2},
        {findLast, u"\U0001F600a\U0001F600a", u"\U0001F600a", 1, 0},
        {findLastIgnoreCase, u"AbcABC", u"bc", end, 4},
        {findLastIgnoreCase, u"\u00c4x\u00e4x", u"\u00c4X", end, 2},
        {findLastIgnoreCase, u"k \u212a", u"K", end, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search.name) + " of '" + latin1Of(c.needle) + "' in '" + latin1Of(c.haystack)
                     + "' from " + std::to_string(c.from));
        // latin1Of would alter a needle outside Latin-1 and so search for something else; without
        // a value the Latin-1 calls are skipped.
        const std::optional<std::string> latin1 =
            fitsLatin1(c.needle) ? std::optional<std::string>(latin1Of(c.needle)) : std::nullopt;
        // The needle's encodings are crossed with the haystack's, so a search has to work when the
        // two differ.
        const std::vector<String> needles = encodingsOf(c.needle);
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            // Positions have to be made anew for each haystack, as the byte offset depends on the
            // encoding. Index 2 in "x", U+1F600, "y" is byte 5 in UTF-8, 6 in UTF-16 and 8 in
            // UTF-32.
            const SStringPosition from = s.positionOf(c.from);
            const SStringPosition expected = s.positionOf(c.expected);
            EXPECT_EQ((s.*c.search.wideAt)(c.needle.c_str(), from), expected);
            EXPECT_EQ((s.*c.search.wideAtIndex)(c.needle.c_str(), c.from), expected);
            if (latin1) {
                EXPECT_EQ((s.*c.search.latin1At)(latin1->c_str(), from), expected);
                EXPECT_EQ((s.*c.search.latin1AtIndex)(latin1->c_str(), c.from), expected);
            }
            for (const String& needle : needles) {
                EXPECT_EQ((s.*c.search.stringAt)(needle, from), expected) << "needle in " << nameOf(needle);
                EXPECT_EQ((s.*c.search.stringAtIndex)(needle, c.from), expected) << "needle in " << nameOf(needle);
            }
        }
    }
}

// The operations of one character search, at a position and at an index.
struct SCharSearch {
    const char* name;
    SStringPosition (IString::*at)(int32_t, SStringPosition) const;
    SStringPosition (IString::*atIndex)(int32_t, int32_t) const;
};

// The position form of this search has its own name; the other character searches overload one
// name, and the field types pick the form.
const SCharSearch findChar{"findChar", &IString::findCharFromPosition, &IString::findChar};
const SCharSearch findCharIgnoreCase{"findCharIgnoreCase", &IString::findCharIgnoreCase,
                                     &IString::findCharIgnoreCase};
const SCharSearch findLastChar{"findLastChar", &IString::findLastChar, &IString::findLastChar};
const SCharSearch findLastCharIgnoreCase{"findLastCharIgnoreCase", &IString::findLastCharIgnoreCase,
                                         &IString::findLastCharIgnoreCase};

// Code-page strings cannot decode backward: their last-character searches
// walk forward and must answer the same.
TEST_F(StringSearch, characterSearchesForwardAndBackward)
{
    struct Case {
        const SCharSearch& search;
        std::u16string haystack;
        int32_t codePoint;
        int32_t from;
        int32_t expected;
    };
    // A backward search may start at the length, where no character stands, and finds the last one
    // before it: "a" in "abca" from 4 is at 3. From 2 it gives 0, as the later "a" lies past the
    // start. Ignoring case works from either side: "k" finds the Kelvin sign and the Kelvin sign
    // finds "k".
    const Case cases[] = {
        {findChar, u"abca", 'a', 0, 0},
        {findChar, u"abca", 'a', 1, 3},
        {findChar, u"abca", 'a', 4, end},
        {findChar, u"abca", 'a', end, end},
        {findChar, u"abca", 'z', 0, end},
        {findChar, u"", 'a', 0, end},
        {findChar, u"a\U0001F600b\U0001F600", 0x1F600, 2, 3},
        {findChar, u"a\u00c4", 0xE4, 0, end},
        {findCharIgnoreCase, u"xyza", 'A', 0, 3},
        {findCharIgnoreCase, u"x\u00c4", 0xE4, 0, 1},
        {findCharIgnoreCase, u"x\u212a", 'k', 0, 1},
        {findCharIgnoreCase, u"xk", 0x212A, 0, 1},
        {findLastChar, u"abca", 'a', 2, 0},
        {findLastChar, u"abca", 'a', end, 3},
        {findLastChar, u"abca", 'a', 3, 3},
        {findLastChar, u"abca", 'a', 4, 3},
        {findLastChar, u"abca", 'b', 0, end},
        {findLastChar, u"abca", 'z', end, end},
        {findLastChar, u"", 'a', end, end},
        {findLastChar, u"\U0001F600a\U0001F600a", 0x1F600, end, 2},
        {findLastChar, u"\U0001F600a\U0001F600a", 0x1F600, 1, 0},
        {findLastCharIgnoreCase, u"Abca", 'a', 2, 0},
        {findLastCharIgnoreCase, u"\u00e4b\u00c4b", 0xC4, end, 2},
        {findLastCharIgnoreCase, u"\u00e4b\u00c4b", 0xE4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search.name) + " of " + std::to_string(c.codePoint) + " in '"
                     + latin1Of(c.haystack) + "' from " + std::to_string(c.from));
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            const SStringPosition expected = s.positionOf(c.expected);
            EXPECT_EQ((s.*c.search.at)(c.codePoint, s.positionOf(c.from)), expected);
            EXPECT_EQ((s.*c.search.atIndex)(c.codePoint, c.from), expected);
        }
    }
}

// The three kinds of set made from one list of code points. A UTF-16 set
// stores a surrogate pair in two units, so its members after a pair have
// higher indexes than in the other kinds.
struct SSets {
    // C++ initializes members in the order of their declaration, not of this initializer list, so
    // members must stay declared before units: wideOf reads the text that has just been moved in.
    explicit SSets(std::u32string codePoints) : members(std::move(codePoints)), units(wideOf(members))
    {
        for (const char32_t c : members) {
            // The byte is stored even when it does not fit, and is then a different character; the
            // flag tells the tests to leave the Latin-1 set out.
            if (c > 0xFF)
                fitsLatin1 = false;
            latin1 += static_cast<char>(c);
        }
    }

    // The index in the UTF-16 set of the member at `index`.
    int32_t unitIndexOf(int32_t index) const
    {
        // Counts the units taken up by the members before it. In a set of U+1F600 and "b", the "b"
        // is member 1 but unit 2, because the pair before it takes two units. A negative index
        // means no member and passes through as it is.
        return index < 0 ? index : static_cast<int32_t>(wideOf(members.substr(0, index)).size());
    }

    std::u32string members;
    std::u16string units;
    std::string latin1;
    bool fitsLatin1 = true;
};

struct SSetSearch {
    const char* name;
    // The last argument receives the index of the member that matched, or -1 when nothing was
    // found.
    SStringPosition (IString::*wideAt)(const TCharSet<char16_t>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*wideAtIndex)(const TCharSet<char16_t>&, int32_t, int32_t*) const;
    SStringPosition (IString::*latin1At)(const TCharSet<char>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*latin1AtIndex)(const TCharSet<char>&, int32_t, int32_t*) const;
    SStringPosition (IString::*codePointsAt)(const TCharSet<uint32_t>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*codePointsAtIndex)(const TCharSet<uint32_t>&, int32_t, int32_t*) const;
};

const SSetSearch findAnyChar{"findAnyChar",         &IString::findAnyChar, &IString::findAnyChar,
                             &IString::findAnyChar, &IString::findAnyChar, &IString::findAnyChar,
                             &IString::findAnyChar};
const SSetSearch findAnyCharIgnoreCase{"findAnyCharIgnoreCase",         &IString::findAnyCharIgnoreCase,
                                       &IString::findAnyCharIgnoreCase, &IString::findAnyCharIgnoreCase,
                                       &IString::findAnyCharIgnoreCase, &IString::findAnyCharIgnoreCase,
                                       &IString::findAnyCharIgnoreCase};
const SSetSearch findLastAnyChar{"findLastAnyChar",         &IString::findLastAnyChar, &IString::findLastAnyChar,
                                 &IString::findLastAnyChar, &IString::findLastAnyChar, &IString::findLastAnyChar,
                                 &IString::findLastAnyChar};
const SSetSearch findLastAnyCharIgnoreCase{"findLastAnyCharIgnoreCase",         &IString::findLastAnyCharIgnoreCase,
                                           &IString::findLastAnyCharIgnoreCase, &IString::findLastAnyCharIgnoreCase,
                                           &IString::findLastAnyCharIgnoreCase, &IString::findLastAnyCharIgnoreCase,
                                           &IString::findLastAnyCharIgnoreCase};

TEST_F(StringSearch, setSearchesAnswerTheCharacterAndTheMember)
{
    struct Case {
        const SSetSearch& search;
        std::u16string haystack;
        std::u32string set;
        int32_t from;
        int32_t expected;
        int32_t which; // index among the code points of `set`
    };
    // The place in the string decides, not the order of the set: in "abc" the set "xcb" gives 1
    // for "b", which is member 2, although "c" comes earlier in the set. A member listed twice
    // answers its first index, and an empty set finds nothing. Backward, "bc" in "abcb" gives 3
    // from END but 2 from 2, where "c" is the last character allowed.
    const Case cases[] = {
        {findAnyChar, u"abc", U"xcb", 0, 1, 2},
        {findAnyChar, u"abc", U"xcb", 2, 2, 1},
        {findAnyChar, u"abc", U"xyz", 0, end, end},
        {findAnyChar, u"abc", U"abc", end, end, end},
        {findAnyChar, u"abc", U"", 0, end, end},
        {findAnyChar, u"abb", U"bb", 0, 1, 0},
        {findAnyChar, u"x\U0001F600b", U"\U0001F600b", 0, 1, 0},
        {findAnyChar, u"xyb", U"\U0001F600b", 0, 2, 1},
        {findAnyChar, u"\u00e4\u00c4", U"\u00c4", 0, 1, 0},
        {findAnyCharIgnoreCase, u"x\u00c4", U"y\u00e4", 0, 1, 1},
        {findAnyCharIgnoreCase, u"xK", U"\u212a", 0, 1, 0},
        {findAnyCharIgnoreCase, u"xY\U0001F600", U"\U0001F600y", 0, 1, 1},
        {findLastAnyChar, u"abcb", U"bc", end, 3, 0},
        {findLastAnyChar, u"abcb", U"bc", 2, 2, 1},
        {findLastAnyChar, u"abcb", U"bc", 0, end, end},
        {findLastAnyChar, u"abcb", U"xyz", end, end, end},
        {findLastAnyChar, u"b\U0001F600bb", U"\U0001F600", end, 1, 0},
        {findLastAnyChar, u"b\U0001F600bb", U"\U0001F600b", end, 3, 1},
        {findLastAnyCharIgnoreCase, u"\u00e4bB", U"b\u00c4", 0, 0, 1},
        {findLastAnyCharIgnoreCase, u"\u00e4bB", U"b\u00c4", end, 2, 0},
    };
    for (const Case& c : cases) {
        // c refers into the array, so the pointer difference is the row's index. It is in the
        // trace because several rows share search, haystack and start.
        SCOPED_TRACE(std::string(c.search.name) + " in '" + latin1Of(c.haystack) + "' from " + std::to_string(c.from)
                     + ", case " + std::to_string(&c - cases));
        const SSets sets(c.set);
        const std::vector<uint32_t> codePoints = [&] {
            std::vector<uint32_t> members(c.set.begin(), c.set.end());
            // The set is passed as a bare pointer, so a zero has to mark its end. An empty set is
            // then just the zero.
            members.push_back(0);
            return members;
        }();
        // The sets are made from pointers into sets and codePoints, which are declared first and
        // so outlive them.
        const TCharSet<char16_t> wideSet(sets.units.c_str());
        const TCharSet<char> latin1Set(sets.latin1.c_str());
        const TCharSet<uint32_t> codePointSet(codePoints.data());
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            const SStringPosition from = s.positionOf(c.from);
            const SStringPosition expected = s.positionOf(c.expected);
            // No row expects 99, so a call that leaves the output unwritten shows up, also after a
            // miss, where -1 has to be written. It is put back before each call whose output is
            // checked.
            int32_t which = 99;
            EXPECT_EQ((s.*c.search.wideAt)(wideSet, from, &which), expected);
            EXPECT_EQ(which, sets.unitIndexOf(c.which));
            which = 99;
            EXPECT_EQ((s.*c.search.wideAtIndex)(wideSet, c.from, &which), expected);
            EXPECT_EQ(which, sets.unitIndexOf(c.which));
            which = 99;
            EXPECT_EQ((s.*c.search.codePointsAt)(codePointSet, from, &which), expected);
            EXPECT_EQ(which, c.which);
            which = 99;
            EXPECT_EQ((s.*c.search.codePointsAtIndex)(codePointSet, c.from, nullptr), expected);
            if (sets.fitsLatin1) {
                which = 99;
                EXPECT_EQ((s.*c.search.latin1At)(latin1Set, from, &which), expected);
                EXPECT_EQ(which, c.which);
                which = 99;
                EXPECT_EQ((s.*c.search.latin1AtIndex)(latin1Set, c.from, &which), expected);
                EXPECT_EQ(which, c.which);
            }
        }
    }
}

// A list of texts in the three argument kinds; the String list mixes
// encodings.
struct SLists {
    // The pointer lists are built in a second pass, once the strings no longer move: growing the
    // vector latin1 can relocate its strings, and a short string may keep its characters inside
    // itself, so earlier c_str() pointers would dangle. The wide pointers go into this object's
    // own copy in texts, not into the argument.
    explicit SLists(const std::vector<std::u16string>& list) : texts(list)
    {
        for (size_t i = 0; i < texts.size(); ++i) {
            // The leading :: is needed because the member of the same name hides the function
            // inside this class.
            fitsLatin1 = fitsLatin1 && ::fitsLatin1(texts[i]);
            latin1.push_back(latin1Of(texts[i]));
            const String wide = String::fromWide(texts[i].c_str());
            // Texts at even indexes become UTF-8 and those at odd ones UTF-32, so a list of two
            // texts or more holds both.
            strings.push_back(i % 2 == 0 ? wide.toUTF8() : String(adopt<IString>(new CUTF32String(*wide))));
        }
        for (const std::u16string& text : texts)
            wideTexts.push_back(text.c_str());
        for (const std::string& text : latin1)
            latin1Texts.push_back(text.c_str());
        // The lists carry no length: a null pointer ends the pointer lists and a null String ends
        // the String list. An empty list therefore consists of its end mark alone.
        wideTexts.push_back(nullptr);
        latin1Texts.push_back(nullptr);
        strings.push_back(String());
    }

    std::vector<std::u16string> texts;
    std::vector<std::string> latin1;
    // These pointers, like those in latin1Texts, refer to strings of the same object, so a copy of
    // an SLists would still refer to the original's strings.
    std::vector<const char16_t*> wideTexts;
    std::vector<const char*> latin1Texts;
    std::vector<String> strings;
    bool fitsLatin1 = true;
};

struct SListSearch {
    const char* name;
    SStringPosition (IString::*wideAt)(const TTextList<const char16_t*>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*wideAtIndex)(const TTextList<const char16_t*>&, int32_t, int32_t*) const;
    SStringPosition (IString::*latin1At)(const TTextList<const char*>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*latin1AtIndex)(const TTextList<const char*>&, int32_t, int32_t*) const;
    SStringPosition (IString::*stringAt)(const TTextList<String>&, SStringPosition, int32_t*) const;
    SStringPosition (IString::*stringAtIndex)(const TTextList<String>&, int32_t, int32_t*) const;
};

const SListSearch findAnyText{"findAnyText",         &IString::findAnyText, &IString::findAnyText,
                              &IString::findAnyText, &IString::findAnyText, &IString::findAnyText,
                              &IString::findAnyText};
const SListSearch findAnyTextIgnoreCase{"findAnyTextIgnoreCase",         &IString::findAnyTextIgnoreCase,
                                        &IString::findAnyTextIgnoreCase, &IString::findAnyTextIgnoreCase,
                                        &IString::findAnyTextIgnoreCase, &IString::findAnyTextIgnoreCase,
                                        &IString::findAnyTextIgnoreCase};
const SListSearch findLastAnyText{"findLastAnyText",         &IString::findLastAnyText, &IString::findLastAnyText,
                                  &IString::findLastAnyText, &IString::findLastAnyText, &IString::findLastAnyText,
                                  &IString::findLastAnyText};
const SListSearch findLastAnyTextIgnoreCase{"findLastAnyTextIgnoreCase",         &IString::findLastAnyTextIgnoreCase,
                                            &IString::findLastAnyTextIgnoreCase, &IString::findLastAnyTextIgnoreCase,
                                            &IString::findLastAnyTextIgnoreCase, &IString::findLastAnyTextIgnoreCase,
                                            &IString::findLastAnyTextIgnoreCase};

TEST_F(StringSearch, listSearchesKeepTheEarliestOrLatestTextAndTheFirstOnATie)
{
    struct Case {
        const SListSearch& search;
        std::u16string haystack;
        std::vector<std::u16string> list;
        int32_t from;
        int32_t expected;
        int32_t which;
    };
    // The start of a hit decides, and the order of the list counts only when two start together.
    // Forward, "bc" and "ab" in "abc" give 0 for "ab", member 1. Backward, "abc", "bc" and "c" all
    // end "abcabc", and "c" wins because it starts last, at 5. "bc" and "b" both start at 4 there,
    // so whichever is listed first is answered. An empty text hits at the start itself, at 2 when
    // "x" is not there.
    const Case cases[] = {
        {findAnyText, u"abc", {u"bc", u"ab"}, 0, 0, 1},
        {findAnyText, u"abc", {u"ab", u"abc"}, 0, 0, 0},
        {findAnyText, u"abc", {u"abc", u"ab"}, 0, 0, 0},
        {findAnyText, u"abc", {u"x", u"y"}, 0, end, end},
        {findAnyText, u"abc", {}, 0, end, end},
        {findAnyText, u"abc", {u"bc"}, end, end, end},
        {findAnyText, u"abcabc", {u"ca", u"bc"}, 2, 2, 0},
        {findAnyText, u"abcabc", {u"x", u""}, 2, 2, 1},
        {findAnyText, u"a\U0001F600b", {u"b", u"\U0001F600"}, 0, 1, 1},
        {findAnyTextIgnoreCase, u"x\u00c4B", {u"b", u"\u00e4"}, 0, 1, 1},
        {findAnyTextIgnoreCase, u"xKELVIN", {u"\u212aelvin"}, 0, 1, 0},
        {findLastAnyText, u"abcabc", {u"ab", u"bc"}, end, 4, 1},
        {findLastAnyText, u"abcabc", {u"abc", u"bc", u"c"}, end, 5, 2},
        {findLastAnyText, u"abcabc", {u"bc", u"b"}, end, 4, 0},
        {findLastAnyText, u"abcabc", {u"b", u"bc"}, end, 4, 0},
        {findLastAnyText, u"abcabc", {u"ab", u"bc"}, 2, 1, 1},
        {findLastAnyText, u"abcabc", {u"x"}, end, end, end},
        {findLastAnyText, u"\U0001F600a\U0001F600", {u"a", u"\U0001F600"}, end, 2, 1},
        {findLastAnyTextIgnoreCase, u"\u00e4x\u00c4x", {u"\u00c4X", u"Q"}, end, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search.name) + " in '" + latin1Of(c.haystack) + "', case "
                     + std::to_string(&c - cases));
        SLists lists(c.list);
        const TTextList<const char16_t*> wideList(lists.wideTexts.data());
        const TTextList<const char*> latin1List(lists.latin1Texts.data());
        const TTextList<String> stringList(lists.strings.data());
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            const SStringPosition from = s.positionOf(c.from);
            const SStringPosition expected = s.positionOf(c.expected);
            int32_t which = 99;
            EXPECT_EQ((s.*c.search.wideAt)(wideList, from, &which), expected);
            EXPECT_EQ(which, c.which);
            which = 99;
            EXPECT_EQ((s.*c.search.wideAtIndex)(wideList, c.from, &which), expected);
            EXPECT_EQ(which, c.which);
            which = 99;
            EXPECT_EQ((s.*c.search.stringAt)(stringList, from, &which), expected);
            EXPECT_EQ(which, c.which);
            EXPECT_EQ((s.*c.search.stringAtIndex)(stringList, c.from, nullptr), expected);
            if (lists.fitsLatin1) {
                which = 99;
                EXPECT_EQ((s.*c.search.latin1At)(latin1List, from, &which), expected);
                EXPECT_EQ(which, c.which);
                which = 99;
                EXPECT_EQ((s.*c.search.latin1AtIndex)(latin1List, c.from, &which), expected);
                EXPECT_EQ(which, c.which);
            }
        }
    }
}

// For every start, findLast answers the greatest start at or before it among
// those find reports.
TEST_F(StringSearch, findLastAgreesWithEveryForwardOccurrence)
{
    // Ten code points, with the surrogate pairs at 2 and 7. "ab" starts at 0, 3, 5 and 8, so some
    // occurrences touch and others lie apart, while "abab" starts at 3 only.
    const std::u16string haystack = u"ab\U0001F600abab\U0001F600ab";
    for (const std::u16string needle : {u"ab", u"ba", u"b\U0001F600a", u"\U0001F600", u"abab"}) {
        for (const String& string : encodingsOf(haystack)) {
            const IString& s = *string;
            std::vector<int32_t> starts;
            for (int32_t from = 0; from <= s.length(); ++from) {
                const SStringPosition found = s.findWide(needle.c_str(), from);
                // Searches from neighbouring places answer the same start until they pass it: "ab"
                // from 1, 2 and 3 is at 3. Keeping only a new start leaves starts in ascending
                // order without repeats, and the scan below needs that order.
                if (!found.isEnd() && (starts.empty() || starts.back() != found.m_nIndex))
                    starts.push_back(found.m_nIndex);
            }
            for (int32_t from = 0; from <= s.length(); ++from) {
                int32_t expected = end;
                // As starts ascend, the last one not past from is the greatest. For "ab" from 4
                // that is 3; "ba" starts at 4 only, so from 3 the answer stays END.
                for (const int32_t start : starts) {
                    if (start <= from)
                        expected = start;
                }
                EXPECT_EQ(s.findLastWide(needle.c_str(), from), s.positionOf(expected))
                    << latin1Of(needle) << " from " << from << " in " << nameOf(string);
            }
        }
    }
}

TEST_F(StringSearch, countsOfCharactersAndNonOverlappingTexts)
{
    struct Case {
        std::u16string haystack;
        std::u16string needle;
        bool ignoreCase;
        int32_t expected;
    };
    // Counting resumes after the end of a hit: "aa" in "aaaa" is found at 0 and 2 and counts 2,
    // not 3, and three U+1F600 in a row hold two of them once. With case ignored, "k", the Kelvin
    // sign and "K" all match "k", which gives 3.
    const Case cases[] = {
        {u"abcabc", u"bc", false, 2},
        {u"aaaa", u"aa", false, 2},
        {u"aaa", u"aa", false, 1},
        {u"abcabc", u"bcd", false, 0},
        {u"", u"a", false, 0},
        {u"abcabc", u"abcabc", false, 1},
        {u"\U0001F600\U0001F600\U0001F600", u"\U0001F600\U0001F600", false, 1},
        {u"a\u00c4\u00e4", u"\u00e4", false, 1},
        {u"a\u00c4\u00e4", u"\u00e4", true, 2},
        {u"ABab", u"ab", true, 2},
        {u"k\u212aK", u"k", true, 3},
        {u"k\u212aK", u"k", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + latin1Of(c.needle) + "' in '" + latin1Of(c.haystack) + "'");
        const std::vector<String> needles = encodingsOf(c.needle);
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            // Both arms of the conditional need one type, so this works only for names that are
            // not overloaded.
            const auto countWide =
                c.ignoreCase ? &IString::countOccurrencesIgnoreCaseWide : &IString::countOccurrencesWide;
            const auto countLatin1 =
                c.ignoreCase ? &IString::countOccurrencesIgnoreCaseLatin1 : &IString::countOccurrencesLatin1;
            const auto count = c.ignoreCase ? &IString::countOccurrencesIgnoreCase : &IString::countOccurrences;
            const auto countChar = c.ignoreCase ? &IString::countCharIgnoreCase : &IString::countChar;
            EXPECT_EQ((s.*countWide)(c.needle.c_str()), c.expected);
            if (fitsLatin1(c.needle)) {
                EXPECT_EQ((s.*countLatin1)(latin1Of(c.needle).c_str()), c.expected);
            }
            for (const String& needle : needles) {
                EXPECT_EQ((s.*count)(needle), c.expected) << "needle in " << nameOf(needle);
            }
            // A needle of one code point can also be counted as a character, and both counts must
            // agree. The length is in code points, so the check on the first encoding speaks for
            // the others.
            if (needles.front().length() == 1) {
                EXPECT_EQ((s.*countChar)(needles.front()->codePointAt(0)), c.expected);
            }
        }
    }
}

// Counts take no start and run through the whole string, so there is one form for each kind of set
// and list.
struct SSetAndListCounts {
    int32_t (IString::*wideSet)(const TCharSet<char16_t>&) const;
    int32_t (IString::*latin1Set)(const TCharSet<char>&) const;
    int32_t (IString::*codePointSet)(const TCharSet<uint32_t>&) const;
    int32_t (IString::*wideList)(const TTextList<const char16_t*>&) const;
    int32_t (IString::*latin1List)(const TTextList<const char*>&) const;
    int32_t (IString::*stringList)(const TTextList<String>&) const;
};

const SSetAndListCounts countAny{&IString::countAnyChar, &IString::countAnyChar, &IString::countAnyChar,
                                 &IString::countAnyText, &IString::countAnyText, &IString::countAnyText};
const SSetAndListCounts countAnyIgnoreCase{&IString::countAnyCharIgnoreCase, &IString::countAnyCharIgnoreCase,
                                           &IString::countAnyCharIgnoreCase, &IString::countAnyTextIgnoreCase,
                                           &IString::countAnyTextIgnoreCase, &IString::countAnyTextIgnoreCase};

TEST_F(StringSearch, countsOfSetsAndLists)
{
    struct Case {
        const SSetAndListCounts& counts;
        std::u16string haystack;
        std::u32string set;
        std::vector<std::u16string> list;
        int32_t expectedSet;
        int32_t expectedList;
    };
    // For lists the earliest hit wins, the earlier text on a tie, and counting goes on after it.
    // "aaaa" with "aa" before "a" gives 2, as "aa" wins the tie at 0 and at 2. "aba" with "ab" and
    // "ba" gives 1, since the hit "ab" uses up the "b". In "abcab" the text "ab" keeps "b" from
    // counting both times, as it starts one place earlier.
    const Case cases[] = {
        // Each character counts once, however many members it matches.
        {countAny, u"abcab", U"ba", {u"ab", u"c"}, 4, 3},
        {countAny, u"abcab", U"bb", {u"b", u"ab"}, 2, 2},
        {countAny, u"aaaa", U"a", {u"aa", u"a"}, 4, 2},
        {countAny, u"aba", U"x", {u"ab", u"ba"}, 0, 1},
        {countAny, u"", U"a", {u"a"}, 0, 0},
        {countAny, u"xyz", U"", {}, 0, 0},
        {countAny, u"\U0001F600a\U0001F600", U"\U0001F600", {u"\U0001F600a"}, 2, 1},
        {countAny, u"A\u00c4a\u00e4", U"\u00e4", {u"a\u00e4"}, 1, 1},
        {countAnyIgnoreCase, u"A\u00c4a\u00e4", U"\u00e4", {u"a\u00e4"}, 2, 2},
        {countAnyIgnoreCase, u"K\u212ak", U"k", {u"kk"}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        const SSets sets(c.set);
        std::vector<uint32_t> codePoints(c.set.begin(), c.set.end());
        codePoints.push_back(0);
        SLists lists(c.list);
        for (const String& haystack : encodingsOf(c.haystack)) {
            SCOPED_TRACE(nameOf(haystack));
            const IString& s = *haystack;
            EXPECT_EQ((s.*c.counts.wideSet)(TCharSet<char16_t>(sets.units.c_str())), c.expectedSet);
            EXPECT_EQ((s.*c.counts.codePointSet)(TCharSet<uint32_t>(codePoints.data())), c.expectedSet);
            if (sets.fitsLatin1) {
                EXPECT_EQ((s.*c.counts.latin1Set)(TCharSet<char>(sets.latin1.c_str())), c.expectedSet);
            }
            EXPECT_EQ((s.*c.counts.wideList)(TTextList<const char16_t*>(lists.wideTexts.data())), c.expectedList);
            EXPECT_EQ((s.*c.counts.stringList)(TTextList<String>(lists.strings.data())), c.expectedList);
            if (lists.fitsLatin1) {
                EXPECT_EQ((s.*c.counts.latin1List)(TTextList<const char*>(lists.latin1Texts.data())),
                          c.expectedList);
            }
        }
    }
}

// Regression: an empty text or list member was found again at the same place
// forever by the counts and token walks that resume after a hit.
TEST_F(StringSearch, emptyTextsAreRefusedWhereASearchMustMoveOn)
{
    const String s("a,b");
    const String emptyString = String::emptyUTF8();
    // The empty text stands behind a usable one, so looking at the first member alone would not be
    // enough.
    const char16_t* wideList[] = {u",", u"", nullptr};
    const char* latin1List[] = {"", nullptr};
    const String stringList[] = {String(","), String::emptyUTF8(), String()};
    // Shared by the token walks below through their captures. It stays at START through the whole
    // test because each of these calls must throw without moving it.
    SStringPosition position = SStringPosition::START;
    // Each name is looked up in the error text, so it must be the method's exact name. The list
    // methods appear once per kind of list under one name. A null String counts as an empty text
    // here too.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"countOccurrencesWide", [&] { s->countOccurrencesWide(u""); }},
        {"countOccurrencesLatin1", [&] { s->countOccurrencesLatin1(""); }},
        {"countOccurrences", [&] { s->countOccurrences(emptyString); }},
        {"countOccurrencesIgnoreCaseWide", [&] { s->countOccurrencesIgnoreCaseWide(u""); }},
        {"countOccurrencesIgnoreCaseLatin1", [&] { s->countOccurrencesIgnoreCaseLatin1(""); }},
        {"countOccurrencesIgnoreCase", [&] { s->countOccurrencesIgnoreCase(String()); }},
        {"countAnyText", [&] { s->countAnyText(TTextList<const char16_t*>(wideList)); }},
        {"countAnyText", [&] { s->countAnyText(TTextList<const char*>(latin1List)); }},
        {"countAnyText", [&] { s->countAnyText(TTextList<String>(stringList)); }},
        {"countAnyTextIgnoreCase", [&] { s->countAnyTextIgnoreCase(TTextList<const char16_t*>(wideList)); }},
        {"countAnyTextIgnoreCase", [&] { s->countAnyTextIgnoreCase(TTextList<const char*>(latin1List)); }},
        {"countAnyTextIgnoreCase", [&] { s->countAnyTextIgnoreCase(TTextList<String>(stringList)); }},
        {"nextTokenWide", [&] { s->nextTokenWide(position, u""); }},
        {"nextTokenLatin1", [&] { s->nextTokenLatin1(position, ""); }},
        {"nextToken", [&] { s->nextToken(position, emptyString); }},
        {"nextTokenIgnoreCaseWide", [&] { s->nextTokenIgnoreCaseWide(position, u""); }},
        {"nextTokenIgnoreCaseLatin1", [&] { s->nextTokenIgnoreCaseLatin1(position, ""); }},
        {"nextTokenIgnoreCase", [&] { s->nextTokenIgnoreCase(position, emptyString); }},
        {"nextTokenAnyText", [&] { s->nextTokenAnyText(position, TTextList<const char16_t*>(wideList), nullptr); }},
        {"nextTokenAnyText", [&] { s->nextTokenAnyText(position, TTextList<const char*>(latin1List), nullptr); }},
        {"nextTokenAnyText", [&] { s->nextTokenAnyText(position, TTextList<String>(stringList), nullptr); }},
        {"nextTokenAnyTextIgnoreCase",
         [&] { s->nextTokenAnyTextIgnoreCase(position, TTextList<const char16_t*>(wideList), nullptr); }},
        {"nextTokenAnyTextIgnoreCase",
         [&] { s->nextTokenAnyTextIgnoreCase(position, TTextList<const char*>(latin1List), nullptr); }},
        {"nextTokenAnyTextIgnoreCase",
         [&] { s->nextTokenAnyTextIgnoreCase(position, TTextList<String>(stringList), nullptr); }},
    };
    for (const auto& [method, call] : calls) {
        SCOPED_TRACE(method);
        // A try block instead of EXPECT_THROW, because the message is checked as well. An error of
        // another type is not caught here and fails the test.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const CInvalidArgError& error) {
            EXPECT_NE(std::string(error.what()).find(method), std::string::npos) << error.what();
        }
        EXPECT_EQ(position, SStringPosition::START) << "a refused call leaves the position";
    }
    // Finding the empty text stays valid: it answers the place.
    EXPECT_EQ(s->findWide(u"", 1), s->positionOf(1));
    int32_t which = 99;
    // The "," of "a,b" lies at 1, before the start at 2, so the empty text at index 1 of the list
    // is the one found, at 2. The same list is refused by the counts and token walks, which have
    // to move on.
    EXPECT_EQ(s->findAnyText(TTextList<const char16_t*>(wideList), 2, &which), s->positionOf(2));
    EXPECT_EQ(which, 1);
}

// Regression: places outside the string were decoded outside its bytes; they
// are refused, while END finds nothing forward and means the whole string
// backward.
TEST_F(StringSearch, placesOutsideTheStringAreRefused)
{
    // Three code points in 8 bytes of UTF-16, so the last valid place is index 3 at byte 8.
    const String s = String::fromWide(u"ab\U0001F600");
    const char16_t* list[] = {u"a", nullptr};
    const uint32_t set[] = {'a', 0};
    // Each place is wrong in one part: index 4 is past the end though byte 8 is not, -2 is
    // negative but not END, byte 9 lies beyond the 8 bytes, and byte -1 before them. Index and
    // byte offset therefore both have to be checked.
    for (const SStringPosition wild :
         {SStringPosition{4, 8}, SStringPosition{-2, 0}, SStringPosition{1, 9}, SStringPosition{0, -1}}) {
        SCOPED_TRACE(testing::PrintToString(wild));
        EXPECT_THROW(s->findCharFromPosition('a', wild), CInvalidArgError);
        EXPECT_THROW(s->findWide(u"a", wild), CInvalidArgError);
        EXPECT_THROW(s->findLastLatin1("a", wild), CInvalidArgError);
        EXPECT_THROW(s->findLastCharIgnoreCase('a', wild), CInvalidArgError);
        EXPECT_THROW(s->findAnyText(TTextList<const char16_t*>(list), wild, nullptr), CInvalidArgError);
        EXPECT_THROW(s->findLastAnyChar(TCharSet<uint32_t>(set), wild, nullptr), CInvalidArgError);
        // nextTokenChar works on the position it is given, so it gets a variable of its own rather
        // than the constant of the loop.
        SStringPosition position = wild;
        EXPECT_THROW(s->nextTokenChar(position, ','), CInvalidArgError);
    }
    // The index forms keep the same bounds: the length is 3, so 4 and 5 are past the last place,
    // and below zero only -1 is accepted, as END.
    EXPECT_THROW(s->findChar('a', 4), CInvalidArgError);
    EXPECT_THROW(s->findLast(String("a"), -2), CInvalidArgError);
    EXPECT_THROW(s->findAnyChar(TCharSet<uint32_t>(set), 5, nullptr), CInvalidArgError);

    EXPECT_EQ(s->findCharFromPosition('a', SStringPosition::END), SStringPosition::END);
    // Even the empty text, which is otherwise found at the start itself, is not found from END.
    EXPECT_EQ(s->findLatin1("", SStringPosition::END), SStringPosition::END);
    // Backward, END lets the search begin at the last character, so the "a" at index 0 is reached.
    EXPECT_EQ(s->findLastChar('a', SStringPosition::END), SStringPosition::START);
    EXPECT_EQ(s->findLastWide(u"\U0001F600", SStringPosition::END), s->positionOf(2));
}

}
