#include "lumivex/shell/WideText.h"

namespace lvx {

std::u16string unitsOf(const korvo::String& text)
{
    if (text.isNull())
        return {};
    const korvo::String units = text.toUTF16();
    return {reinterpret_cast<const char16_t*>(units->getData()), static_cast<size_t>(units->byteLength()) / 2};
}

korvo::String stringOf(std::u16string_view units)
{
    // An empty view may have no data, which would make the null string.
    return korvo::String::fromWideCount(units.empty() ? u"" : units.data(), static_cast<int32_t>(units.size()));
}

std::string utf8Of(const korvo::String& text)
{
    if (text.isNull())
        return {};
    const korvo::String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

korvo::String stringOfUtf8(std::string_view bytes)
{
    return korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<int32_t>(bytes.size()));
}

}
