/*
 * Checks the strings library's contract that a text behaves the same whatever encoding stores it.
 * Small helpers build one text in several encodings, widen byte literals and collect the code
 * points a cursor yields. The tests run hashing, comparison, matching, position arithmetic, cursor
 * walks, text lists and move assignment against fixed expected values. Places are given as code
 * point indices or as pairs of code point index and byte offset, and a count of -1 means up to the
 * end. The tests share no state, so they can run in any order.
 */
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "korvo/StringClasses.h"
#include "korvo/StringCursor.h"

#include "support/StringText.h"

#include <gtest/gtest.h>
#include <vector>

using namespace korvo;

namespace {

// Empty fixture: it only groups the tests under one suite name, and each test builds its own
// strings.
class Strings : public testing::Test {
protected:
};

// Walks the string forward from its start. The cursor must be advanced once before current() is
// read, so an empty string gives an empty vector.
std::vector<int32_t> codePointsOf(const String& string)
{
    std::vector<int32_t> codePoints;
    SStringCursor cursor(*string);
    while (cursor.advance())
        codePoints.push_back(cursor.current());
    return codePoints;
}

// Maps each byte to the code point of the same value, which is what Latin-1 means. It stops at the
// first zero byte, so the text cannot contain one.
std::u16string widen(const char* latin1)
{
    std::u16string wide;
    // The step through unsigned char matters where char is signed: byte 0xFF must become U+00FF,
    // while direct widening would sign-extend it to U+FFFF.
    for (const char* c = latin1; *c; ++c)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return wide;
}

// The same text in every encoding.
std::vector<String> inEveryEncoding(const char16_t* text)
{
    // Every other entry is converted from this one wide string, so callers pass text that Latin-1
    // and the code page can hold as well; the callers here pass ASCII.
    const String wide = String::fromWide(text);
    return {wide,
            wide.toUTF8(),
            wide.toUTF16(),
            String(adopt<IString>(new CUTF32String(*wide))),
            wide.toLatin1(),
            wide.toCodePage()};
}

}

TEST_F(Strings, hashAndEqualityDependOnCodePointsOnly)
{
    EXPECT_EQ(String::emptyUTF8().hashCode(), 0);
    for (const String& abc : inEveryEncoding(u"abc")) {
        // The literal pins the hash value itself, so a change of the hash function fails here even
        // if all encodings still agree with each other.
        EXPECT_EQ(abc.hashCode(), 6959) << abc->getEncodingTag();
        // Pairs every encoding with every other, in both directions and with itself.
        for (const String& other : inEveryEncoding(u"abc"))
            EXPECT_TRUE(abc.equals(other));
        EXPECT_FALSE(abc.equals(String("abd")));
    }
    // Outside ASCII the bytes really differ: this text takes 3 bytes in Latin-1 and 5 in UTF-8,
    // yet the hashes must match.
    const String accented = String::fromWide(u"\u00e9t\u00e9");
    EXPECT_EQ(accented.hashCode(), accented.toUTF8().hashCode());
    EXPECT_EQ(accented.hashCode(), accented.toLatin1().hashCode());
}

TEST_F(Strings, nullDiffersFromEmptyOnlyInIsNull)
{
    const String null;
    const String empty = String::emptyUTF8();
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    // The null string must answer calls through the arrow just as the empty one does, so callers
    // need no null check before using it.
    for (const String& s : {null, empty}) {
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(s.length(), 0);
        EXPECT_TRUE(s->isTerminated());
    }
    EXPECT_TRUE(null.equals(empty));
    EXPECT_TRUE(empty.equals(null));
    EXPECT_TRUE(String::fromLatin1("").equals(null));
    EXPECT_FALSE(String::fromLatin1("").isNull());
}

TEST_F(Strings, compareOrdersByCodePoint)
{
    struct Case {
        const char* string;
        const char* text;
        int32_t count;
        int32_t expected;
    };
    // The count is an upper limit on the code points compared: with 2, "abc" and "abd" agree
    // because only "ab" is looked at, and 5 is accepted for texts of length 3. A text that is a
    // prefix of the other sorts first. In the last row the first code point decides, so the longer
    // text still sorts lower.
    const Case cases[] = {
        {"abc", "abd", -1, -1}, {"abc", "ab", -1, 1},  {"abc", "abc", -1, 0}, {"abc", "abd", 2, 0},
        {"ab", "abc", -1, -1},  {"", "", -1, 0},       {"", "a", -1, -1},     {"a", "", -1, 1},
        {"abc", "abc", 5, 0},   {"b", "a\xff", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.string) + " / " + c.text);
        // Only the left side changes encoding; the same expected sign must come from the Latin-1,
        // string and wide forms of the comparison.
        for (const String& s : inEveryEncoding(widen(c.string).c_str())) {
            EXPECT_EQ(s->compareLatin1(c.text, 0, c.count), c.expected);
            EXPECT_EQ(s->compare(String(c.text).toUTF8(), 0, c.count), c.expected);
            EXPECT_EQ(s->compareWide(widen(c.text).c_str(), 0, c.count), c.expected);
        }
    }
    // Code points compare unsigned: U+10000 sorts after U+FFFF.
    EXPECT_EQ(String::fromWide(u"\U00010000")->compareWide(u"\uffff", 0, -1), 1);
    EXPECT_EQ(String("xabc")->compareLatin1("abc", 1, -1), 0);
}

TEST_F(Strings, ignoringCaseComparesLowerCaseMappings)
{
    // U+0130 is expected to lower to a plain "i", one code point for one, so both sides stay five
    // code points long.
    const String upper = String::fromWide(u"ABC\u00c4\u0130");
    EXPECT_EQ(upper->compareIgnoreCaseWide(u"abc\u00e4i", 0, -1), 0);
    EXPECT_TRUE(upper->equalsIgnoreCaseWide(u"abc\u00e4i", 0, -1));
    EXPECT_FALSE(upper->equalsWide(u"abc\u00e4i", 0, -1));
    EXPECT_TRUE(String("Hello")->equalsIgnoreCaseLatin1("hELLO", 0, -1));
    EXPECT_EQ(String("ABD")->compareIgnoreCaseLatin1("abc", 0, -1), 1);
    // The Kelvin sign U+212A lowers to "k", so it matches the ASCII "K" at index 1 although the
    // two are different code points.
    EXPECT_TRUE(String("xKELVIN")->regionMatchesIgnoreCaseWide(u"\u212aelvin", 1));
    EXPECT_TRUE(String("photo.JPG")->endsWithIgnoreCaseLatin1(".jpg"));
}

TEST_F(Strings, equalsRegionMatchesAndEndsWith)
{
    const String xab("xab");
    EXPECT_TRUE(xab->equalsLatin1("ab", 1, -1));
    // With count -1 the whole rest "ab" must equal the text, so a mere prefix fails; a count of 1
    // limits the check to "a".
    EXPECT_FALSE(xab->equalsLatin1("a", 1, -1));
    EXPECT_TRUE(xab->equalsLatin1("a", 1, 1));
    EXPECT_FALSE(xab->equalsLatin1("xabc", 0, -1)) << "a longer known text is rejected at once";
    EXPECT_FALSE(xab->equalsWide(u"xabc", 0, -1));

    // The empty text matches at every place, including 3, which is the end of the string and still
    // valid.
    for (int32_t place = 0; place <= 3; ++place)
        EXPECT_TRUE(xab->regionMatchesLatin1("", place));
    // The place is valid but only one code point is left, so the answer is false and no error is
    // thrown.
    EXPECT_FALSE(xab->regionMatchesLatin1("abc", 2));
    EXPECT_TRUE(xab->regionMatchesLatin1("ab", 1));
    EXPECT_TRUE(xab->regionMatches(String::fromWide(u"x"), 0));

    EXPECT_TRUE(xab->endsWithLatin1(""));
    EXPECT_TRUE(xab->endsWithWide(u"ab"));
    EXPECT_FALSE(xab->endsWithLatin1("zxab"));
    EXPECT_FALSE(xab->endsWith(String("a")));
}

TEST_F(Strings, positionsAndCharacters)
{
    // The characters take 1, 2, 3, 4 and 1 bytes, so they start at byte offsets 0, 1, 3, 6 and 10
    // and the text ends at 11. The position pairs below follow from this.
    const String text = testsupport::fromUtf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"); // a é € 😀 z
    ASSERT_EQ(text.length(), 5);
    EXPECT_EQ(text->positionOf(-1), SStringPosition::END);
    EXPECT_EQ(text->positionOf(5), (SStringPosition{5, text->byteLength()}));
    const SStringPosition euro = text->positionOf(2);
    EXPECT_EQ(euro, (SStringPosition{2, 3}));
    // Offsets count code points from the given position: two on from the euro sign skips its 3
    // bytes and the emoji's 4, giving 3 + 7 = 10.
    EXPECT_EQ(text->positionAt(euro, 0), euro);
    EXPECT_EQ(text->positionAt(euro, 2), (SStringPosition{4, 10}));
    EXPECT_EQ(text->positionAt(euro, -1), (SStringPosition{1, 1}));
    EXPECT_EQ(text->codePointAt(3), 0x1F600);
    EXPECT_EQ(text->charAt(euro), 0x20AC);
    EXPECT_EQ(text->charAt(-1), 0);
    EXPECT_EQ(text->charAt(5), 0);

    // nextChar returns the character at the position and then moves past it; previousChar moves
    // back first and returns what it lands on. After the end is reached, two steps back therefore
    // give "z" at byte 10 and the emoji at byte 6.
    SStringPosition position = text->positionOf(4);
    EXPECT_EQ(text->nextChar(position), 'z');
    EXPECT_EQ(text->nextChar(position), 0);
    EXPECT_EQ(position, (SStringPosition{5, text->byteLength()})) << "the end leaves the position";
    EXPECT_EQ(text->previousChar(position), 'z');
    EXPECT_EQ(text->previousChar(position), 0x1F600);
    EXPECT_EQ(position, (SStringPosition{3, 6}));
    position = SStringPosition::START;
    EXPECT_EQ(text->previousChar(position), 0);

    const String codePage = String::fromCodePage("ab");
    SStringPosition start = SStringPosition::START;
    EXPECT_EQ(codePage->previousChar(start), 0) << "the start answers 0 even without backward decoding";
    SStringPosition end = codePage->positionOf(2);
    EXPECT_THROW(codePage->previousChar(end), CMethodNotImplementedError);
}

// Regression: places outside the string used to be read before or after the
// bytes; they are refused now.
TEST_F(Strings, placesOutsideTheStringAreRefused)
{
    const String abc("abc");
    EXPECT_THROW(abc->positionOf(4), CInvalidArgError);
    // -1 is the one negative index with a meaning, the end; -2 is refused.
    EXPECT_THROW(abc->positionOf(-2), CInvalidArgError);
    EXPECT_THROW(abc->codePointAt(7), CInvalidArgError);
    EXPECT_THROW(abc->positionAt(SStringPosition::START, 4), CInvalidArgError);
    EXPECT_THROW(abc->positionAt(SStringPosition::END, 1), CInvalidArgError);
    EXPECT_THROW(abc->compareLatin1("abc", SStringPosition{9, 9}, -1), CInvalidArgError);
    EXPECT_THROW(abc->equalsLatin1("abc", 0, -2), CInvalidArgError);
    EXPECT_THROW(abc->regionMatchesLatin1("c", 5), CInvalidArgError);
    // The index 1 is in range but byte offset 40 lies past the three bytes, so both halves of a
    // position have to be valid.
    SStringPosition wild{1, 40};
    EXPECT_THROW(abc->nextChar(wild), CInvalidArgError);
}

TEST_F(Strings, compareToOrdersStringsByTextAndOthersByType)
{
    const String a("a");
    const String b("b");
    EXPECT_EQ(a->compareTo(b.get()), -1);
    EXPECT_EQ(b->compareTo(a.get()), 1);
    EXPECT_EQ(a->compareTo(String("a").get()), 0);

    P<CError> error = adopt(new CError());
    // The sign is not fixed, only that it is nonzero and does not depend on the string's text.
    const int32_t order = a->compareTo(error.get());
    EXPECT_NE(order, 0);
    EXPECT_EQ(String("zzz")->compareTo(error.get()), order) << "other objects order by type alone";
}

TEST_F(Strings, collationFollowsUtf16Units)
{
    // Only the sign of a collation result is checked, not its size.
    EXPECT_LT(String("apple")->collateLatin1("banana"), 0);
    EXPECT_EQ(String("same")->collateWide(u"same"), 0);
    EXPECT_GT(String("b")->collate(String("a")), 0);
    // Unit order puts the surrogate pair of U+10000 before U+FFFF.
    EXPECT_LT(String::fromWide(u"\U00010000")->collateWide(u"\uffff"), 0);

    EXPECT_LT(String("Zebra")->collateLatin1("apple"), 0) << "capitals come first in unit order";
    EXPECT_LT(String("Apple")->collateIgnoreCaseLatin1("zebra"), 0);
    EXPECT_EQ(String::fromWide(u"\u00c9T\u00c9")->collateIgnoreCaseWide(u"\u00e9t\u00e9"), 0);
    EXPECT_EQ(String("ABC")->collateIgnoreCase(String("abc")), 0);
}

TEST_F(Strings, toTerminatedCopiesOnlySlices)
{
    const String whole("hello");
    EXPECT_EQ(whole->toTerminated().get(), whole.get());

    P<IString> parent(whole.get());
    // The slice covers "ell" inside "hello". The byte after it is "o" and not zero, which is why
    // it cannot count as terminated.
    const String slice(adopt<IString>(new CStringSlice(parent, whole->getData() + 1, 3, 3, whole->getEncoding())));
    EXPECT_FALSE(slice->isTerminated());
    const String copy(slice->toTerminated());
    EXPECT_NE(copy.get(), slice.get());
    EXPECT_TRUE(copy->isTerminated());
    EXPECT_TRUE(copy->equalsLatin1("ell", 0, -1));
    EXPECT_EQ(copy->getData()[3], 0);
}

TEST_F(Strings, cursorWalksBatchesBothWays)
{
    std::u16string text;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        text += c;
    // The 26 letters take one byte each and the emoji four, so for the letters index and byte
    // offset are equal.
    text += u"\U0001F600";
    const String string = String::fromWide(text.c_str()).toUTF8();

    std::vector<int32_t> forward = codePointsOf(string);
    ASSERT_EQ(forward.size(), 27u);
    EXPECT_EQ(forward.back(), 0x1F600);

    SStringCursor backward(*string, SStringPosition::END, SStringCursor::BACKWARD);
    std::vector<int32_t> reversed;
    SStringPosition last{};
    while (backward.advance()) {
        reversed.push_back(backward.current());
        // position() names the code point just read, so it is recorded inside the loop; the last
        // one read backward is the "a" at the start.
        last = backward.position();
    }
    EXPECT_EQ(std::vector<int32_t>(reversed.rbegin(), reversed.rend()), forward);
    EXPECT_EQ(last, SStringPosition::START);

    SStringCursor cursor(*string);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(cursor.advance());
    // Twenty advances have read indices 0 to 19.
    EXPECT_EQ(cursor.position(), (SStringPosition{19, 19}));
    // A seek sets what the next advance will read and does not read itself. The two seeks go back
    // a short way, from 19 to 17, and then a long way, from 17 to 2.
    cursor.seek(string->positionOf(17));
    ASSERT_TRUE(cursor.advance());
    EXPECT_EQ(cursor.current(), 'r');
    EXPECT_EQ(cursor.position(), (SStringPosition{17, 17}));
    cursor.seek(string->positionOf(2));
    ASSERT_TRUE(cursor.advance());
    EXPECT_EQ(cursor.current(), 'c');
}

TEST_F(Strings, cursorsWalkTextArguments)
{
    struct Case {
        const char* what;
        SStringCursor cursor;
        std::vector<int32_t> expected;
    };
    static const char latin1Set[] = "a\xe9z";
    // The lone surrogate 0xD800 is expected to be skipped and left out of total(), while the pair
    // before it counts as one code point.
    static const char16_t wideSet[] = u"a\U0001F600\xd800z";
    // The zero ends the set. The value 0x110000, one above the Unicode range, must come through
    // unchanged.
    static const uint32_t codePointSet[] = {0x61, 0x110000, 0x7A, 0};
    Case cases[] = {
        {"latin-1 text", SStringCursor(latin1Set), {0x61, 0xE9, 0x7A}},
        {"wide text", SStringCursor(wideSet), {0x61, 0x1F600, 0x7A}},
        {"latin-1 set", SStringCursor(TCharSet<char>(latin1Set)), {0x61, 0xE9, 0x7A}},
        {"utf-16 set", SStringCursor(TCharSet<char16_t>(wideSet)), {0x61, 0x1F600, 0x7A}},
        {"code point set", SStringCursor(TCharSet<uint32_t>(codePointSet)), {0x61, 0x110000, 0x7A}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> walked;
        while (c.cursor.advance())
            walked.push_back(c.cursor.current());
        EXPECT_EQ(walked, c.expected);
        EXPECT_EQ(c.cursor.total(), 3);
    }

    static const char16_t pairSet[] = u"a\U0001F600z";
    SStringCursor set{TCharSet<char16_t>(pairSet)};
    set.advance();
    set.advance();
    set.advance();
    EXPECT_EQ(set.current(), 'z');
    // The emoji fills units 1 and 2, so "z" is the third code point but sits at unit 3, that is
    // byte offset 6.
    EXPECT_EQ(set.position().m_nByteOffset / 2, 3) << "a member's unit index is its index in the set";
}

TEST_F(Strings, textListsCountUpToTheirEnd)
{
    const char* latin1[] = {"jpg", "jpeg", nullptr};
    const String strings[] = {String("a"), String::emptyUTF8(), String()};
    EXPECT_EQ(TTextList<const char*>(latin1).count(), 2);
    const TTextList<String> list(strings);
    EXPECT_EQ(list.count(), 2) << "an empty text is a member; the null string ends the list";
    EXPECT_TRUE(list.at(1).isEmpty());
    EXPECT_EQ(TCharSet<char>("").count(), 0);
}

TEST_F(Strings, moveAssignmentSwapsWithoutCounting)
{
    String target("old");
    String source("new");
    IString* moved = source.get();
    // Read before the move, so that the check below shows that the assignment neither added nor
    // released a reference.
    const int32_t count = dynamic_cast<CString*>(moved)->getReferenceCount();
    target = std::move(source);
    EXPECT_EQ(target.get(), moved);
    EXPECT_EQ(dynamic_cast<CString*>(moved)->getReferenceCount(), count);
    EXPECT_TRUE(source->equalsLatin1("old", 0, -1)) << "the moved-from value stays a valid string";
    // Moving a string onto itself must leave its text in place.
    target = std::move(target);
    EXPECT_TRUE(target->equalsLatin1("new", 0, -1));
}
