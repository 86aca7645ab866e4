#include "ErrorText.h"

#include <cstring>
#include <string>

namespace korvo {

namespace {

std::u16string unitsOf(const String& text)
{
    const String wide = text.toUTF16();
    return {reinterpret_cast<const char16_t*>(wide->getData()), static_cast<size_t>(wide->byteLength() / 2)};
}

String fromUnits(const std::u16string& units)
{
    return String::fromWideCount(units.c_str(), static_cast<int32_t>(units.size()));
}

}

String replacePlaceholder(const String& text, const char* placeholder, const String& value)
{
    const std::u16string units = unitsOf(text);
    const std::u16string key(placeholder, placeholder + std::strlen(placeholder));
    if (units.find(key) == std::u16string::npos)
        return text;
    const std::u16string replacement = unitsOf(value);
    std::u16string result;
    size_t from = 0;
    for (size_t at = units.find(key); at != std::u16string::npos; at = units.find(key, from)) {
        result.append(units, from, at - from);
        result += replacement;
        from = at + key.size();
    }
    result.append(units, from);
    return fromUnits(result);
}

String nativePathOf(const IURI& uri)
{
    return uri.toString();
}

String joinText(const String& a, const String& b)
{
    return fromUnits(unitsOf(a) + unitsOf(b));
}

}
