// A colour without alpha, packed as 0x00BBGGRR: red in bits 0-7, green in
// bits 8-15, blue in bits 16-23, bits 24-31 zero. Where alpha is needed it
// comes from a separate opacity. Its text form is #RRGGBB.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class CColor {
public:
    constexpr CColor() = default;
    constexpr explicit CColor(uint32_t value) : m_value(value & 0xFFFFFF) {}

    static constexpr CColor fromRGB(uint8_t red, uint8_t green, uint8_t blue)
    {
        return CColor(uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16);
    }

    // Exactly "#" and six hexadecimal digits of either case. Anything else
    // throws CParseError: the colour error, or the integer parser's own when
    // no digit follows the "#".
    static CColor parse(const String& text);

    constexpr uint32_t getValue() const { return m_value; }
    constexpr uint8_t getRed() const { return static_cast<uint8_t>(m_value); }
    constexpr uint8_t getGreen() const { return static_cast<uint8_t>(m_value >> 8); }
    constexpr uint8_t getBlue() const { return static_cast<uint8_t>(m_value >> 16); }

    friend constexpr bool operator==(const CColor&, const CColor&) = default;

private:
    uint32_t m_value = 0;
};

}
