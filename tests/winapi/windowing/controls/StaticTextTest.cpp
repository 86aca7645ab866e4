/*
 * Checks how a text is split into lines and how ampersand marks are taken out of it. The line
 * breaker measures through a function handed to it, so a fixed width per character stands in for a
 * font and each case can be worked out by hand. It answers with start and length pairs into the
 * source text, which linesOf cuts out for comparison with the expected strings.
 */
#include "winapi/windowing/controls/StaticText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using winapi::breakTextLines;
using winapi::TextLine;

namespace {

// Every character is 10 pixels wide.
int tenPerCharacter(std::u16string_view text)
{
    return static_cast<int>(text.size()) * 10;
}

std::vector<std::u16string> linesOf(std::u16string_view text, int width, bool wrapWords)
{
    std::vector<std::u16string> lines;
    for (const TextLine& line : breakTextLines(text, width, wrapWords, tenPerCharacter))
        lines.emplace_back(text.substr(line.start, line.length));
    return lines;
}

struct BreakCase {
    const char* name;
    std::u16string text;
    int width;
    bool wrapWords;
    std::vector<std::u16string> lines;
};

TEST(StaticText, breaksLinesAtFittingSpacesAndLineEnds)
{
    // At 10 pixels a character "ab cd" takes 50, so a width of 50 holds it exactly, while 40
    // breaks it and drops the space.
    const BreakCase cases[] = {
        {"empty text is one line", u"", 100, true, {u""}},
        {"fits whole", u"ab cd", 50, true, {u"ab cd"}},
        {"two words that do not fit together", u"ab cd", 40, true, {u"ab", u"cd"}},
        {"takes as many words as fit", u"ab cd ef gh", 50, true, {u"ab cd", u"ef gh"}},
        {"a word wider than the width stands alone", u"abcdefgh ij", 30, true, {u"abcdefgh", u"ij"}},
        {"tab separates words", u"ab\tcd", 30, true, {u"ab", u"cd"}},
        {"line feed always ends a line", u"ab\ncd", 500, true, {u"ab", u"cd"}},
        {"carriage return ends a line", u"ab\rcd", 500, true, {u"ab", u"cd"}},
        {"a pair is one break", u"ab\r\ncd", 500, true, {u"ab", u"cd"}},
        {"two line feeds make an empty line", u"ab\n\ncd", 500, true, {u"ab", u"", u"cd"}},
        {"a final line feed adds no line", u"ab\n", 500, true, {u"ab"}},
        {"without word wrap only line ends break", u"ab cd ef\ngh", 20, false, {u"ab cd ef", u"gh"}},
    };
    for (const BreakCase& each : cases)
        EXPECT_EQ(linesOf(each.text, each.width, each.wrapWords), each.lines) << each.name;
}

TEST(StaticText, dropsSinglePrefixMarksAndKeepsDoubledOnes)
{
    EXPECT_EQ(winapi::withoutPrefixes(u"&Open"), u"Open");
    EXPECT_EQ(winapi::withoutPrefixes(u"Salt && pepper"), u"Salt & pepper");
    // The first two ampersands become one, the third is dropped before "b", and the last is
    // dropped with nothing after it.
    EXPECT_EQ(winapi::withoutPrefixes(u"a&&&b&"), u"a&b");
    EXPECT_EQ(winapi::withoutPrefixes(u"none"), u"none");
}

}
