/*
 * Feeds texts to CKeyCombination and compares the resulting key codes, the error descriptions and
 * the printed form. A text is split at "+", the blanks around each piece are dropped, "&#decimal;"
 * escapes are replaced and the result is looked up as a key name. The lookup needs a global
 * keyboard manager, so the fixture installs one, and the last test shows what happens without it.
 * Codes and texts are compared as plain values through the helpers of KeyTestSupport.h.
 */
#include "korvo/KeyCombination.h"
#include "KeyTestSupport.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "support/TestKeyboardManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvotest::asciiOf;
using korvotest::keysOf;
using testsupport::CTestKeyboardManager;

namespace {

const char* const emptyKeyError = "Error parsing key combination: empty key id.";
const char* const invalidEscapeError = "Error parsing key combination: invalid escape sequence.";
const char* const invalidKeyError = "Error parsing key combination: invalid key id.";

// The description of the CParseError the text throws; "" when it parses.
std::string parseErrorOf(const String& text)
{
    // Catches CParseError only; any other exception leaves the helper and fails the test.
    try {
        CKeyCombination combination(text);
    } catch (const CParseError& error) {
        return asciiOf(error.getDescription());
    }
    return "";
}

// Keeps a keyboard manager installed for the length of each test.
class KeyCombination : public testing::Test {
protected:
    // Key names are matched through the case mappings.

    testsupport::ScopedGlobalKeyboardManager m_keyboard{adopt<IKeyboardManager>(new CTestKeyboardManager)};
};

TEST_F(KeyCombination, parsesKeyNamesAndEscapes)
{
    struct Case {
        const char* text;
        std::vector<int32_t> keys;
    };
    // A zero escape adds no character, and one without digits counts as zero, so "Control&#0;" and
    // "Control&#;" both still name Control. Leading zeros do not matter either. 0x10FFFF is the
    // last Unicode code point and therefore the largest escape accepted.
    const Case cases[] = {
        {"F1", {CTestKeyboardManager::f1}},
        {"Control+s", {CTestKeyboardManager::control, 's'}},
        {"Shift + Tab", {CTestKeyboardManager::shift, CTestKeyboardManager::tab}},
        {"   Control   +   s   ", {CTestKeyboardManager::control, 's'}},
        // Names ignore case; a one-character name keeps its own code.
        {"CONTROL+f10", {CTestKeyboardManager::control, CTestKeyboardManager::f10}},
        {"control+S", {CTestKeyboardManager::control, 'S'}},
        {"s+s", {'s', 's'}},
        {"1+Space", {'1', CTestKeyboardManager::space}},
        {"&#43;", {'+'}},
        {"Control+&#43;", {CTestKeyboardManager::control, '+'}},
        {"&#38;", {'&'}},
        {"&#44;", {','}},
        {"&#67;ontrol", {CTestKeyboardManager::control}},
        {"Sp&#97;ce", {CTestKeyboardManager::space}},
        {"&#0000000000000000043;", {'+'}},
        {"Control&#0;", {CTestKeyboardManager::control}},
        {"Control&#;", {CTestKeyboardManager::control}},
        // Blanks are stripped before the escapes are read.
        {"a+&#32;", {'a', ' '}},
        // Only the blank is stripped, not a tab.
        {"\t", {CTestKeyboardManager::tab}},
        {"&#8364;", {0x20AC}},
        {"&#128512;", {0x1F600}},
        {"&#1114111;", {0x10FFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseErrorOf(c.text), "");
        // The constructor below would throw for a text that does not parse and end the whole test,
        // so the row is left here.
        if (HasFailure())
            continue;
        const P<CKeyCombination> combination = adopt(new CKeyCombination(c.text));
        EXPECT_EQ(keysOf(*combination), c.keys);
    }
}

TEST_F(KeyCombination, rejectsBadTexts)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A piece is tested for being empty before its escapes are replaced, which is why "&#0;" is an
    // invalid key and not an empty one. 55296 and 57343 are the ends of the surrogate range, and
    // 1114112 is one past the last code point. In "a;&#" the semicolon stands before the escape
    // and does not close it. The "\xA0" literal is split from "Control" because C is a hex digit
    // and would become part of the escape.
    const Case cases[] = {
        {"Control+", emptyKeyError},
        {"", emptyKeyError},
        {"   ", emptyKeyError},
        {"+s", emptyKeyError},
        {"Control++s", emptyKeyError},
        {"Control+ +s", emptyKeyError},
        {"+", emptyKeyError},
        {"A&#x41;", invalidEscapeError},
        {"&#43", invalidEscapeError},
        {"&43;", invalidEscapeError},
        {"&;", invalidEscapeError},
        {"&", invalidEscapeError},
        {"&#4 3;", invalidEscapeError},
        {"&#-1;", invalidEscapeError},
        {"&#+1;", invalidEscapeError},
        {"a;&#", invalidEscapeError},
        {"&#1114112;", invalidEscapeError},
        {"&#55296;", invalidEscapeError},
        {"&#57343;", invalidEscapeError},
        {"Ctrl+s", invalidKeyError},
        {"Contro l", invalidKeyError},
        {"\xA0"
         "Control",
         invalidKeyError},
        // The "&" an escape inserts is not read again.
        {"&#38;#43;", invalidKeyError},
        {"&#0;", invalidKeyError},
        {"&#65;&#66;ort", invalidKeyError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseErrorOf(c.text), c.error);
    }
}

TEST_F(KeyCombination, escapeBeyondLastCodePointIsInvalid)
{
    // Fault: "&#99999999999;" overflowed the integer instead of failing as an invalid escape.
    EXPECT_EQ(parseErrorOf("&#99999999999;"), invalidEscapeError);
    // Sixty nines exceed 64-bit integers as well, so a wider type alone would not be enough to
    // reject them.
    EXPECT_EQ(parseErrorOf(String(("Control+&#" + std::string(60, '9') + ";").c_str())), invalidEscapeError);
    // 4294967339 is 2^32 + 43; cut to 32 bits it would be 43 and pass as "+".
    EXPECT_EQ(parseErrorOf("&#4294967339;"), invalidEscapeError);
}

TEST_F(KeyCombination, textFormEscapesNamesAndParsesBack)
{
    struct Case {
        const char* text;
        const char* printed;
    };
    // Names come back in the keyboard manager's spelling, while one-character keys keep their
    // case. "+" and "&" are printed as escapes because they would otherwise be read as separator
    // and escape start; a comma has no meaning inside a single combination and stays as it is.
    const Case cases[] = {
        {"Control + s", "Control+s"},
        {"control+S", "Control+S"},
        {"f1", "F1"},
        {"s+s", "s+s"},
        {"Sp&#97;ce+Tab", "Space+Tab"},
        {"&#43;", "&#43;"},
        {"&#38;", "&#38;"},
        {"&#38;+Control+&#43;", "&#38;+Control+&#43;"},
        {"&#44;", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CKeyCombination> combination = adopt(new CKeyCombination(c.text));
        const String printed = combination->toString();
        EXPECT_EQ(asciiOf(printed), c.printed);
        // The printed text must parse back to the same keys, which fails as soon as a special
        // character is printed without its escape.
        const P<CKeyCombination> again = adopt(new CKeyCombination(printed));
        EXPECT_EQ(keysOf(*again), keysOf(*combination));
    }
}

TEST(KeyCombinationWithoutKeyboard, parsingNeedsTheKeyboardService)
{
    // A manager left installed by an earlier test would make the next check meaningless.
    ASSERT_FALSE(IKeyboardManager::global);
    EXPECT_THROW(CKeyCombination("Control+s"), CError);
    // Declared outside the inner scope so that the combination outlives the keyboard manager it
    // was parsed with.
    P<CKeyCombination> combination;
    {
        testsupport::ScopedGlobalKeyboardManager keyboard(adopt<IKeyboardManager>(new CTestKeyboardManager));
        combination = adopt(new CKeyCombination("Control+s"));
    }
    // Without a manager there are no key names to print, so toString falls back to the text of the
    // base class instead of throwing.
    EXPECT_EQ(combination->toString(), combination->CObject::toString());
}

}
