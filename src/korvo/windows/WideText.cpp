/*
 * Converts between String and the standard library's UTF-16 and UTF-8 texts. A null String becomes
 * an empty standard text, so the difference between null and empty is lost on that way. Lengths
 * are passed along with the data, so the conversions do not look for a final zero.
 */
#include "korvo/windows/WideText.h"

namespace korvo::win32 {

std::u16string wideTextOf(const String& text)
{
    if (text.isNull())
        return {};
    const String wide = text.toUTF16();
    const auto* units = reinterpret_cast<const char16_t*>(wide->getData());
    // The length is in bytes: 6 bytes make 3 units. Without data the result is empty, as a null
    // pointer may not be read.
    return units ? std::u16string(units, static_cast<size_t>(wide->byteLength()) / sizeof(char16_t))
                 : std::u16string();
}

String stringOfWideText(std::u16string_view units)
{
    // An empty view may have no data, which would make the null string.
    return String::fromWideCount(units.empty() ? u"" : units.data(), static_cast<int32_t>(units.size()));
}

std::string utf8Of(const String& text)
{
    if (text.isNull())
        return {};
    const String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

String stringOfUtf8(std::string_view bytes)
{
    return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

}
