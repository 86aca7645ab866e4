/*
 * Checks how many lines a text takes when it is wrapped at words to a width in pixels. The
 * measuring function is passed in, here ten pixels per character, so the results depend on no font
 * or device context. One test compares the counts, the other records which pieces of the text get
 * measured.
 */
#include "korvo/gui/native/controls/WrappedLineCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvo::gui::win32::countWrappedLines;

namespace {

// Every character is 10 pixels wide.
int32_t tenPerCharacter(std::u16string_view text)
{
    return static_cast<int32_t>(text.size()) * 10;
}

TEST(WrappedLineCount, countsTheLinesAtAWidth)
{
    // At ten pixels a character, ab cd is 50 wide: it fits 50 and breaks at 49. A word wider than
    // the line is not split, an empty text is one line, and a line feed at the very end starts no
    // further line.
    const struct {
        const char* name;
        std::u16string text;
        int32_t width;
        int32_t lines;
    } cases[] = {
        {"empty text", u"", 100, 1},
        {"width below 1", u"ab cd ef", 0, 1},
        {"fits whole", u"ab cd", 50, 1},
        {"two words not fitting together", u"ab cd", 49, 2},
        {"as many words as fit", u"ab cd ef gh", 50, 2},
        {"a long word alone", u"abcdefgh ij", 30, 2},
        {"a long word between short ones", u"a abcdefgh b", 30, 3},
        {"tab separates", u"ab\tcd", 30, 2},
        {"final line feed", u"ab\n", 500, 1},
        {"line feed", u"ab\ncd", 500, 2},
        {"carriage return", u"ab\rcd", 500, 2},
        {"pair counts once", u"ab\r\ncd", 500, 2},
        {"empty line between", u"ab\n\ncd", 500, 3},
        {"line feed after a wrap", u"ab cd\nef", 30, 3},
    };
    for (const auto& each : cases)
        EXPECT_EQ(countWrappedLines(each.text, each.width, tenPerCharacter), each.lines) << each.name;
}

TEST(WrappedLineCount, measuresOnlyFromTheLineStart)
{
    std::vector<std::u16string> measured;
    countWrappedLines(u"ab cd ef", 40, [&](std::u16string_view piece) {
        measured.emplace_back(piece);
        return tenPerCharacter(piece);
    });
    // ab cd is 50 wide and passes 40, so the second line starts at cd and is measured from there.
    // A line's first word is not measured alone, as it stays there whatever its width.
    EXPECT_EQ(measured, (std::vector<std::u16string>{u"ab cd", u"cd ef"}));
}

}
