/*
 * Checks how CTextTools breaks, measures and draws plain and styled text, using fonts with chosen
 * widths and metrics so that the expected numbers can be worked out by hand. linesOf drives
 * nextLine through a text, and its lines are compared with written tables and with referenceLines,
 * a simple breaker that measures each candidate. The tools work either on a recording context,
 * whose font, calls and measurement count the tests inspect, or on a window of the fake window
 * system. Drawing may go to a second context, whose own font must be back in place afterwards.
 */
#include "korvo/gui/widgets/CTextTools.h"

#include "TextTestDoubles.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CRunStyles;
using korvotest::CTextDraw;
using korvotest::CTextFont;
using korvotest::STextRun;

namespace {

String text(const std::string& utf8Text)
{
    return fromUtf8(utf8Text);
}

// The font's height is ascent, descent and external leading added up. The tools report the ascent
// as it is and the other two together as the descent, so 8, 2, 1 reads as height 11, ascent 8,
// descent 3.
P<CTextFont> makeFont(int32_t characterWidth, int32_t ascent, int32_t descent, int32_t externalLeading,
                      std::map<char16_t, int32_t> ownWidths = {})
{
    return adopt(new CTextFont(characterWidth, ascent, descent, externalLeading, std::move(ownWidths)));
}

// One broken line without the separator that ended it. The defaulted comparison lets whole vectors
// of lines be compared at once, and the stream operator below makes a failed comparison readable.
struct SLine {
    std::string text;
    int32_t width;
    friend bool operator==(const SLine&, const SLine&) = default;
};

std::ostream& operator<<(std::ostream& out, const SLine& line)
{
    return out << '"' << line.text << "\" " << line.width;
}

// nextLine moves position forward by reference and returns a null string once the text is used up.
// An empty line, as between two LFs, is a string that is not null, so it is collected and does not
// end the loop.
std::vector<SLine> linesOf(CTextTools& tools, const String& whole, int32_t maxWidth, ITextStyles* styles = nullptr)
{
    std::vector<SLine> lines;
    SStringPosition position = SStringPosition::START;
    int32_t width = -1;
    for (String line = tools.nextLine(position, whole, styles, maxWidth, nullptr, &width, nullptr, nullptr);
         line.isNotNull();
         line = tools.nextLine(position, whole, styles, maxWidth, nullptr, &width, nullptr, nullptr))
        lines.push_back({utf8(line), width});
    return lines;
}

// The breaking rules as plain loops over the text, one measurement per
// candidate; a position past the last character is the end.
std::vector<SLine> referenceLines(const std::string& whole, int32_t maxWidth, const CTextFont& font)
{
    // The reference works on bytes, so its index arithmetic needs one byte per character. The
    // texts given to it are pure ASCII.
    const auto widthOf = [&](const std::string& part) { return font.widthOf(text(part)); };
    std::vector<SLine> lines;
    size_t position = 0;
    // Nothing is left after a separator at the very end, so "abc\n" gives one line: position
    // becomes 4, the size, and the loop stops.
    while (position < whole.size()) {
        const size_t start = position;
        SLine line;
        // Tells whether some candidate of this line has fitted; lastBreak has a meaning only once
        // this is true.
        bool fitted = false;
        size_t lastBreak = 0;
        while (true) {
            const size_t separator = whole.find_first_of("\r\n \t", position);
            const bool atEnd = separator == std::string::npos;
            const size_t stop = atEnd ? whole.size() : separator;
            // The candidate runs from the line's start, not from the last word, so separators
            // inside the line count towards its width.
            const std::string candidate = whole.substr(start, stop - start);
            const int32_t width = widthOf(candidate);
            // A width equal to maxWidth still fits. For "one two three" within 70, "one two" is 70
            // and is kept, while the whole text at 130 is too wide, so the next line starts at
            // index 8.
            if (width > maxWidth) {
                if (fitted) {
                    // Goes back to just after the separator where the last fitting candidate
                    // stopped. One separator is swallowed and a second blank stays: "abc  d"
                    // within 35 gives "abc" and then " d".
                    position = lastBreak + 1;
                } else {
                    // Not even the first word fits, so it becomes a line of its own at full width.
                    // Without this the position would never move on and the loop would not end.
                    line = {candidate, width};
                    position = atEnd ? whole.size() : separator + 1;
                }
                break;
            }
            line = {candidate, width};
            fitted = true;
            lastBreak = stop;
            if (atEnd) {
                position = whole.size();
                break;
            }
            position = separator + 1;
            // A line break ends the line even when more would fit. CR and LF each count as one, so
            // "ab\r\ncd" has an empty line between its words.
            if (whole[separator] == '\r' || whole[separator] == '\n')
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

class TextToolsOnAContext : public testing::Test {
protected:
    // This body runs after the member initialisers, so tools already exists when the context gets
    // its font. Tests also swap context->font later, which works because the tools look at the
    // font when they measure.
    TextToolsOnAContext() { context->font = font; }

    // Declared ahead of tools, whose initialiser needs it; members are initialised in declaration
    // order.
    P<CTextDraw> context = adopt(new CTextDraw);
    // 10 pixels per character; a line is 8 + 2 + 1 high.
    P<CTextFont> font = makeFont(10, 8, 2, 1);
    P<CTextTools> tools = adopt(new CTextTools(context.get()));
};

TEST_F(TextToolsOnAContext, breaksLinesAtBlanksTabsAndLineBreaks)
{
    // With 10 pixels per character a width is ten times the length: "one two" has 7 characters and
    // needs 70, so at 69 it breaks after "one".
    const struct {
        const char* name;
        std::string text;
        int32_t maxWidth;
        std::vector<SLine> lines;
    } cases[] = {
        {"one word wider than the width", "abcdefghij", 50, {{"abcdefghij", 100}}},
        {"third word on the next line", "one two three", 70, {{"one two", 70}, {"three", 50}}},
        {"one pixel short", "one two three", 69, {{"one", 30}, {"two", 30}, {"three", 50}}},
        {"exactly the width fits", "abc de", 60, {{"abc de", 60}}},
        {"second of two blanks starts the line", "abc  d", 35, {{"abc", 30}, {" d", 20}}},
        {"LF ends a line that would fit", "ab\ncd", 1000, {{"ab", 20}, {"cd", 20}}},
        {"CR LF gives an empty line", "ab\r\ncd", 1000, {{"ab", 20}, {"", 0}, {"cd", 20}}},
        {"two LFs give an empty line", "ab\n\ncd", 1000, {{"ab", 20}, {"", 0}, {"cd", 20}}},
        {"TAB breaks", "ab\tcd", 30, {{"ab", 20}, {"cd", 20}}},
        {"TAB is kept inside a fitting line", "ab\tcd", 50, {{"ab\tcd", 50}}},
        {"wide word between short ones", "a bbbbbbb c", 30, {{"a", 10}, {"bbbbbbb", 70}, {"c", 10}}},
        {"leading blank", " ab", 100, {{" ab", 30}}},
        {"width 0: every word alone", "ab cd", 0, {{"ab", 20}, {"cd", 20}}},
        {"negative width: every word alone", "ab cd", -5, {{"ab", 20}, {"cd", 20}}},
        {"trailing blank kept when it fits", "abc ", 40, {{"abc ", 40}}},
        // A separator at the very end that falls at a break used to leave an extra empty line.
        {"trailing blank at a break", "abc ", 30, {{"abc", 30}}},
        {"trailing LF", "abc\n", 100, {{"abc", 30}}},
        {"only an LF", "\n", 100, {{"", 0}}},
        {"empty text", "", 100, {}},
        {"many lines", "aa bb cc dd ee ff gg", 50, {{"aa bb", 50}, {"cc dd", 50}, {"ee ff", 50}, {"gg", 20}}},
    };
    for (const auto& entry : cases) {
        // New tools for each case keep a result from depending on the cases that ran before it.
        const P<CTextTools> fresh = adopt(new CTextTools(context.get()));
        EXPECT_EQ(linesOf(*fresh, text(entry.text), entry.maxWidth), entry.lines) << entry.name;
    }
}

TEST_F(TextToolsOnAContext, nextLineMovesThePositionPastTheSeparator)
{
    const String whole = text("one two\nthree");
    // Within 35 pixels three characters fit. "one" ends at the blank, index 3, so the position
    // becomes 4; "two" ends at the LF, index 7, so it becomes 8. "three" needs 50 and is taken
    // whole, after which the next call returns null.
    SStringPosition position = SStringPosition::START;
    EXPECT_EQ(utf8(tools->nextLine(position, whole, nullptr, 35, nullptr, nullptr, nullptr, nullptr)), "one");
    EXPECT_EQ(position.m_nIndex, 4);
    EXPECT_EQ(utf8(tools->nextLine(position, whole, nullptr, 35, nullptr, nullptr, nullptr, nullptr)), "two");
    EXPECT_EQ(position.m_nIndex, 8);
    EXPECT_EQ(utf8(tools->nextLine(position, whole, nullptr, 35, nullptr, nullptr, nullptr, nullptr)), "three");
    EXPECT_TRUE(position.isEnd()) << "a line wider than the width leaves the position at the end";
    EXPECT_TRUE(tools->nextLine(position, whole, nullptr, 35, nullptr, nullptr, nullptr, nullptr).isNull());
}

TEST_F(TextToolsOnAContext, nextLineReportsTheLinesMetrics)
{
    SStringPosition position = SStringPosition::START;
    int32_t width = -1;
    int32_t ascent = -1;
    int32_t descent = -1;
    // Starts out set, so the check below can see that nextLine clears it for a text without
    // styles. The numbers start at -1 for the same reason: one that is not written stays visible.
    P<ITextStyles> lineStyles = adopt<ITextStyles>(new CRunStyles(text("x"), {}));
    EXPECT_EQ(utf8(tools->nextLine(position, text("ab cd"), nullptr, 25, &lineStyles, &width, &ascent, &descent)),
              "ab");
    EXPECT_EQ(width, 20);
    EXPECT_EQ(ascent, 8);
    EXPECT_EQ(descent, 3) << "the descent counts the external leading";
    EXPECT_FALSE(lineStyles) << "no styles for a plain text";
}

TEST_F(TextToolsOnAContext, findsTheSameLinesAsMeasuringEveryCandidate)
{
    // Uneven widths matter here: with equal ones, a search that guesses the break from the
    // character count would be right too easily. Now "iii" is 12 wide and "mmm" 42.
    const P<CTextFont> uneven = makeFont(10, 8, 2, 0, {{u'i', 4}, {u'm', 14}, {u' ', 6}, {u'\t', 12}});
    context->font = uneven;
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    std::mt19937 random(20261213);
    const char pieces[] = "aaimmi  \t\n\r";
    for (int round = 0; round < 400; ++round) {
        std::string whole;
        const int length = static_cast<int>(random() % 120);
        // The subtraction leaves out the terminating zero of the literal. Of the 11 pieces 5 are
        // separators, so runs of blanks and line breaks, the hard cases, come up often.
        for (int i = 0; i < length; ++i)
            whole += pieces[random() % (sizeof pieces - 1)];
        const auto maxWidth = static_cast<int32_t>(random() % 160);
        // Fresh tools search from the first word; used ones start from their estimate.
        const P<CTextTools> used = round % 2 == 0 ? adopt(new CTextTools(context.get())) : tools;
        ASSERT_EQ(linesOf(*used, text(whole), maxWidth), referenceLines(whole, maxWidth, *uneven))
            << "\"" << whole << "\" within " << maxWidth;
    }
}

// Measuring every candidate from the line's start made a long paragraph cost
// one measurement per word, each as long as the line so far.
TEST_F(TextToolsOnAContext, aLongParagraphIsNotMeasuredOncePerWord)
{
    // 3000 times "ab " and then "end" make 9003 characters, 90030 pixels wide. That fits into
    // 1000000 as one line, for which one measurement per word would mean 3001.
    std::string paragraph;
    for (int word = 0; word < 3000; ++word)
        paragraph += "ab ";
    paragraph += "end";
    const String whole = text(paragraph);

    // The context counts on from whatever was measured before, so the count restarts right before
    // the call it is meant for.
    context->measurements = 0;
    EXPECT_EQ(linesOf(*tools, whole, 1000000).size(), 1u);
    EXPECT_LT(context->measurements, 40) << "one line that fits";

    context->measurements = 0;
    const std::vector<SLine> lines = linesOf(*tools, whole, 290);
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines.front(), (SLine{"ab ab ab ab ab ab ab ab ab ab", 290}));
    EXPECT_LT(context->measurements, 4 * 301) << "lines of ten words";
}

TEST_F(TextToolsOnAContext, measureLineUsesTheContextsFont)
{
    int32_t ascent = -1;
    int32_t descent = -1;
    EXPECT_EQ(tools->measureLine(text("abcd"), nullptr, &ascent, &descent), (CSize{40, 11}));
    EXPECT_EQ(ascent, 8);
    EXPECT_EQ(descent, 3);
    // An empty text has no width but still the full line height, and the metrics may be left out
    // by passing null.
    EXPECT_EQ(tools->measureLine(text(""), nullptr, nullptr, nullptr), (CSize{0, 11}));
}

// A context without a font gave the tools no font to read the metrics of.
TEST_F(TextToolsOnAContext, aContextWithoutFontHasNoMetrics)
{
    context->font = nullptr;
    int32_t ascent = -1;
    int32_t descent = -1;
    // Without a font the context measures with its own characterWidth and lineHeight, here 7 and
    // 13, so three characters give 21. The size is still usable while ascent and descent are
    // reported as 0.
    EXPECT_EQ(tools->measureLine(text("abc"), nullptr, &ascent, &descent), (CSize{21, 13}));
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(descent, 0);
}

TEST_F(TextToolsOnAContext, measureTextAddsTheSpacedLineHeights)
{
    // Lines are 13 high. At spacing 1.5 each takes 19.5, rounded to 20, so three make 60; at 1.1
    // each takes 14.3, rounded to 14, so two make 28, where rounding the sum would give 29. An
    // empty text or a width of 0 or less counts as one line of plain height 13, without the
    // spacing.
    const P<CTextFont> tall = makeFont(10, 10, 3, 0);
    context->font = tall;
    const struct {
        const char* name;
        std::string text;
        int32_t maxWidth;
        double spacing;
        int32_t lines;
        int32_t width;
        int32_t height;
    } cases[] = {
        {"three lines at 1.5", "aa bbb c", 40, 1.5, 3, 30, 60},
        {"one line", "aa bbb c", 100, 1.0, 1, 80, 13},
        {"spacing rounds each line", "a\nb", 100, 1.1, 2, 10, 28},
        {"width 0 gives one empty line", "aa bbb c", 0, 1.5, 1, 0, 13},
        {"negative width too", "aa bbb c", -1, 1.0, 1, 0, 13},
        {"empty text", "", 100, 2.0, 1, 0, 13},
        {"widest line counts", "a\nbbbb\ncc", 100, 1.0, 3, 40, 39},
    };
    for (const auto& entry : cases) {
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(tools->measureText(nullptr, text(entry.text), entry.maxWidth, &width, &height, entry.spacing),
                  entry.lines)
            << entry.name;
        EXPECT_EQ(width, entry.width) << entry.name;
        EXPECT_EQ(height, entry.height) << entry.name;
    }
    EXPECT_EQ(tools->measureText(nullptr, text("a b"), 10, nullptr, nullptr, 1.0), 2) << "out arguments may be null";
}

TEST_F(TextToolsOnAContext, drawTextPlacesTheLinesInTheRectangle)
{
    const P<CTextFont> tenHigh = makeFont(10, 8, 2, 0);
    context->font = tenHigh;
    // Has the same metrics as tenHigh but is a separate object, so the log can tell which font was
    // selected while the layout stays the same.
    const P<CTextFont> other = makeFont(10, 8, 2, 0);
    const P<CTextDraw> target = adopt(new CTextDraw);
    target->name(tenHigh.get(), "tools font");
    target->name(other.get(), "target font");
    target->font = other;
    // Four lines of 10 pixels, 40 in all, centred in a rectangle 100 high.
    tools->drawText(target.get(), {5, 10, 40, 100}, text("aa bb cc dd"), 1.0, 0.5, 0.5);
    // The first line is at 10 + (100 - 40) * 0.5 = 40. The tools have placed the lines vertically
    // themselves, so each call passes 0 for that and 0.5 for the horizontal centring. Clipping is
    // set once around all lines, which is why the single calls are "noclip".
    EXPECT_EQ(target->calls,
              (std::vector<std::string>{
                  "pushClipRect 5,10,40,100",
                  "setFont tools font",
                  "drawTextInRect 5,40,40,100 \"aa\" 0.5 0 noclip",
                  "drawTextInRect 5,50,40,100 \"bb\" 0.5 0 noclip",
                  "drawTextInRect 5,60,40,100 \"cc\" 0.5 0 noclip",
                  "drawTextInRect 5,70,40,100 \"dd\" 0.5 0 noclip",
                  "setFont target font",
                  "popClipRect",
              }));
}

TEST_F(TextToolsOnAContext, drawTextAtTheTopStartsAtTheRectanglesTop)
{
    const P<CTextFont> tall = makeFont(10, 10, 3, 0);
    context->font = tall;
    // Measures and draws on the same context. The second line starts at 7 + 20 = 27, because 13 *
    // 1.5 is 19.5 and rounds to 20. The font was given no name, so it is logged as "font#1", and
    // it is selected and restored even though it is already current.
    tools->drawText(context.get(), {0, 7, 100, 50}, text("a\nb"), 1.5, 0, 0);
    EXPECT_EQ(context->calls,
              (std::vector<std::string>{
                  "pushClipRect 0,7,100,50",
                  "setFont font#1",
                  "drawTextInRect 0,7,100,50 \"a\" 0 0 noclip",
                  "drawTextInRect 0,27,100,50 \"b\" 0 0 noclip",
                  "setFont font#1",
                  "popClipRect",
              }));
}

TEST_F(TextToolsOnAContext, drawTextRestoresFontAndClipWhenDrawingFails)
{
    const P<CTextDraw> target = adopt(new CTextDraw);
    const P<CTextFont> other = makeFont(10, 8, 2, 0);
    target->font = other;
    // The context records the call first and then throws, so the clip and the tools font are in
    // place when the exception leaves drawText. Both have to be undone on the way out, the clip
    // last.
    target->failDrawing = true;
    EXPECT_THROW(tools->drawText(target.get(), {0, 0, 100, 100}, text("ab"), 1.0, 0, 0), CError);
    EXPECT_EQ(target->font.get(), other.get());
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_GE(target->calls.size(), 2u);
    EXPECT_EQ(target->calls.back(), "popClipRect");
}

TEST_F(TextToolsOnAContext, drawLineWithoutStylesUsesTheToolsContextsFont)
{
    const P<CTextDraw> target = adopt(new CTextDraw);
    const P<CTextFont> other = makeFont(10, 8, 2, 0);
    target->name(font.get(), "tools font");
    target->name(other.get(), "target font");
    target->font = other;
    // A single line is drawn at a point, so no clip is pushed. The target's own font must give way
    // to the one of the context the tools measure with, or the drawn width would not match the
    // measured one.
    tools->drawLine(nullptr, target.get(), {3, 4}, text("abc"));
    EXPECT_EQ(target->calls,
              (std::vector<std::string>{"setFont tools font", "drawText 3,4 \"abc\"", "setFont target font"}));
}

class StyledTextOnAContext : public TextToolsOnAContext {
protected:
    // Runs after the base constructor and after narrow and tall are made, so all three fonts
    // exist. The names make the recorded setFont calls readable.
    StyledTextOnAContext()
    {
        context->name(font.get(), "plain");
        context->name(narrow.get(), "narrow");
        context->name(tall.get(), "tall");
    }

    // 5 pixels per character, 12 + 1 high; 10 pixels, 9 + 2 + 3 high.
    P<CTextFont> narrow = makeFont(5, 12, 1, 0);
    P<CTextFont> tall = makeFont(10, 9, 2, 3);
};

TEST_F(StyledTextOnAContext, measureLineSumsTheRunsAndTakesTheLargestMetrics)
{
    const String whole = text("abcdefgh");
    const P<ITextStyles> styles =
        adopt<ITextStyles>(new CRunStyles(whole, {{0, 3, narrow}, {3, 3, nullptr}, {6, 2, tall}}));
    int32_t ascent = -1;
    int32_t descent = -1;
    // The run without a font uses the context's: 3 * 5 + 3 * 10 + 2 * 10 = 65. The height joins
    // the largest ascent, 12 from narrow, with the largest descent, 5 from tall. That makes 17,
    // more than any one of the fonts is high, because the runs share a baseline.
    EXPECT_EQ(tools->measureLine(whole, styles.get(), &ascent, &descent), (CSize{15 + 30 + 20, 12 + 5}));
    EXPECT_EQ(ascent, 12);
    EXPECT_EQ(descent, 5) << "external leading 3 plus descent 2";
    EXPECT_EQ(context->calls,
              (std::vector<std::string>{"setFont narrow", "setFont plain", "setFont tall", "setFont plain"}));
}

TEST_F(StyledTextOnAContext, measureLineGivesTheFontBackWhenMeasuringFails)
{
    const String whole = text("ab");
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(whole, {{0, 2, narrow}}));
    // Measuring throws while narrow is selected, so the context's font has to be restored during
    // unwinding.
    context->failMeasuring = true;
    EXPECT_THROW(tools->measureLine(whole, styles.get(), nullptr, nullptr), CError);
    EXPECT_EQ(context->font.get(), font.get());
}

TEST_F(StyledTextOnAContext, stylesWithoutRunsMeasureAsPlainText)
{
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(text(""), {}));
    int32_t ascent = -1;
    // With no run to take metrics from, the height would be 0; the tools fall back to the
    // context's font and give 11.
    EXPECT_EQ(tools->measureLine(text(""), styles.get(), &ascent, nullptr), (CSize{0, 11}));
    EXPECT_EQ(ascent, 8);
}

TEST_F(StyledTextOnAContext, linesBreakAtTheStyledWidths)
{
    // "bbb" is drawn three times as wide as the rest.
    const P<CTextFont> wide = makeFont(30, 8, 2, 1);
    const String whole = text("aa bbb cc dd");
    const P<ITextStyles> styles =
        adopt<ITextStyles>(new CRunStyles(whole, {{0, 3, nullptr}, {3, 3, wide}, {6, 6, nullptr}}));
    // "aa bbb" is 30 + 90 = 120 and "bbb cc" is 90 + 30 = 120, both over 100. In the plain font
    // "aa bbb cc" would be 90 and fit on one line, so the result shows that the runs' fonts were
    // used.
    EXPECT_EQ(linesOf(*tools, whole, 100, styles.get()),
              (std::vector<SLine>{{"aa", 20}, {"bbb", 90}, {"cc dd", 50}}));

    SStringPosition position = SStringPosition::START;
    // Skips "aa", so that the next line starts inside the text and its styles have to be cut out
    // and moved to start at 0.
    tools->nextLine(position, whole, styles.get(), 100, nullptr, nullptr, nullptr, nullptr);
    P<ITextStyles> lineStyles;
    int32_t ascent = -1;
    EXPECT_EQ(utf8(tools->nextLine(position, whole, styles.get(), 100, &lineStyles, nullptr, &ascent, nullptr)),
              "bbb");
    ASSERT_TRUE(lineStyles);
    EXPECT_TRUE(lineStyles->isCompatibleWithText(text("bbb"))) << "the line's own styles";
    EXPECT_EQ(ascent, 8);
}

TEST_F(StyledTextOnAContext, measureTextUsesTheRunsMetrics)
{
    const String whole = text("ab\ncd");
    // The first run includes the LF, so each line lies within one run. Each line takes the height
    // of its own fonts, 11 for "ab" and 9 + 2 + 3 = 14 for "cd", and not the largest for both.
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(whole, {{0, 3, nullptr}, {3, 2, tall}}));
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(tools->measureText(styles.get(), whole, 100, &width, &height, 1.0), 2);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 11 + 14);
}

TEST_F(StyledTextOnAContext, drawLineDrawsEachRunInItsFontSideBySide)
{
    const String whole = text("abcdefgh");
    const P<ITextStyles> styles =
        adopt<ITextStyles>(new CRunStyles(whole, {{0, 3, narrow}, {3, 3, nullptr}, {6, 2, tall}}));
    const P<CTextDraw> target = adopt(new CTextDraw);
    target->name(font.get(), "plain");
    target->name(narrow.get(), "narrow");
    target->name(tall.get(), "tall");
    const P<CTextFont> own = makeFont(7, 8, 2, 0);
    target->name(own.get(), "own");
    target->font = own;
    tools->drawLine(styles.get(), target.get(), {10, 20}, whole);
    // Each run starts where the one before it ended: 10, then 10 + 15 = 25, then 25 + 30 = 55. The
    // run without a font gets the tools' plain font and not the target's own, which comes back
    // once, after the last run.
    EXPECT_EQ(target->calls,
              (std::vector<std::string>{
                  "setFont narrow",
                  "drawText 10,20 \"abc\"",
                  "setFont plain",
                  "drawText 25,20 \"def\"",
                  "setFont tall",
                  "drawText 55,20 \"gh\"",
                  "setFont own",
              }));
}

TEST_F(StyledTextOnAContext, drawLineGivesTheFontBackWhenDrawingFails)
{
    const String whole = text("ab");
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(whole, {{0, 2, narrow}}));
    const P<CTextDraw> target = adopt(new CTextDraw);
    const P<CTextFont> own = makeFont(7, 8, 2, 0);
    target->font = own;
    target->failDrawing = true;
    EXPECT_THROW(tools->drawLine(styles.get(), target.get(), {0, 0}, whole), CError);
    EXPECT_EQ(target->font.get(), own.get());
}

TEST(TextTools, requiresAWindowOrAContext)
{
    // The casts pick the constructor, since a bare nullptr does not say which pointer type is
    // meant. The exception comes out of the constructor, so adopt is never reached.
    EXPECT_THROW(adopt(new CTextTools(static_cast<IWindow*>(nullptr), nullptr)), CInvalidArgError);
    EXPECT_THROW(adopt(new CTextTools(static_cast<IDraw*>(nullptr))), CInvalidArgError);
}

class TextToolsOnAWindow : public FakeWindowSystemTest {
protected:
    // Joining the frame gives the window its core, which the tools need in order to measure.
    TextToolsOnAWindow() { frame->addChild(window.get(), nullptr); }

    P<CTestWindow> window = makeWindow("w");
    // The default font is 7 pixels per character and 13 high (ascent 11, descent 2).
    P<CTextFont> toolsFont = makeFont(5, 6, 1, 1);
    P<CTextFont> windowFont = makeFont(4, 9, 3, 2);
};

TEST_F(TextToolsOnAWindow, measureLineTakesTheMetricsOfTheFontMeasuredIn)
{
    // The order of preference is the tools' font, then the window's, then the default. The first
    // case sets both fonts to show that the tools' font wins: 3 * 5 = 15 wide and 6 + 1 + 1 = 8
    // high.
    const struct {
        const char* name;
        bool withToolsFont;
        bool withWindowFont;
        CSize size;
        int32_t ascent;
        int32_t descent;
    } cases[] = {
        {"tools font", true, true, {15, 8}, 6, 2},
        {"window font", false, true, {12, 14}, 9, 5},
        {"default font", false, false, {21, 13}, 11, 2},
    };
    for (const auto& entry : cases) {
        // The window is shared by all cases, so its font is set each time; null takes the one from
        // the case before away again.
        window->setFont(entry.withWindowFont ? windowFont.get() : nullptr);
        const P<CTextTools> tools =
            adopt(new CTextTools(window.get(), entry.withToolsFont ? toolsFont.get() : nullptr));
        int32_t ascent = -1;
        int32_t descent = -1;
        EXPECT_EQ(tools->measureLine(text("abc"), nullptr, &ascent, &descent), entry.size) << entry.name;
        EXPECT_EQ(ascent, entry.ascent) << entry.name;
        EXPECT_EQ(descent, entry.descent) << entry.name;
    }
}

// A styled run without a font was measured in the window's font but given
// the metrics of the window system's default font.
TEST_F(TextToolsOnAWindow, styledRunWithoutFontTakesTheWindowFontsMetrics)
{
    window->setFont(windowFont.get());
    const P<CTextTools> tools = adopt(new CTextTools(window.get(), nullptr));
    const String whole = text("abcd");
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(whole, {{0, 2, nullptr}, {2, 2, toolsFont}}));
    int32_t ascent = -1;
    int32_t descent = -1;
    // The run without a font is 2 * 4 = 8 wide in the window's font and the other 2 * 5 = 10. The
    // largest ascent is 9 and the largest descent 3 + 2 = 5; the default font's metrics would show
    // as an ascent of 11.
    EXPECT_EQ(tools->measureLine(whole, styles.get(), &ascent, &descent), (CSize{8 + 10, 9 + 5}));
    EXPECT_EQ(ascent, 9);
    EXPECT_EQ(descent, 5);
}

TEST_F(TextToolsOnAWindow, styledRunsFallBackToTheToolsFont)
{
    // The window keeps its default font here, so the first run's width of 2 * 5 = 10 can only come
    // from the tools' font; the default would give 14.
    const P<CTextTools> tools = adopt(new CTextTools(window.get(), toolsFont.get()));
    const String whole = text("abcd");
    const P<ITextStyles> styles = adopt<ITextStyles>(new CRunStyles(whole, {{0, 2, nullptr}, {2, 2, windowFont}}));
    int32_t ascent = -1;
    EXPECT_EQ(tools->measureLine(whole, styles.get(), &ascent, nullptr), (CSize{10 + 8, 9 + 5}));
    EXPECT_EQ(ascent, 9);
}

// A window without a core has no font to read the metrics of.
TEST_F(TextToolsOnAWindow, aWindowWithoutCoreMeasuresNothing)
{
    const P<CTestWindow> loose = makeWindow("loose");
    const P<CTextTools> tools = adopt(new CTextTools(loose.get(), nullptr));
    int32_t ascent = -1;
    EXPECT_EQ(tools->measureLine(text("abc"), nullptr, &ascent, nullptr), (CSize{0, 0}));
    EXPECT_EQ(ascent, 0);
    int32_t height = -1;
    // Everything measures 0 wide, so the whole text fits and counts as one line, with a height of
    // 0.
    EXPECT_EQ(tools->measureText(nullptr, text("abc def"), 100, nullptr, &height, 1.0), 1);
    EXPECT_EQ(height, 0);
}

TEST_F(TextToolsOnAWindow, measureTextOfNoWidthIsTheEmptyTextsHeightInTheToolsFont)
{
    const P<CTextTools> tools = adopt(new CTextTools(window.get(), toolsFont.get()));
    int32_t width = -1;
    int32_t height = -1;
    // Nothing can be laid out in a width of 0, so the result is one empty line. Its height is 6 +
    // 1 + 1 = 8 in the tools' font, and the spacing of 3.0 does not stretch it to 24.
    EXPECT_EQ(tools->measureText(nullptr, text("abc def"), 0, &width, &height, 3.0), 1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 8);
}

TEST_F(TextToolsOnAWindow, drawingSelectsTheToolsFontOnlyWhenSet)
{
    const P<CTextDraw> target = adopt(new CTextDraw);
    const P<CTextFont> own = makeFont(7, 8, 2, 0);
    target->name(own.get(), "own");
    target->name(toolsFont.get(), "tools font");
    target->font = own;

    const P<CTextTools> withoutFont = adopt(new CTextTools(window.get(), nullptr));
    withoutFont->drawLine(nullptr, target.get(), {0, 0}, text("ab"));
    // Without a font of their own the tools draw in whatever font the target has, so no setFont
    // comes first. The restoring call is made all the same.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"drawText 0,0 \"ab\"", "setFont own"}));

    // The target is used again, so the calls of the first drawing are dropped before the second
    // list is compared.
    target->calls.clear();
    const P<CTextTools> withFont = adopt(new CTextTools(window.get(), toolsFont.get()));
    withFont->drawText(target.get(), {0, 0, 100, 20}, text("ab"), 1.0, 0, 0);
    EXPECT_EQ(
        target->calls,
        (std::vector<std::string>{"pushClipRect 0,0,100,20", "setFont tools font",
                                  "drawTextInRect 0,0,100,20 \"ab\" 0 0 noclip", "setFont own", "popClipRect"}));
}

}
