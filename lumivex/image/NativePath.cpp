#include "lumivex/image/NativePath.h"

#include "lumivex/shell/WideText.h"

namespace lvx {

std::string utf8PathOf(const korvo::String& path)
{
    const korvo::String bytes = path.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

std::u16string widePathOf(const std::string& utf8Path)
{
    return unitsOf(korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(utf8Path.data()),
                                                static_cast<int32_t>(utf8Path.size())));
}

}
