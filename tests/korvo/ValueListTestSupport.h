// Helpers of the value-list tests: names as UTF-8 texts, and a fixture that
// checks every counted value is released.
#pragma once

#include "LiveObjectCounter.h"
#include "korvo/Enumerations.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valuelisttest {

// The text in UTF-8; empty for a null string.
inline std::string utf8Of(const korvo::String& text)
{
    return text.isNull() ? std::string() : testsupport::utf8(text);
}

// Reads the enumeration to its end; every element must be a string.
inline std::vector<std::string> drainNames(korvo::IConstEnum& names)
{
    std::vector<std::string> result;
    while (names.hasMoreElements()) {
        const korvo::PC<korvo::IBase> element = names.next();
        const auto* name = dynamic_cast<const korvo::IString*>(element.get());
        EXPECT_NE(name, nullptr) << "a name enumeration hands out strings";
        result.push_back(name ? utf8Of(korvo::String(const_cast<korvo::IString*>(name))) : "?");
    }
    return result;
}

// The list's names, sorted.
inline std::vector<std::string> sortedNames(const korvo::IValueList& list)
{
    std::vector<std::string> names = drainNames(*list.getNames());
    std::sort(names.begin(), names.end());
    return names;
}

// Checks that every counted object is gone at the end.
class ValueListFixture : public testing::Test {
protected:
    void SetUp() override { korvotest::CCounted::alive = 0; }
    void TearDown() override { EXPECT_EQ(korvotest::CCounted::alive, 0) << "every value is released"; }
};

}
