// Helpers of the URI tests: texts are written as UTF-8 literals, and an
// expected member of nullptr stands for an undefined member.
#pragma once

#include "korvo/CharTables.h"
#include "korvo/String.h"

#include <gtest/gtest.h>
#include <string>

namespace uritest {

inline korvo::String utf8(const char* text)
{
    if (!text)
        return korvo::String();
    return korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text), -1);
}

inline std::string utf8Of(const korvo::String& text)
{
    const korvo::String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

// Undefined when `expected` is null, else defined with that text.
inline testing::AssertionResult isMember(const korvo::String& actual, const char* expected)
{
    if (!expected) {
        if (actual.isNull())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "defined as \"" << utf8Of(actual) << "\", expected undefined";
    }
    if (actual.isNull())
        return testing::AssertionFailure() << "undefined, expected \"" << expected << "\"";
    if (utf8Of(actual) != expected)
        return testing::AssertionFailure() << "\"" << utf8Of(actual) << "\", expected \"" << expected << "\"";
    return testing::AssertionSuccess();
}

// Case-blind comparisons need the character tables.
class CharTablesFixture : public testing::Test {
protected:
};

}
