// How many lines a text area's word-wrapped text takes at a width.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace korvo::gui::win32 {

// The width in pixels of a piece of the text.
using TextWidthMeasure = std::function<int32_t(std::u16string_view)>;

// A width below 1 or an empty text is one line. Otherwise each line runs
// from its start over every break (space, tab, line feed, carriage return,
// the end) whose text up to it still fits `width`, or over the first break
// when none fits; it ends at a line feed, a carriage return (a pair counts
// once), the end, or the last fitting break. A word wider than the width is
// a line of its own; a final line feed adds no line.
int32_t countWrappedLines(std::u16string_view text, int32_t width, const TextWidthMeasure& measure);

}
