// Texts and keys of key combinations as plain values, for comparisons in the
// tests of key combinations and key triggers.
#pragma once

#include "korvo/KeyCombination.h"
#include "korvo/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvotest {

// The text as ASCII; other characters become '?'.
inline std::string asciiOf(const korvo::String& text)
{
    std::string ascii;
    for (int32_t i = 0; i < text.length(); ++i) {
        const int32_t c = text->charAt(i);
        ascii += c < 128 ? static_cast<char>(c) : '?';
    }
    return ascii;
}

inline std::vector<int32_t> keysOf(const korvo::IKeyCombination& combination)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < combination.getKeyCount(); ++i)
        keys.push_back(combination.getKey(i));
    return keys;
}

}
