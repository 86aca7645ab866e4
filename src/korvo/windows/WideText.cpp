#include "korvo/windows/WideText.h"

namespace korvo::win32 {

std::u16string wideTextOf(const String& text)
{
    if (text.isNull())
        return {};
    const String wide = text.toUTF16();
    const auto* units = reinterpret_cast<const char16_t*>(wide->getData());
    return units ? std::u16string(units, static_cast<size_t>(wide->byteLength()) / sizeof(char16_t))
                 : std::u16string();
}

String stringOfWideText(const std::u16string& units)
{
    return String::fromWideCount(units.data(), static_cast<int32_t>(units.size()));
}

}
