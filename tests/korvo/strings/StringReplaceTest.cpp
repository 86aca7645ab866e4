// Replacing and case mapping.
#include "StringTestSupport.h"
#include "korvo/CharEncodings.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "korvo/StringClasses.h"
#include "korvo/StringCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

using namespace korvo;
using namespace stringtest;

namespace {

class StringReplacing : public testing::Test {
protected:
};

// A result that differs from the string: new, in the string's encoding.
void expectEdited(const IString& string, const IString& result, const std::u32string& expected)
{
    EXPECT_EQ(codePointsOf(result), expected);
    // Object identity is compared, not content. A case whose edit changes nothing would fail here,
    // since such an edit answers the very same object, as
    // replacementsThatFindNothingAnswerTheSameString checks.
    EXPECT_NE(&result, &string);
    // This holds only when the string's encoding can store the replacement, so callers must pick
    // their sources to suit. Edits that switch to another encoding are checked against an explicit
    // tag in tests of their own.
    EXPECT_EQ(result.getEncodingTag(), string.getEncodingTag());
    expectLengthMatchesBytes(result);
}

using FEdit = std::function<P<IString>(const IString&)>;

}

// Runs one table through the pointer forms and the String forms, so they have to agree whatever
// the encodings of the string and of the arguments.
TEST_F(StringReplacing, replaceTextReplacesEveryOccurrence)
{
    struct Case {
        std::u32string text;
        std::u32string from;
        std::u32string to;
        std::u32string expected;
    };
    // Hits are found from left to right and do not overlap: in "aaa" the text "aa" is hit at 0,
    // the search goes on at 2, and the single "a" left stays, which gives "ba". The inserted text
    // is not searched again, or replacing "z" by "zz" would never end. An empty replacement is
    // valid and just removes the hit.
    const Case cases[] = {
        {U"aaa", U"aa", U"b", U"ba"},
        {U"abcabc", U"bc", U"X", U"aXaX"},
        {U"abc", U"abc", U"", U""},
        {U"abc", U"b", U"bbb", U"abbbc"},
        {U"a.b.c", U".", U"::", U"a::b::c"},
        {U"xyz", U"z", U"zz", U"xyzz"},
        {U"\u00e9t\u00e9", U"\u00e9", U"e", U"ete"},
        {U"\U0001F600a\U0001F600", U"\U0001F600", U"\u00e9", U"\u00e9a\u00e9"},
        {U"a\u00e9\u20ac", U"\u00e9\u20ac", U"\U0001F600\U0001F600", U"a\U0001F600\U0001F600"},
    };
    using FReplace = P<IString> (*)(const IString&, const std::u32string&, const std::u32string&);
    struct Form {
        const char* name;
        FReplace replace;
        bool needsLatin1Text;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer type FReplace.
    // The temporaries whose c_str() they pass live until the full expression ends, and so outlast
    // the call.
    const Form forms[] = {
        {"replaceWide",
         [](const IString& s, const std::u32string& from, const std::u32string& to) {
             return s.replaceWide(wideOf(from).c_str(), wideOf(to).c_str());
         },
         false},
        {"replaceLatin1",
         [](const IString& s, const std::u32string& from, const std::u32string& to) {
             return s.replaceLatin1(latin1Of(from).c_str(), latin1Of(to).c_str());
         },
         true},
        {"replace with UTF-8 strings",
         [](const IString& s, const std::u32string& from, const std::u32string& to) {
             return s.replace(utf32(from).toUTF8(), utf32(to).toUTF8());
         },
         false},
        {"replace with UTF-32 strings",
         [](const IString& s, const std::u32string& from, const std::u32string& to) {
             return s.replace(utf32(from), utf32(to));
         },
         false},
        {"replaceIgnoreCaseWide",
         [](const IString& s, const std::u32string& from, const std::u32string& to) {
             // The form that ignores case can share the exact table because no row has a letter
             // that differs from the searched text only in case.
             return s.replaceIgnoreCaseWide(wideOf(from).c_str(), wideOf(to).c_str());
         },
         false},
    };
    for (const Case& c : cases) {
        // The result must keep the source's encoding, so the text and the replacement both have to
        // fit Latin-1 for the flag to be true. The text searched for is left out, since it is not
        // stored in the result.
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text, c.to}))) {
            for (const Form& form : forms) {
                if (form.needsLatin1Text && !fitsLatin1({c.from, c.to}))
                    continue;
                SCOPED_TRACE(std::string(form.name) + " in " + source.kind + " of \"" + latin1Of(c.from) + "\"");
                const String result(form.replace(*source.string, c.from, c.to));
                expectEdited(*source.string, *result, c.expected);
            }
        }
    }
}

TEST_F(StringReplacing, replaceCharactersSetsAndLists)
{
    struct Case {
        const char* what;
        std::u32string text;
        FEdit edit;
        std::u32string expected;
    };
    // A null pointer ends a list of char pointers. The array is static so that the lambdas can
    // name it without a capture.
    static const char* const latin1List[] = {"bc", "ab", nullptr};
    // Both texts can start at the same place, and the shorter comes first. In "abcd" they both hit
    // at 0, so "ab" is taken and "Xcd" remains; taking the longest would give "Xd".
    static const char16_t* const tieList[] = {u"ab", u"abc", nullptr};
    static const uint32_t digits[] = {'1', '2', 0};
    // A null String ends this list, whose texts are built from char and from UTF-16. Being a local
    // and not static, the list has to be captured by the edit that uses it.
    const String stringList[] = {String("one"), String::fromWide(u"three"), String()};
    // Across a list the earliest hit wins: in "abcab" the text "ab" hits at 0 and "bc" only at 1,
    // so "ab" is replaced; the search goes on at "c" and hits "ab" again, giving "XcX". A
    // surrogate pair in a UTF-16 set is one member, so each U+1F600 becomes one "-" and not two.
    const Case cases[] = {
        {"replaceChar", U"banana", [](const IString& s) { return s.replaceChar('a', 'o'); }, U"bonono"},
        {"replaceChar by a pair", U"a-b", [](const IString& s) { return s.replaceChar('-', 0x1F600); },
         U"a\U0001F600b"},
        {"replaceChar of a pair", U"\U0001F600x\U0001F600",
         [](const IString& s) { return s.replaceChar(0x1F600, '-'); }, U"-x-"},
        {"replaceChars by a code point", U"a\\b/c",
         [](const IString& s) { return s.replaceChars(TCharSet<char>("\\/"), '_'); }, U"a_b_c"},
        {"replaceChars by a text", U"a\\b/c",
         [](const IString& s) { return s.replaceChars(TCharSet<char>("\\/"), String("--")); }, U"a--b--c"},
        {"replaceChars with a pair in a UTF-16 set", U"\U0001F600a\U0001F600",
         [](const IString& s) { return s.replaceChars(TCharSet<char16_t>(u"\U0001F600"), '-'); }, U"-a-"},
        {"replaceChars removes UTF-32 set members", U"x1y2",
         [](const IString& s) { return s.replaceChars(TCharSet<uint32_t>(digits), String()); }, U"xy"},
        {"replaceAnyText: the earliest hit wins", U"abcab",
         [](const IString& s) { return s.replaceAnyText(TTextList<const char*>(latin1List), "X"); }, U"XcX"},
        {"replaceAnyText: on a tie the earlier text wins", U"abcd",
         [](const IString& s) { return s.replaceAnyText(TTextList<const char16_t*>(tieList), u"X"); }, U"Xcd"},
        {"replaceAnyText with strings", U"one two three",
         [&](const IString& s) { return s.replaceAnyText(TTextList<String>(stringList), String("3")); }, U"3 two 3"},
    };
    for (const Case& c : cases) {
        // The loop cannot see the replacement inside the edit, so the expected text is tested
        // instead. For "a-b" with U+1F600 put in, the text fits Latin-1 but the expected text does
        // not, and the flag is false.
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text, c.expected}))) {
            SCOPED_TRACE(std::string(c.what) + " in " + source.kind);
            const String result(c.edit(*source.string));
            expectEdited(*source.string, *result, c.expected);
        }
    }
}

TEST_F(StringReplacing, ignoringCaseMatchesOtherLetterCases)
{
    struct Case {
        const char* what;
        std::u32string text;
        FEdit edit;
        std::u32string expected;
    };
    static const char16_t* const wideList[] = {u"foo", u"\u00e4r", nullptr};
    static const uint32_t omega[] = {0x3C9, 0};
    // Only the hit is exchanged, and the replacement goes in as given: in "ÄRGER" the letters "ÄR"
    // become a small "ae" and "GER" stays. Letters are compared one by one, so "ß" does not match
    // "ss" and "Straße" is left alone.
    const Case cases[] = {
        {"replaceIgnoreCaseWide", U"\u00c4rger \u00e4rger \u00c4RGER",
         [](const IString& s) { return s.replaceIgnoreCaseWide(u"\u00e4r", u"ae"); }, U"aeger aeger aeGER"},
        {"replaceIgnoreCaseLatin1 maps letters one by one", U"Stra\u00dfe STRASSE",
         [](const IString& s) { return s.replaceIgnoreCaseLatin1("strasse", "road"); }, U"Stra\u00dfe road"},
        {"replaceIgnoreCase", U"Photo.JPG",
         [](const IString& s) { return s.replaceIgnoreCase(String(".jpg"), String(".png")); }, U"Photo.png"},
        {"replaceCharIgnoreCase", U"\u03a3\u0391\u03a3 \u03c3",
         [](const IString& s) { return s.replaceCharIgnoreCase(0x3C3, 's'); }, U"s\u0391s s"},
        {"replaceCharsIgnoreCase with a Latin-1 set", U"\u00e9\u00c9e",
         [](const IString& s) { return s.replaceCharsIgnoreCase(TCharSet<char>("\xc9"), '_'); }, U"__e"},
        {"replaceCharsIgnoreCase with a UTF-32 set", U"\u03a9\u03c9",
         [](const IString& s) { return s.replaceCharsIgnoreCase(TCharSet<uint32_t>(omega), String("o")); }, U"oo"},
        {"replaceAnyTextIgnoreCase", U"FOO \u00c4R bar",
         [](const IString& s) { return s.replaceAnyTextIgnoreCase(TTextList<const char16_t*>(wideList), u"-"); },
         U"- - bar"},
        {"the exact form leaves the capitals", U"\u00c4rger \u00e4rger",
         [](const IString& s) { return s.replaceWide(u"\u00e4r", u"ae"); }, U"\u00c4rger aeger"},
    };
    for (const Case& c : cases) {
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text, c.expected}))) {
            SCOPED_TRACE(std::string(c.what) + " in " + source.kind);
            const String result(c.edit(*source.string));
            expectEdited(*source.string, *result, c.expected);
        }
    }
}

TEST_F(StringReplacing, replacementsThatFindNothingAnswerTheSameString)
{
    static const char* const latin1List[] = {"xy", "z", nullptr};
    static const char16_t* const wideList[] = {u"XY", nullptr};
    const String stringList[] = {String("abcd"), String()};
    // The replacement is of no account while there is no hit: U+D800, which makes a UTF-16 string
    // switch encodings elsewhere, must leave the string alone here. The exact edit with "B" must
    // miss the small "b" too.
    const FEdit edits[] = {
        [](const IString& s) { return s.replaceLatin1("x", "y"); },
        [](const IString& s) { return s.replaceWide(u"B", u"y"); },
        [](const IString& s) { return s.replace(String("abcd"), String("y")); },
        [](const IString& s) { return s.replaceChar('x', 'y'); },
        [](const IString& s) { return s.replaceChar('x', 0xD800); },
        [](const IString& s) { return s.replaceIgnoreCaseLatin1("D", "y"); },
        [](const IString& s) { return s.replaceCharIgnoreCase('D', 'y'); },
        [](const IString& s) { return s.replaceAnyText(TTextList<const char*>(latin1List), "y"); },
        [&](const IString& s) { return s.replaceAnyText(TTextList<String>(stringList), String("y")); },
        [](const IString& s) { return s.replaceAnyTextIgnoreCase(TTextList<const char16_t*>(wideList), u"y"); },
        [](const IString& s) { return s.replaceChars(TCharSet<char>("xyz"), '_'); },
        [](const IString& s) { return s.replaceChars(TCharSet<char16_t>(u"xyz"), String("_")); },
        [](const IString& s) { return s.replaceCharsIgnoreCase(TCharSet<char>("XYZ"), '_'); },
    };
    for (const SSource& source : sourcesOf(U"abc", true)) {
        for (size_t i = 0; i < std::size(edits); ++i) {
            SCOPED_TRACE(std::string(source.kind) + ", edit " + std::to_string(i));
            // Pointers are compared, so an equal copy would fail.
            EXPECT_EQ(edits[i](*source.string).get(), source.string.get());
        }
    }
    // A null String can still be called through ->, and the edit answers the object behind it, so
    // wrapping the answer gives a null String again.
    const String null;
    EXPECT_EQ(null->replaceLatin1("a", "b").get(), null.get());
    EXPECT_TRUE(String(null->replaceChar('a', 'b')).isNull());
}

TEST_F(StringReplacing, replacingByWhatTheEncodingCannotHold)
{
    struct Case {
        const char* what;
        String string;
        FEdit edit;
        uint32_t tag;
        std::u32string expected;
    };
    const Case cases[] = {
        {"UTF-16 switches to UTF-8 for a surrogate code point", String::fromWide(u"abc"),
         [](const IString& s) { return s.replaceChar('b', 0xD800); }, CUTF8CharEncoding::tag,
         std::u32string{U'a', char32_t{0xD800}, U'c'}},
        {"UTF-32 holds a surrogate code point", utf32(U"abc"),
         [](const IString& s) { return s.replaceChar('b', 0xD800); }, CUTF32CharEncoding::tag,
         std::u32string{U'a', char32_t{0xD800}, U'c'}},
        {"the code page switches to UTF-8", String::fromCodePage("ab\xff"),
         [](const IString& s) { return s.replaceWide(u"b", u"\u20ac"); }, CUTF8CharEncoding::tag, U"a\u20ac\u00ff"},
        {"the code page switches for a set too", String::fromCodePage("a/b/"),
         [](const IString& s) { return s.replaceChars(TCharSet<char>("/"), 0x20AC); }, CUTF8CharEncoding::tag,
         U"a\u20acb\u20ac"},
        // Latin-1 wrote "?" here, which destroyed file names.
        {"Latin-1 switches to UTF-8", String("abc"), [](const IString& s) { return s.replaceWide(u"b", u"\u20ac"); },
         CUTF8CharEncoding::tag, U"a\u20acc"},
        {"Latin-1 switches for a code point too", String("a/b"),
         [](const IString& s) { return s.replaceChar('/', 0x05D0); }, CUTF8CharEncoding::tag, U"a\u05d0b"},
        {"UTF-8 drops a code point beyond Unicode", utf32(U"abc").toUTF8(),
         [](const IString& s) { return s.replaceChar('b', 0x110000); }, CUTF8CharEncoding::tag, U"ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String result(c.edit(*c.string));
        EXPECT_EQ(result->getEncodingTag(), c.tag);
        EXPECT_EQ(codePointsOf(*result), c.expected);
        expectLengthMatchesBytes(*result);
    }
}

// Regression: an empty text to replace was hit again at the same place for ever.
TEST_F(StringReplacing, emptyTextsToReplaceAreRefused)
{
    // The empty text comes after one that does hit in "abc", so the refusal must not depend on the
    // order of the list or on a hit found first.
    static const char* const latin1List[] = {"a", "", nullptr};
    static const char16_t* const wideList[] = {u"", nullptr};
    const String stringList[] = {String("a"), String::emptyUTF8(), String()};
    // A null String counts as an empty text here and is refused as well. The rule covers only the
    // text searched for; an empty replacement is valid in the tests above.
    const FEdit edits[] = {
        [](const IString& s) { return s.replaceLatin1("", "x"); },
        [](const IString& s) { return s.replaceWide(u"", u"x"); },
        [](const IString& s) { return s.replace(String::emptyUTF8(), String("x")); },
        [](const IString& s) { return s.replace(String(), String("x")); },
        [](const IString& s) { return s.replaceIgnoreCaseLatin1("", "x"); },
        [](const IString& s) { return s.replaceAnyText(TTextList<const char*>(latin1List), "x"); },
        [](const IString& s) { return s.replaceAnyTextIgnoreCase(TTextList<const char16_t*>(wideList), u"x"); },
        [&](const IString& s) { return s.replaceAnyText(TTextList<String>(stringList), String("x")); },
    };
    // The empty string has nothing to search, and the arguments must be refused all the same.
    for (const String& string : {String("abc"), String::emptyUTF8()}) {
        for (size_t i = 0; i < std::size(edits); ++i)
            EXPECT_THROW(edits[i](*string), CInvalidArgError) << "edit " << i;
    }
}

TEST_F(StringReplacing, caseMappingMapsEveryCodePoint)
{
    struct Case {
        std::u32string text;
        std::u32string lower;
        std::u32string upper;
    };
    // Each text has to change under both mappings, because expectEdited demands a new object. The
    // last one shrinks in UTF-8: its 2+2+3 bytes become 2+2+1 in small letters, as the Kelvin sign
    // turns into "k", and 1+1+3 in capitals, so the old byte length cannot be reused.
    const Case cases[] = {
        {U"Hello W\u00f6rld", U"hello w\u00f6rld", U"HELLO W\u00d6RLD"},
        {U"\u0391\u0392\u0393 \u03b1\u03b2\u03b3", U"\u03b1\u03b2\u03b3 \u03b1\u03b2\u03b3",
         U"\u0391\u0392\u0393 \u0391\u0392\u0393"},
        {U"\u0414\u043e\u043c", U"\u0434\u043e\u043c", U"\u0414\u041e\u041c"},
        // Deseret letters take surrogate pairs in UTF-16.
        {U"\U00010400\U00010428", U"\U00010428\U00010428", U"\U00010400\U00010400"},
        // Mappings that change the UTF-8 size: dotless i, long s, Kelvin sign.
        {U"\u0131\u017f\u212a", U"\u0131\u017fk", U"IS\u212a"},
    };
    for (const Case& c : cases) {
        // One source serves both mappings, so the two results have to fit Latin-1 along with the
        // text.
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text, c.lower, c.upper}))) {
            SCOPED_TRACE(std::string(source.kind) + ": " + latin1Of(c.text));
            const IString& s = *source.string;
            const String lower(s.toLowerCase());
            const String upper(s.toUpperCase());
            expectEdited(s, *lower, c.lower);
            expectEdited(s, *upper, c.upper);
            EXPECT_EQ(lower->toLowerCase().get(), lower.get()) << "mapping twice changes nothing";
            EXPECT_EQ(upper->toUpperCase().get(), upper.get()) << "mapping twice changes nothing";
        }
    }
}

TEST_F(StringReplacing, caseMappingThatChangesNothingAnswersTheSameString)
{
    for (const SSource& source : sourcesOf(U"abc 123 \u00e9", true)) {
        SCOPED_TRACE(source.kind);
        EXPECT_EQ(source.string->toLowerCase().get(), source.string.get());
    }
    for (const SSource& source : sourcesOf(U"ABC 123 \u00c9", true)) {
        SCOPED_TRACE(source.kind);
        EXPECT_EQ(source.string->toUpperCase().get(), source.string.get());
    }
    // A null String and an empty one must each answer themselves, so mapping must not turn one
    // into the other.
    for (const String& empty : {String(), String(nullCPString()), String::emptyUTF8()}) {
        EXPECT_EQ(empty->toLowerCase().get(), empty.get());
        EXPECT_EQ(empty->toUpperCase().get(), empty.get());
    }
    EXPECT_TRUE(String(String()->toLowerCase()).isNull());
}

// Regression: upper-casing ÿ in the code page gave a string whose length
// disagreed with its bytes.
TEST_F(StringReplacing, caseMappingToWhatTheEncodingCannotHold)
{
    struct Case {
        const char* what;
        String string;
        uint32_t tag;
        std::u32string upper;
    };
    // U+00FF has its capital at U+0178 and the micro sign U+00B5 at U+039C, both outside Latin-1.
    // The code page gives way to UTF-8, but a Latin-1 string keeps its encoding here and writes
    // "?", unlike in a replacement, where it switches to UTF-8.
    const Case cases[] = {
        {"the code page switches to UTF-8", String::fromCodePage("a\xff"), CUTF8CharEncoding::tag, U"A\u0178"},
        {"micro sign in the code page", String::fromCodePage("\xb5x"), CUTF8CharEncoding::tag, U"\u039cX"},
        {"Latin-1 writes ?", String("a\xff"), CLatin1CharEncoding::tag, U"A?"},
        {"UTF-8 holds it", String("a\xff").toUTF8(), CUTF8CharEncoding::tag, U"A\u0178"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String upper(c.string->toUpperCase());
        EXPECT_EQ(upper->getEncodingTag(), c.tag);
        EXPECT_EQ(codePointsOf(*upper), c.upper);
        expectLengthMatchesBytes(*upper);
    }
}
