/*
 * Counts lines greedily: the counting loop jumps from one line start to the next until the start
 * reaches the end of the text, and the widths come from the caller's measure.
 */
#include "WrappedLineCount.h"

namespace korvo::gui::win32 {

namespace {

bool endsLine(char16_t character)
{
    return character == u'\n' || character == u'\r';
}

bool separatesWords(char16_t character)
{
    return character == u' ' || character == u'\t';
}

// Where the line after the break at `at` starts.
size_t afterBreak(std::u16string_view text, size_t at)
{
    if (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n')
        return at + 2;
    return at + 1;
}

// Where the line after the one starting at `start` starts.
size_t nextLineStart(std::u16string_view text, size_t start, int32_t width, const TextWidthMeasure& measure)
{
    size_t next = text.size();
    bool recorded = false;
    for (size_t at = start;; ++at) {
        const bool atEnd = at == text.size();
        const bool hardBreak = atEnd || endsLine(text[at]);
        if (!hardBreak && !separatesWords(text[at]))
            continue;
        // The first break is accepted unmeasured, so an overlong word still moves the start
        // forward. For "ab cd" where only "ab" fits, the break at 2 records 3, the end at 5 is too
        // wide, and 3 is returned.
        if (recorded && measure(text.substr(start, at - start)) > width)
            return next;
        // Past the end by one, which also stops the caller's loop.
        next = atEnd ? at + 1 : afterBreak(text, at);
        recorded = true;
        if (hardBreak)
            return next;
    }
}

}

int32_t countWrappedLines(std::u16string_view text, int32_t width, const TextWidthMeasure& measure)
{
    if (width < 1 || text.empty())
        return 1;
    int32_t count = 0;
    for (size_t start = 0; start < text.size(); start = nextLineStart(text, start, width, measure))
        ++count;
    return count;
}

}
