// Helpers of the URI tests: texts are written as UTF-8 literals, and an
// expected member of nullptr stands for an undefined member.
#pragma once

#include "korvo/CharTables.h"
#include "korvo/String.h"
#include "support/StringText.h"

#include <gtest/gtest.h>
#include <string>

namespace uritest {

inline korvo::String utf8(const char* text)
{
    return text ? testsupport::fromUtf8(text) : korvo::String();
}

inline std::string utf8Of(const korvo::String& text)
{
    return testsupport::utf8(text);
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

// The fixture of the URI tests. Case-blind comparisons need the character
// tables, which the static set-up builds for the whole test program.
class CharTablesFixture : public testing::Test {
protected:
};

}
