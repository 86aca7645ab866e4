// Framework strings made from fuzz input bytes in a chosen encoding.
#pragma once

#include "korvo/CString.h"

#include <cstdint>
#include <vector>

namespace fuzz {

enum class ETextEncoding { latin1, codePage, utf8, utf16, utf32 };
constexpr int textEncodingCount = 5;

inline const korvo::P<korvo::ICharEncoding>& charEncodingOf(ETextEncoding encoding)
{
    switch (encoding) {
    case ETextEncoding::latin1:
        return korvo::latin1Encoding();
    case ETextEncoding::codePage:
        return korvo::codePageEncoding();
    case ETextEncoding::utf8:
        return korvo::utf8Encoding();
    case ETextEncoding::utf16:
        return korvo::utf16Encoding();
    case ETextEncoding::utf32:
        break;
    }
    return korvo::utf32Encoding();
}

// The bytes as they are, in the encoding; a trailing part of a unit of a
// wider encoding is left out. Invalid sequences stay in the string's bytes.
inline korvo::String textOf(const std::vector<uint8_t>& bytes, ETextEncoding encoding)
{
    using namespace korvo;
    const int32_t unitSize = encoding == ETextEncoding::utf32 ? 4 : encoding == ETextEncoding::utf16 ? 2 : 1;
    const auto byteLength = static_cast<int32_t>(bytes.size()) / unitSize * unitSize;
    return String::fromP(adopt<IString>(
        new CString(bytes.data(), byteLength, -1, false, charEncodingOf(encoding), CString::MODE_COPY)));
}

inline ETextEncoding textEncodingFrom(int choice)
{
    return static_cast<ETextEncoding>(choice % textEncodingCount);
}

}
