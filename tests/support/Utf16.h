// UTF-8 ↔ UTF-16 conversions for tests that talk to the wide-character API,
// over the layer's own codec.
#pragma once

#include "winapi/support/Utf.h"

#include <string>
#include <string_view>

namespace testsupport {

// UTF-16 form of a UTF-8 text.
inline std::u16string utf16(const std::string& utf8)
{
    return winapi::utf16FromUtf8Replacing(utf8);
}

// UTF-8 form of a UTF-16 text (a null-terminated buffer converts up to its end).
inline std::string utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (winapi::isHighSurrogate(text[i]) && i + 1 < text.size()) {
            c = winapi::codePointOfPair(text[i], text[i + 1]);
            ++i;
        }
        winapi::appendUtf8(out, c);
    }
    return out;
}

}
