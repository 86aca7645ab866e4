/*
 * Parses "#RRGGBB" text into a color whose packed value has red in the lowest byte.
 */
#include "korvo/Color.h"

#include "korvo/Errors.h"
#include "korvo/NumberText.h"
#include "korvo/StringLocalizer.h"

namespace korvo {

namespace {

CParseError colorError()
{
    return CParseError(localize(String::fromLatin1Literal("korvo.CColor.parseError"),
                                String::fromLatin1Literal("Error parsing color value.")));
}

}

CColor CColor::parse(const String& text)
{
    if (text.length() != 7 || text->charAt(0) != '#')
        throw colorError();
    int32_t digits = 0;
    const uint32_t value = parseUnsignedPrefix(text.substring(1, -1), &digits, 16);
    // Fewer than six digits means a stray character: "#12G456" stops after two.
    if (digits != 6)
        throw colorError();
    // Swaps the outer bytes: "#112233" is read as 0x112233 and becomes 0x332211.
    return CColor((value & 0xFF) << 16 | (value & 0xFF00) | value >> 16);
}

}
