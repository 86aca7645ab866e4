/*
 * Cuts strings into tokens at delimiters given as a character, a text, a set or a list, with case
 * compared or ignored. Each token call takes a position by reference, returns the token that
 * starts there and moves the position past the delimiter, so the position is what links one call
 * to the next. The last token leaves the position at END, and the call after it returns no string.
 * Two table tests and the test with a given start hand their call to expectTokens, which runs this
 * loop and compares tokens, slices and reported indexes; they repeat it for the encodings that can
 * hold the text.
 */
#include "StringTestSupport.h"
#include "korvo/CharTables.h"
#include "korvo/StringClasses.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using stringtest::encodingsOf;

namespace {

class StringTokens : public testing::Test {
protected:
};

// Brings a token of any encoding to UTF-16, so one expected literal serves for all of them. The
// length comes from the byte count, two bytes a unit, and not from a terminator.
std::u16string utf16Of(const String& string)
{
    // The local keeps the converted string alive until its units are copied into the result.
    const String wide = string.toUTF16();
    return {reinterpret_cast<const char16_t*>(wide->getData()), static_cast<size_t>(wide->byteLength() / 2)};
}

// One call of a token operation: the next token, empty when there is none.
using NextToken = std::function<P<IString>(const IString&, SStringPosition&, int32_t* which)>;

// Walks the string from `start` to the end, collecting the tokens and what
// each call reported as which; the walk must end with no string at END.
void expectTokens(const String& string, const NextToken& next, const std::vector<std::u16string>& expected,
                  const std::vector<int32_t>& expectedWhich = {}, SStringPosition start = SStringPosition::START)
{
    SStringPosition position = start;
    std::vector<std::u16string> tokens;
    std::vector<int32_t> which;
    // The <= allows one call more than there are expected tokens. With two expected, the third
    // call should return null and leave through the break; if it returns a token instead, the loop
    // still stops and the comparison of the tokens fails, so a walk that never ends cannot hang
    // the test.
    while (tokens.size() <= expected.size()) {
        // 99 marks a value the call did not write, because several forms have no which parameter
        // and ignore the pointer.
        int32_t matched = 99;
        const P<IString> token = next(*string, position, &matched);
        if (!token) {
            // At the end a form that reports which must have written -1; one that leaves the 99
            // alone is accepted as well.
            EXPECT_EQ(matched == 99 ? -1 : matched, -1);
            break;
        }
        // A token is a slice of the searched string's bytes.
        EXPECT_GE(token->getData(), string->getData());
        // The ends may be equal, as the last token reaches up to the end of the string and an
        // empty one after a closing delimiter starts there.
        EXPECT_LE(token->getData() + token->byteLength(), string->getData() + string->byteLength());
        tokens.push_back(utf16Of(String(token)));
        // Forms without which store the 99 here. That does no harm, because their cases pass no
        // expected indexes.
        which.push_back(matched);
    }
    EXPECT_EQ(tokens, expected);
    // The position must be at END and not merely past the last delimiter, since END is what tells
    // an empty last token still to come from a finished walk.
    EXPECT_EQ(position, SStringPosition::END);
    // An empty list means that the indexes are not compared, not that none are expected.
    if (!expectedWhich.empty()) {
        EXPECT_EQ(which, expectedWhich);
    }
}

// Runs the same single comma through the character, text, set and list forms, which must agree on
// the tokens whatever type the delimiter has and whatever encoding the string has.
TEST_F(StringTokens, everyDelimiterFormCutsTheSameTokens)
{
    struct Case {
        std::u16string string;
        std::vector<std::u16string> tokens;
    };
    // A string with n delimiters has n + 1 tokens, empty ones included: "a,,b" has two commas and
    // gives "a", "" and "b", a lone "," gives two empty tokens, and the empty string gives one
    // empty token rather than none.
    const Case cases[] = {
        {u"a,b", {u"a", u"b"}},
        {u"a,,b", {u"a", u"", u"b"}},
        {u",a,", {u"", u"a", u""}},
        {u",", {u"", u""}},
        {u"", {u""}},
        {u"abc", {u"abc"}},
        {u"\U0001F600,\u00e4,\U0001F601", {u"\U0001F600", u"\u00e4", u"\U0001F601"}},
    };
    // Text lists carry no count. A null pointer ends the lists of plain texts, and a null String
    // ends the list of strings.
    const char16_t* wideList[] = {u",", nullptr};
    const char* latin1List[] = {",", nullptr};
    const String stringList[] = {String::fromWide(u",").toUTF8(), String()};
    const String comma = String(",");
    // Adapts the differing signatures to NextToken. The lambdas that capture do so by reference,
    // so the lists and the comma must be declared before this table and outlive the walks below.
    const std::pair<const char*, NextToken> forms[] = {
        {"nextTokenChar", [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenChar(p, ','); }},
        {"nextTokenCharIgnoreCase",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenCharIgnoreCase(p, ','); }},
        {"nextTokenWide", [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenWide(p, u","); }},
        {"nextTokenLatin1",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenLatin1(p, ","); }},
        {"nextToken", [&](const IString& s, SStringPosition& p, int32_t*) { return s.nextToken(p, comma); }},
        {"nextTokenIgnoreCaseWide",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenIgnoreCaseWide(p, u","); }},
        {"nextTokenIgnoreCaseLatin1",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenIgnoreCaseLatin1(p, ","); }},
        {"nextTokenIgnoreCase",
         [&](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenIgnoreCase(p, comma); }},
        {"nextTokenAnyChar (UTF-16 set)",
         [](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyChar(p, TCharSet<char16_t>(u","), w);
         }},
        {"nextTokenAnyChar (Latin-1 set)",
         [](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyChar(p, TCharSet<char>(","), w);
         }},
        {"nextTokenAnyCharIgnoreCase (code point set)",
         [](const IString& s, SStringPosition& p, int32_t* w) {
             // The zero ends the set, as the constructor gets the array without a count.
             const uint32_t set[] = {',', 0};
             return s.nextTokenAnyCharIgnoreCase(p, TCharSet<uint32_t>(set), w);
         }},
        {"nextTokenAnyText (wide list)",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyText(p, TTextList<const char16_t*>(wideList), w);
         }},
        {"nextTokenAnyText (Latin-1 list)",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyText(p, TTextList<const char*>(latin1List), w);
         }},
        {"nextTokenAnyTextIgnoreCase (String list)",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyTextIgnoreCase(p, TTextList<String>(stringList), w);
         }},
    };
    for (const Case& c : cases) {
        for (const String& string : encodingsOf(c.string)) {
            for (const auto& [name, next] : forms) {
                // The index of the case, taken from its address in the array, goes into the trace,
                // because the UTF-16 text itself cannot be appended to a std::string.
                SCOPED_TRACE(std::string(name) + " in " + string->getEncoding()->getName() + ", case "
                             + std::to_string(&c - cases));
                expectTokens(string, next, c.tokens);
            }
        }
    }
}

TEST_F(StringTokens, textDelimitersCaseAndWhich)
{
    struct Case {
        const char* name;
        std::u16string string;
        NextToken next;
        std::vector<std::u16string> tokens;
        std::vector<int32_t> which;
    };
    // Both texts match at the "-" of "->". The longer one stands first and wins, so "a->b-c" gives
    // "a", "b", "c" with indexes 0 and 1; if "-" won, the second token would be ">b".
    const char16_t* arrows[] = {u"->", u"-", nullptr};
    const char* separators[] = {";", ",", nullptr};
    // The capital "X" has to match the small "x" of "1x2", which reports index 1, and the emoji
    // after the "2" then reports index 0.
    const String emoji[] = {String::fromWide(u"\U0001F600"), String::fromWide(u"X"), String()};
    // The index reported as which is that of the delimiter that ended the token, so a last token,
    // ended by the end of the string, reports -1. In "a:" the single colon must not pass for the
    // start of "::" and stays in the token. The Kelvin sign U+212A folds to "k", so a Latin-1 "K"
    // has to match a character that Latin-1 cannot hold.
    const Case cases[] = {
        {"two-character delimiter",
         u"a::b::",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenLatin1(p, "::"); },
         {u"a", u"b", u""},
         {}},
        {"delimiter at the very end is not cut short",
         u"a:",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenLatin1(p, "::"); },
         {u"a:"},
         {}},
        {"exact case",
         u"aXbxc",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenWide(p, u"x"); },
         {u"aXb", u"c"},
         {}},
        {"ignoring case",
         u"aXbxc",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenIgnoreCaseWide(p, u"x"); },
         {u"a", u"b", u"c"},
         {}},
        {"ignoring case of non-ASCII letters",
         u"a\u00c4b\u00e4c",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenCharIgnoreCase(p, 0xE4); },
         {u"a", u"b", u"c"},
         {}},
        {"Kelvin sign",
         u"1\u212a2k3",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenIgnoreCaseLatin1(p, "K"); },
         {u"1", u"2", u"3"},
         {}},
        {"surrogate pair delimiter",
         u"a\U0001F600b\U0001F600",
         [](const IString& s, SStringPosition& p, int32_t*) { return s.nextTokenWide(p, u"\U0001F600"); },
         {u"a", u"b", u""},
         {}},
        {"set members",
         u"a;b,c",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             // The index counts the characters of the set: ";" is 0 and "," is 1.
             return s.nextTokenAnyChar(p, TCharSet<char>(";,"), w);
         },
         {u"a", u"b", u"c"},
         {0, 1, -1}},
        {"list: the earlier text wins a tie",
         u"a->b-c",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyText(p, TTextList<const char16_t*>(arrows), w);
         },
         {u"a", u"b", u"c"},
         {0, 1, -1}},
        {"list of Latin-1 texts",
         u";a,",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyText(p, TTextList<const char*>(separators), w);
         },
         {u"", u"a", u""},
         {0, 1, -1}},
        {"list ignoring case",
         u"1x2\U0001F6003",
         [&](const IString& s, SStringPosition& p, int32_t* w) {
             return s.nextTokenAnyTextIgnoreCase(p, TTextList<String>(emoji), w);
         },
         {u"1", u"2", u"3"},
         {1, 0, -1}},
    };
    for (const Case& c : cases) {
        for (const String& string : encodingsOf(c.string)) {
            SCOPED_TRACE(std::string(c.name) + " in " + string->getEncoding()->getName());
            expectTokens(string, c.next, c.tokens, c.which);
        }
    }
}

// Covers calls that start at END, where there is nothing left to cut but the output parameter
// still has to be written.
TEST_F(StringTokens, atEndThereIsNoTokenAndWhichIsCleared)
{
    const String string("a,b");
    SStringPosition position = SStringPosition::END;
    // Any value other than -1 would do; it shows that the call really writes the result. It is set
    // again before the second call for the same reason.
    int32_t which = 7;
    EXPECT_FALSE(string->nextTokenAnyChar(position, TCharSet<char>(","), &which));
    EXPECT_EQ(which, -1);
    which = 7;
    const char* list[] = {",", nullptr};
    EXPECT_FALSE(string->nextTokenAnyTextIgnoreCase(position, TTextList<const char*>(list), &which));
    EXPECT_EQ(which, -1);
    EXPECT_FALSE(string->nextTokenLatin1(position, ","));
    EXPECT_FALSE(string->nextTokenChar(position, ','));
    EXPECT_EQ(position, SStringPosition::END);
}

// The token loop of value-class users ends on the null string.
TEST_F(StringTokens, valueClassSeesTheEndAsTheNullString)
{
    const String string = String::fromWide(u"a,,b").toUTF8();
    SStringPosition position = SStringPosition::START;
    std::vector<std::u16string> tokens;
    // The loop must test for null and not for emptiness: the token between the two commas of
    // "a,,b" is empty but not null, and the walk goes on after it.
    for (String token = string.nextTokenChar(position, ','); token.isNotNull();
         token = string.nextTokenChar(position, ','))
        tokens.push_back(utf16Of(token));
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"a", u"", u"b"}));
    // Calling again after the end stays harmless and gives the null string once more.
    EXPECT_TRUE(string.nextTokenChar(position, ',').isNull());
}

// Tokens may start from any position of the string, not only from START.
TEST_F(StringTokens, walkStartsAtTheGivenPosition)
{
    // The characters before the colon take a different number of code units in each encoding, six
    // in UTF-8, three in UTF-16 and two in UTF-32, so the start cannot be a fixed index and is
    // searched for in each string.
    for (const String& string : encodingsOf(u"\u00e4\U0001F600:x:y")) {
        const SStringPosition colon = string->findCharFromPosition(':', SStringPosition::START);
        ASSERT_FALSE(colon.isEnd());
        const NextToken next = [](const IString& s, SStringPosition& p, int32_t*) {
            return s.nextTokenChar(p, ':');
        };
        // One character past the colon. A walk from the colon itself would begin with an empty
        // token.
        expectTokens(string, next, {u"x", u"y"}, {}, string->positionAt(colon, 1));
    }
}

}
