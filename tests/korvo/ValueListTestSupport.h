// Helpers of the value-list tests: names as UTF-8 texts, and a fixture with
// the character tables that case-insensitive names need.
#pragma once

#include "LiveObjectCounter.h"
#include "korvo/CharTables.h"
#include "korvo/Enumerations.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace valuelisttest {

// The text in UTF-8.
inline std::string utf8Of(const korvo::String& text)
{
    std::string result;
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto c = static_cast<uint32_t>(text->codePointAt(i));
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else if (c < 0x800) {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            result += static_cast<char>(0xE0 | (c >> 12));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (c >> 18));
            result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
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
    void SetUp() override
    {
        korvotest::CCounted::alive = 0;
    }
    void TearDown() override
    {
        EXPECT_EQ(korvotest::CCounted::alive, 0) << "every value is released";
    }
};

}
