// DrawTextW: lines, alignment and ampersand prefixes over TextOutW.
#include "winapi/user32.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A line as it appears on screen, with the prefix ampersands taken out.
struct ShownLine {
    std::u16string text;
    // Indexes in `text` of the characters that a prefix underlines.
    std::vector<size_t> underlined;
};

// "&File" becomes "File" with index 0 underlined, and "A && B" becomes "A & B" with none. An
// ampersand at the end of the line is dropped.
ShownLine shownLine(std::u16string_view line, bool prefixes)
{
    ShownLine shown;
    for (size_t i = 0; i < line.size(); ++i) {
        if (prefixes && line[i] == u'&' && i + 1 < line.size()) {
            ++i;
            // The size before the append below is the index this character is about to get.
            if (line[i] != u'&')
                shown.underlined.push_back(shown.text.size());
        } else if (prefixes && line[i] == u'&') {
            continue;
        }
        shown.text.push_back(line[i]);
    }
    return shown;
}

// The views point into `text`, which must outlive them. There is always at least one line: an
// empty text gives one empty line, and a text that ends in a break gives an empty last line.
std::vector<std::u16string_view> linesOf(std::u16string_view text, bool single)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (single || (text[i] != u'\r' && text[i] != u'\n'))
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR followed by LF is one break, so "a\r\nb" gives two lines and not three.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Line breaks of a single-line text are not shown.
std::u16string withoutBreaks(std::u16string_view text)
{
    std::u16string kept(text);
    std::erase_if(kept, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    return kept;
}

// Stays 0 when the measurement fails and writes nothing.
int widthOf(HDC dc, std::u16string_view text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

void underline(HDC dc, const ShownLine& line, int x, int baseline)
{
    if (line.underlined.empty())
        return;
    const HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
    for (size_t index : line.underlined) {
        // Both edges are measured from the start of the line, so the bar spans exactly what the
        // character adds to the text's width.
        const int left = x + widthOf(dc, std::u16string_view(line.text).substr(0, index));
        const int right = x + widthOf(dc, std::u16string_view(line.text).substr(0, index + 1));
        const RECT bar{left, baseline + 1, right, baseline + 2};
        FillRect(dc, &bar, brush);
    }
    // The brush belongs to this function and must be freed on each call.
    DeleteObject(brush);
}

}

// Returns the height of all lines, both when drawing and when only measuring.
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    if (!dc || !text || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view whole =
        count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
    const bool single = (format & DT_SINGLELINE) != 0;
    // Owns the characters that the line views refer to, so it has to live through the loop below.
    const std::u16string joined = single ? withoutBreaks(whole) : std::u16string(whole);
    std::vector<ShownLine> lines;
    for (std::u16string_view line : linesOf(joined, single))
        lines.push_back(shownLine(line, !(format & DT_NOPREFIX)));

    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    const int height = lineHeight * static_cast<int>(lines.size());
    // Only measures: left and top stay, right and bottom move to fit the text, and nothing is
    // drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const ShownLine& line : lines)
            widest = std::max(widest, widthOf(dc, line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // Vertical alignment applies to a single line only; more lines start at the top. In a
    // rectangle 30 high, a line of 16 starts 7 below the top.
    if (lines.size() == 1 && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (lines.size() == 1 && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    for (const ShownLine& line : lines) {
        const int width = widthOf(dc, line.text);
        int x = rect->left;
        // DT_CENTER wins over DT_RIGHT. Text wider than the rectangle then starts left of it.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        TextOutW(dc, x, y, line.text.data(), static_cast<int>(line.text.size()));
        underline(dc, line, x, y + metrics.tmAscent);
        y += lineHeight;
    }
    return height;
}
