// Slices, splicing (concat, prepend, splice) and trimming.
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

class StringEditing : public testing::Test {
protected:
};

// Compares addresses, not contents: the slice must begin and end within the string's bytes. A copy
// with equal text fails, while an empty slice at the very end passes.
bool sharesBytesOf(const IString& slice, const IString& string)
{
    return slice.getData() >= string.getData()
        && slice.getData() + slice.byteLength() <= string.getData() + string.byteLength();
}

}

TEST_F(StringEditing, substringIsASliceOfTheSameBytes)
{
    struct Case {
        std::u32string text;
        int32_t from;
        int32_t to;
        std::u32string expected;
    };
    // Indexes count code points, not bytes or UTF-16 units, and the range excludes its end; an end
    // of -1 means the end of the string. Starting at the length itself, as in 4 of "abcd", is
    // allowed and gives an empty slice.
    const Case cases[] = {
        {U"abcd", 2, -1, U"cd"},
        {U"abcd", 1, 3, U"bc"},
        {U"abcd", 0, 0, U""},
        {U"abcd", 4, -1, U""},
        {U"abcd", 0, -1, U"abcd"},
        {U"", 0, -1, U""},
        {U"a\u00e9\u20ac\U0001F600z", 1, 4, U"\u00e9\u20ac\U0001F600"},
        {U"\U0001F600\U0001F600", 1, 2, U"\U0001F600"},
    };
    for (const Case& c : cases) {
        // The same text is tried in several encodings, so byte offsets differ while the indexes
        // stay the same. The flag keeps Latin-1 to texts it can hold.
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text}))) {
            SCOPED_TRACE(std::string(source.kind) + " from " + std::to_string(c.from) + " to "
                         + std::to_string(c.to));
            const IString& string = *source.string;
            const String slice(string.substring(c.from, c.to));
            EXPECT_EQ(codePointsOf(*slice), c.expected);
            EXPECT_EQ(slice.length(), static_cast<int32_t>(c.expected.size()));
            // The slice must point into the parent's bytes. In the text that begins with a and é,
            // character 2 is at byte 3 in UTF-8, byte 4 in UTF-16 and byte 8 in UTF-32.
            EXPECT_EQ(slice->getData(), string.getData() + string.positionOf(c.from).m_nByteOffset);
            EXPECT_EQ(slice->getEncodingTag(), string.getEncodingTag());
            EXPECT_FALSE(slice->isTerminated());

            // Cutting between two positions must agree with cutting by index, and
            // SStringPosition::END plays the part of -1.
            const SStringPosition to = c.to == -1 ? SStringPosition::END : string.positionOf(c.to);
            const String between(string.substringBetween(string.positionOf(c.from), to));
            EXPECT_EQ(between->getData(), slice->getData());
            EXPECT_EQ(between->byteLength(), slice->byteLength());
        }
    }
}

TEST_F(StringEditing, sliceToTheEndIsNotTerminatedAndToTerminatedCopiesIt)
{
    const String abcd("abcd");
    const String cd(abcd->substring(2, -1));
    // "abcd" is Latin-1 with one byte per character, so character 2 is at byte 2. The slice
    // reaches the parent's end and still does not count as terminated, which is why toTerminated
    // has to copy it.
    EXPECT_EQ(cd->getData(), abcd->getData() + 2);
    EXPECT_FALSE(cd->isTerminated());
    const String copy(cd->toTerminated());
    EXPECT_NE(copy.get(), cd.get());
    EXPECT_NE(copy->getData(), cd->getData());
    EXPECT_TRUE(copy->isTerminated());
    EXPECT_TRUE(copy.equals(cd));
}

TEST_F(StringEditing, slicesKeepTheirParentsAlive)
{
    P<IString> inner;
    {
        // Both the string and the outer slice are released at the end of this block, so the inner
        // slice must keep the bytes alive by itself. The starts add up: 2 and then 4 characters
        // skip "hello " and leave "world".
        const String text = String::fromWide(u"hello world");
        const P<IString> outer = text->substring(2, -1);
        inner = outer->substring(4, -1);
    }
    EXPECT_EQ(codePointsOf(*inner), U"world");
}

// Regression: from after to made a slice of negative length.
TEST_F(StringEditing, sliceBoundsOutsideTheStringAreRefused)
{
    const String abcd("abcd");
    const IString& s = *abcd;
    // Each call is wrapped so that it can throw on its own and be named by its index. Index 5 lies
    // one past the length 4, which is itself still a valid start. -1 has its special meaning only
    // as an end, not as a start, and END is no valid start either.
    const std::function<P<IString>()> calls[] = {
        [&] { return s.substring(3, 1); },
        [&] { return s.substring(0, 5); },
        [&] { return s.substring(5, -1); },
        [&] { return s.substring(-1, 2); },
        [&] { return s.substring(-2, -1); },
        [&] { return s.substringBetween(s.positionOf(3), s.positionOf(1)); },
        [&] { return s.substringBetween(SStringPosition::END, SStringPosition::END); },
        [&] {
            // A position made by hand must be checked like an index: 9 lies beyond both the
            // characters and the bytes of "abcd".
            return s.substringBetween(SStringPosition::START, {2, 9});
        },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_THROW(calls[i](), CInvalidArgError) << "call " << i;
}

TEST_F(StringEditing, spliceReplacesCountCharactersByTheText)
{
    struct Case {
        std::u32string text;
        int32_t at;
        int32_t count;
        std::u32string inserted;
        std::u32string expected;
    };
    // Everything before the place is kept, count characters are left out, the text goes in, and
    // the rest follows: "abcd" at 1 with count 2 and "X" gives "aXd". Count 0 only inserts, and -1
    // removes up to the end. At the end of the string both mean the same, so "!" is appended
    // either way.
    const Case cases[] = {
        {U"abcd", 1, -1, U"", U"a"},
        {U"abcd", 1, 0, U"XY", U"aXYbcd"},
        {U"abcd", 1, 2, U"X", U"aXd"},
        {U"abcd", 0, -1, U"", U""},
        {U"abcd", 0, 0, U"", U"abcd"},
        {U"abcd", 4, 0, U"!", U"abcd!"},
        {U"abcd", 4, -1, U"!", U"abcd!"},
        {U"", 0, -1, U"xy", U"xy"},
        {U"\u00e9\u00e8\u00ea", 0, 2, U"\u00c0\u00c1\u00c2", U"\u00c0\u00c1\u00c2\u00ea"},
        {U"a\U0001F600b\u20ac", 1, 1, U"\u00e9", U"a\u00e9b\u20ac"},
        {U"a\U0001F600b", 3, 0, U"\U0001F600", U"a\U0001F600b\U0001F600"},
    };
    using FSplice = P<IString> (*)(const IString&, int32_t, int32_t, const std::u32string&);
    // The lambdas capture nothing and so convert to plain function pointers. needsLatin1Text marks
    // the forms that pass the text as single-byte characters, which cannot carry a character above
    // 0xFF.
    struct Form {
        const char* name;
        FSplice splice;
        bool needsLatin1Text;
    };
    const Form forms[] = {
        {"spliceWide at an index",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             // The temporary text lives until this return expression is complete. The spliced
             // string is read after that, so it must hold its own copy of the characters.
             return s.spliceWide(at, count, wideOf(text).c_str());
         },
         false},
        {"spliceWide at a position",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             return s.spliceWide(s.positionOf(at), count, wideOf(text).c_str());
         },
         false},
        {"spliceLatin1 at an index",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             return s.spliceLatin1(at, count, latin1Of(text).c_str());
         },
         true},
        {"spliceLatin1 at a position",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             return s.spliceLatin1(s.positionOf(at), count, latin1Of(text).c_str());
         },
         true},
        {"splice of a UTF-8 string at an index",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             // The inserted string is often in another encoding than the receiver, so its
             // characters must be converted, not copied byte for byte.
             return s.splice(at, count, utf32(text).toUTF8());
         },
         false},
        {"splice of a UTF-32 string at a position",
         [](const IString& s, int32_t at, int32_t count, const std::u32string& text) {
             return s.splice(s.positionOf(at), count, utf32(text));
         },
         false},
    };
    for (const Case& c : cases) {
        // The inserted text has to fit too. A Latin-1 string switches to UTF-8 when it is given a
        // character above 0xFF, as insertingWhatTheEncodingCannotHold shows, and the check for an
        // unchanged encoding tag would then fail.
        const bool latin1 = fitsLatin1({c.text, c.inserted});
        for (const SSource& source : sourcesOf(c.text, latin1)) {
            for (const Form& form : forms) {
                if (form.needsLatin1Text && !fitsLatin1({c.inserted}))
                    continue;
                SCOPED_TRACE(std::string(form.name) + " in " + source.kind + " at " + std::to_string(c.at));
                const String spliced(form.splice(*source.string, c.at, c.count, c.inserted));
                EXPECT_EQ(codePointsOf(*spliced), c.expected);
                EXPECT_EQ(spliced->getEncodingTag(), source.string->getEncodingTag());
                EXPECT_NE(spliced.get(), source.string.get()) << "a splice always builds a new string";
                expectLengthMatchesBytes(*spliced);
            }
        }
    }
}

TEST_F(StringEditing, concatAndPrependBuildNewStrings)
{
    struct Case {
        std::u32string text;
        std::u32string other;
    };
    const Case cases[] = {
        {U"ab", U"cd"}, {U"ab", U""}, {U"", U"x"}, {U"", U""}, {U"\u00e9", U"\U0001F600\u20ac"},
    };
    using FJoin = P<IString> (*)(const IString&, const std::u32string&);
    // prepends tells the check which order to expect: "ab" with "cd" gives "cdab" when prepending
    // and "abcd" otherwise.
    struct Form {
        const char* name;
        FJoin join;
        bool prepends;
        bool needsLatin1Text;
    };
    const Form forms[] = {
        {"concatWide", [](const IString& s, const std::u32string& t) { return s.concatWide(wideOf(t).c_str()); },
         false, false},
        {"concatLatin1",
         [](const IString& s, const std::u32string& t) { return s.concatLatin1(latin1Of(t).c_str()); }, false, true},
        {"concat", [](const IString& s, const std::u32string& t) { return s.concat(utf32(t).toUTF16()); }, false,
         false},
        {"prependWide", [](const IString& s, const std::u32string& t) { return s.prependWide(wideOf(t).c_str()); },
         true, false},
        {"prependLatin1",
         [](const IString& s, const std::u32string& t) { return s.prependLatin1(latin1Of(t).c_str()); }, true, true},
        {"prepend", [](const IString& s, const std::u32string& t) { return s.prepend(utf32(t)); }, true, false},
    };
    for (const Case& c : cases) {
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text, c.other}))) {
            for (const Form& form : forms) {
                if (form.needsLatin1Text && !fitsLatin1({c.other}))
                    continue;
                SCOPED_TRACE(std::string(form.name) + " in " + source.kind);
                const String joined(form.join(*source.string, c.other));
                EXPECT_EQ(codePointsOf(*joined), form.prepends ? c.other + c.text : c.text + c.other);
                // Holds for an empty text as well: joining nothing still gives a new object, not
                // the receiver itself.
                EXPECT_NE(joined.get(), source.string.get());
                EXPECT_EQ(joined->getEncodingTag(), source.string->getEncodingTag());
                expectLengthMatchesBytes(*joined);
            }
        }
    }
}

TEST_F(StringEditing, concatOfTheNullStringIsEmptyButNotNull)
{
    // Three ways to get a null string. Calls on it must work, and the result must be a real empty
    // string even though nothing was added.
    for (const String& null : {String(), String(nullLatin1String()), String(nullCPString())}) {
        const String joined(null->concatLatin1(""));
        EXPECT_TRUE(joined.isEmpty());
        EXPECT_FALSE(joined.isNull());
    }
}

TEST_F(StringEditing, insertingWhatTheEncodingCannotHold)
{
    // Zero-terminated UTF-32 texts. 0xD800 alone is half of a surrogate pair and no character;
    // 0x110000 is one past the last Unicode code point, while the euro sign before it is valid and
    // must survive.
    const uint32_t surrogate[] = {0xD800, 0};
    const uint32_t beyondUnicode[] = {0x20AC, 0x110000, 0};
    struct Case {
        const char* what;
        String string;
        // A std::function here, not a function pointer, because some of the edits capture the
        // arrays above by reference. They are called within this test, while the arrays still
        // exist.
        std::function<P<IString>(const IString&)> edit;
        uint32_t tag;
        std::u32string expected;
    };
    // Latin-1 and the code page switch to UTF-8 when a character does not fit, and so does UTF-16
    // for a lone surrogate, which UTF-8 and UTF-32 keep. When the string switches, the place must
    // still be found: "a%20b" at position 1 with count 3 loses "%20" and keeps the b, although the
    // characters put in take three bytes each in UTF-8.
    const Case cases[] = {
        // Latin-1 wrote "?" here, which destroyed file names.
        {"Latin-1 switches to UTF-8 for a character above 0xFF", String("a"),
         [](const IString& s) { return s.concatWide(u"\u0100"); }, CUTF8CharEncoding::tag, U"a\u0100"},
        {"Latin-1 keeps its own characters", String("a"), [](const IString& s) { return s.concatWide(u"\u00ff"); },
         CLatin1CharEncoding::tag, U"a\u00ff"},
        {"splicing into Latin-1 keeps the place", String("a%20b"),
         [](const IString& s) { return s.spliceWide(s.positionOf(1), 3, u"\u6771\u4eac"); }, CUTF8CharEncoding::tag,
         U"a\u6771\u4eacb"},
        {"prepending to Latin-1", String("a"),
         [](const IString& s) { return s.prepend(String::fromWide(u"\u0416")); }, CUTF8CharEncoding::tag,
         U"\u0416a"},
        {"the code page switches to UTF-8", String::fromCodePage("a"),
         [](const IString& s) { return s.concatWide(u"\u20ac"); }, CUTF8CharEncoding::tag, U"a\u20ac"},
        {"prepending to the code page", String::fromCodePage("a"),
         [](const IString& s) { return s.prependWide(u"\u20ac"); }, CUTF8CharEncoding::tag, U"\u20aca"},
        {"splicing into the code page keeps the place",
         String::fromCodePage("a\xff"
                              "c"),
         [](const IString& s) { return s.spliceWide(s.positionOf(1), 1, u"\u20ac\u20ac"); }, CUTF8CharEncoding::tag,
         U"a\u20ac\u20acc"},
        {"UTF-16 cannot hold a surrogate code point", String::fromWide(u"ab"),
         [&](const IString& s) { return s.concat(String::fromUTF32(surrogate)); }, CUTF8CharEncoding::tag,
         std::u32string{U'a', U'b', char32_t{0xD800}}},
        {"UTF-32 holds it", utf32(U"ab"), [&](const IString& s) { return s.concat(String::fromUTF32(surrogate)); },
         CUTF32CharEncoding::tag, std::u32string{U'a', U'b', char32_t{0xD800}}},
        {"UTF-8 drops a code point beyond Unicode", utf32(U"ab").toUTF8(),
         [&](const IString& s) { return s.concat(String::fromUTF32(beyondUnicode)); }, CUTF8CharEncoding::tag,
         U"ab\u20ac"},
        {"the code page switches, then drops it", String::fromCodePage("ab"),
         [&](const IString& s) { return s.concat(String::fromUTF32(beyondUnicode)); }, CUTF8CharEncoding::tag,
         U"ab\u20ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String result(c.edit(*c.string));
        EXPECT_EQ(result->getEncodingTag(), c.tag);
        EXPECT_EQ(codePointsOf(*result), c.expected);
        expectLengthMatchesBytes(*result);
    }
}

// Regression: a count below -1 or reaching past the end gave a negative byte length.
TEST_F(StringEditing, spliceOutsideTheStringIsRefused)
{
    const String abcd("abcd");
    const IString& s = *abcd;
    // Only -1 stands for the rest of the string, so -2 is refused. A count must fit into what is
    // left: at 3 of 4 characters 2 is too many, and at 4 even 1 is. END is refused as a place,
    // although index 4 with count 0 is valid and appends.
    const std::function<P<IString>()> calls[] = {
        [&] { return s.spliceLatin1(3, -2, "x"); },
        [&] { return s.spliceLatin1(3, 2, "x"); },
        [&] { return s.spliceWide(s.positionOf(4), 1, u"x"); },
        [&] { return s.spliceLatin1(5, 0, "x"); },
        [&] { return s.spliceLatin1(-1, 0, "x"); },
        [&] { return s.splice(SStringPosition::END, 0, String("x")); },
        [&] {
            return s.spliceLatin1({2, 9}, 0, "x");
        },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_THROW(calls[i](), CInvalidArgError) << "call " << i;
}

namespace {

enum class EEnds { both, start, end };
enum class ELetterCase { exact, ignore };

// Calls the trim operation for the ends and case rule; Arg is a code point
// or a set.
template <class Arg>
P<IString> trimmed(const IString& s, EEnds ends, ELetterCase letterCase, const Arg& arg)
{
    // Arg selects the overload, a code point or one of the TCharSet types, so the same table of
    // cases can run over all of them.
    const bool ignore = letterCase == ELetterCase::ignore;
    switch (ends) {
    case EEnds::both:
        return ignore ? s.trimIgnoreCase(arg) : s.trim(arg);
    case EEnds::start:
        return ignore ? s.trimStartIgnoreCase(arg) : s.trimStart(arg);
    case EEnds::end:
        return ignore ? s.trimEndIgnoreCase(arg) : s.trimEnd(arg);
    }
    // Not reached for the three values of EEnds, since each case above returns.
    return nullptr;
}

const char* nameOf(EEnds ends)
{
    return ends == EEnds::both ? "trim" : ends == EEnds::start ? "trimStart" : "trimEnd";
}

// A trim result: a slice of the string's bytes, or the empty Latin-1 string.
void expectTrimmed(const IString& string, const IString& result, const std::u32string& expected)
{
    // The kind of result depends on what is left. Remaining text must be a slice that shares the
    // string's bytes and encoding, whereas an empty result has the Latin-1 tag whatever the
    // encoding of the string was. Neither is terminated, and an empty result is still not null.
    EXPECT_EQ(codePointsOf(result), expected);
    EXPECT_FALSE(result.isTerminated());
    EXPECT_FALSE(result.isNull());
    if (expected.empty()) {
        EXPECT_EQ(result.getEncodingTag(), CLatin1CharEncoding::tag);
    } else {
        EXPECT_TRUE(sharesBytesOf(result, string));
        EXPECT_EQ(result.getEncodingTag(), string.getEncodingTag());
    }
}

}

TEST_F(StringEditing, trimRemovesMatchingCharactersAtTheEnds)
{
    struct Case {
        std::u32string text;
        EEnds ends;
        std::u32string expected;
    };
    const Case cases[] = {
        {U"  ab  ", EEnds::both, U"ab"},
        {U"  ab  ", EEnds::start, U"ab  "},
        {U"  ab  ", EEnds::end, U"  ab"},
        {U" a b ", EEnds::both, U"a b"},
        {U"ab", EEnds::both, U"ab"},
        {U"ab ", EEnds::start, U"ab "},
        {U"   ", EEnds::both, U""},
        {U"   ", EEnds::start, U""},
        {U"   ", EEnds::end, U""},
        {U"", EEnds::both, U""},
        {U"", EEnds::start, U""},
        {U"", EEnds::end, U""},
        {U" \U0001F600 ", EEnds::both, U"\U0001F600"},
        {U"\u00e9  ", EEnds::end, U"\u00e9"},
    };
    // The same blank as a set of char, char16_t and uint32_t units. A set's unit type need not
    // match the string's encoding, so the sets and the plain code point must give equal results in
    // every source.
    const TCharSet<char> latin1Blank(" ");
    const TCharSet<char16_t> wideBlank(u" ");
    const uint32_t blankUnits[] = {' ', 0};
    const TCharSet<uint32_t> unitBlank(blankUnits);
    for (const Case& c : cases) {
        for (const SSource& source : sourcesOf(c.text, fitsLatin1({c.text}))) {
            const IString& s = *source.string;
            // A blank has no other letter case, so the exact and the ignoring forms must agree.
            for (const ELetterCase letterCase : {ELetterCase::exact, ELetterCase::ignore}) {
                SCOPED_TRACE(std::string(nameOf(c.ends)) + " in " + source.kind + " of \"" + latin1Of(c.text)
                             + "\"");
                expectTrimmed(s, *trimmed(s, c.ends, letterCase, int32_t{' '}), c.expected);
                expectTrimmed(s, *trimmed(s, c.ends, letterCase, latin1Blank), c.expected);
                expectTrimmed(s, *trimmed(s, c.ends, letterCase, wideBlank), c.expected);
                expectTrimmed(s, *trimmed(s, c.ends, letterCase, unitBlank), c.expected);
            }
        }
    }
}

TEST_F(StringEditing, trimIgnoringCaseMatchesOtherLetterCases)
{
    struct Case {
        std::u32string text;
        EEnds ends;
        ELetterCase letterCase;
        std::u32string expected;
    };
    // É and é around x: only the ignoring forms remove the capitals.
    const std::u32string text = U"\u00c9\u00e9x\u00c9\u00e9";
    // The exact trim for é stops at once at the start, where É stands, and at the end removes one
    // é before it meets É. Ignoring case, both letters go on both sides and only x is left.
    const Case cases[] = {
        {text, EEnds::both, ELetterCase::exact, U"\u00c9\u00e9x\u00c9"},
        {text, EEnds::both, ELetterCase::ignore, U"x"},
        {text, EEnds::start, ELetterCase::ignore, U"x\u00c9\u00e9"},
        {text, EEnds::end, ELetterCase::ignore, U"\u00c9\u00e9x"},
        {U"\u00c9\u00e9", EEnds::both, ELetterCase::ignore, U""},
    };
    // The byte 0xE9 is é in Latin-1, the same character as the code point passed directly below.
    const TCharSet<char> latin1Set("\xe9");
    const uint32_t units[] = {0xE9, 0};
    const TCharSet<uint32_t> unitSet(units);
    for (const Case& c : cases) {
        for (const SSource& source : sourcesOf(c.text, true)) {
            SCOPED_TRACE(std::string(nameOf(c.ends)) + " in " + source.kind);
            const IString& s = *source.string;
            expectTrimmed(s, *trimmed(s, c.ends, c.letterCase, int32_t{0xE9}), c.expected);
            expectTrimmed(s, *trimmed(s, c.ends, c.letterCase, latin1Set), c.expected);
            expectTrimmed(s, *trimmed(s, c.ends, c.letterCase, unitSet), c.expected);
        }
    }

    // A set of UTF-16 units with a surrogate pair and a capital.
    const TCharSet<char16_t> wideSet(u"\U0001F600\u00c9");
    for (const SSource& source : sourcesOf(U"\U0001F600\u00e9a\u00c9\U0001F600", false)) {
        SCOPED_TRACE(source.kind);
        const IString& s = *source.string;
        expectTrimmed(s, *s.trimIgnoreCase(wideSet), U"a");
        expectTrimmed(s, *s.trim(wideSet), U"\u00e9a");
    }
}

TEST_F(StringEditing, trimmingNothingStillAnswersASliceOfTheWholeString)
{
    for (const SSource& source : sourcesOf(U"ab", true)) {
        SCOPED_TRACE(source.kind);
        const String whole(source.string->trim(' '));
        // The result is a new object even when nothing was removed, so callers cannot tell an
        // unchanged string by comparing pointers to the string objects. The bytes are shared, not
        // copied.
        EXPECT_NE(whole.get(), source.string.get());
        EXPECT_EQ(whole->getData(), source.string->getData());
        EXPECT_EQ(whole->byteLength(), source.string->byteLength());
        EXPECT_EQ(whole.length(), 2);
    }
}
