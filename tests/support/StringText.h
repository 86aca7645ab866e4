// Framework strings and addresses as plain UTF-8 text, for comparisons in tests.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>
#include <string>

namespace testsupport {

// UTF-8 bytes of a string; "<null>" for a null one.
inline std::string utf8(const korvo::String& text)
{
    if (text.isNull())
        return "<null>";
    const korvo::String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

inline korvo::String fromUtf8(const std::string& text)
{
    return korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size()));
}

// The text of an address; "<null>" for none.
inline std::string textOf(const korvo::IURI* uri)
{
    return uri ? utf8(uri->getText()) : "<null>";
}

inline korvo::P<korvo::IURI> uriOf(const std::string& text)
{
    return korvo::createURI(fromUtf8(text));
}

}
