// Where the "STATIC" class breaks its text into lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace winapi {

struct TextLine {
    size_t start;
    size_t length;
};

// The width in pixels of a piece of the text.
using TextMeasure = std::function<int(std::u16string_view)>;

// Lines end at line feeds and carriage returns (a pair is one break); the
// break characters are not part of the line, and a break at the very end
// adds no empty line. With `wrapWords` a line also ends at the last space
// or tab where it still fits `width`; a word wider than `width` is a line
// of its own. An empty text is one empty line.
std::vector<TextLine> breakTextLines(std::u16string_view text, int width, bool wrapWords,
                                     const TextMeasure& measure);

// The text as shown without SS_NOPREFIX: "&&" is one "&", a single "&" is
// dropped.
std::u16string withoutPrefixes(std::u16string_view text);

}
