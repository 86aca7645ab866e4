/*
 * Splits text into lines by scanning for break characters and measuring candidates through a
 * callback, so it needs no window or DC. Prefix removal is a separate step, to be done before
 * breaking if the offsets are to match the shown text.
 */
#include "winapi/windowing/controls/StaticText.h"

namespace winapi {

namespace {

bool endsLine(char16_t character)
{
    return character == u'\n' || character == u'\r';
}

bool separatesWords(char16_t character)
{
    return character == u' ' || character == u'\t';
}

// Where the line after a break at `at` starts.
size_t afterBreak(std::u16string_view text, size_t at)
{
    if (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n')
        return at + 2;
    return at + 1;
}

}

std::vector<TextLine> breakTextLines(std::u16string_view text, int width, bool wrapWords, const TextMeasure& measure)
{
    std::vector<TextLine> lines;
    size_t start = 0;
    do {
        // `end` and `next` hold the last break that fits. With a width of five equal characters,
        // "ab cd ef" accepts the breaks at 2 and 5, rejects 8, and yields {0, 5} and then {6, 2}.
        size_t end = start;
        size_t next = text.size();
        bool recorded = false;
        for (size_t at = start;; ++at) {
            const bool atEnd = at == text.size();
            const bool hardBreak = atEnd || endsLine(text[at]);
            if (!hardBreak && !(wrapWords && separatesWords(text[at])))
                continue;
            // The first candidate is taken unmeasured, so an overlong word still moves `start`
            // forward and the loop ends.
            if (recorded && wrapWords && measure(text.substr(start, at - start)) > width)
                break;
            end = at;
            next = atEnd ? at + 1 : afterBreak(text, at);
            recorded = true;
            if (hardBreak)
                break;
        }
        lines.push_back(TextLine{start, end - start});
        start = next;
    } while (start < text.size());
    return lines;
}

std::u16string withoutPrefixes(std::u16string_view text)
{
    std::u16string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'&') {
            shown.push_back(text[at]);
        } else if (at + 1 < text.size() && text[at + 1] == u'&') {
            shown.push_back(u'&');
            ++at;
        }
    }
    return shown;
}

}
