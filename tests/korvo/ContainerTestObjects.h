// Elements and enumerations for the container tests.
#pragma once

#include "LiveObjectCounter.h"
#include "korvo/Array.h"
#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/IComparable.h"
#include "korvo/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace korvotest {

// A counted element with a name, ordered by name.
class CNamed : public CCounted, public korvo::IComparable {
public:
    explicit CNamed(std::string name) : m_name(std::move(name)) {}

    int32_t compareTo(korvo::IBase* other) override
    {
        const std::string& otherName = korvo::mustCast<CNamed>(other)->m_name;
        return m_name < otherName ? -1 : (otherName < m_name ? 1 : 0);
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// Counts the retains it receives.
class CRetainCounter : public CCounted {
public:
    static inline int retains = 0;
    void retain() const override
    {
        ++retains;
        CCounted::retain();
    }
};

// The text's characters, each cut to 8 bits.
inline std::string latin1Of(const korvo::String& text)
{
    std::string result;
    for (int32_t i = 0; i < text.length(); ++i)
        result += static_cast<char>(text->charAt(i));
    return result;
}

inline std::string nameOf(const korvo::IBase* element)
{
    if (!element)
        return "-";
    const auto* named = dynamic_cast<const CNamed*>(element);
    return named ? named->name() : "?";
}

// The names of the elements, "-" standing for null.
template <class Array>
std::string namesOf(Array* array)
{
    std::string names;
    const Array* constant = array;
    for (int32_t i = 0; i < constant->getSize(); ++i)
        names += nameOf(constant->getAt(i));
    return names;
}

// Yields the given elements and announces a chosen count, which may differ
// from the number it delivers.
class CScriptedEnum : public korvo::CObject, public korvo::IEnum {
public:
    CScriptedEnum(std::vector<korvo::P<korvo::IBase>> elements, int32_t announcedCount)
        : m_elements(std::move(elements))
        , m_announcedCount(announcedCount)
    {
    }

    bool hasMoreElements() override { return m_position < m_elements.size(); }
    int32_t getCount() override { return m_announcedCount; }
    korvo::PC<korvo::IBase> next() override { return nextElement(); }
    void reset() override { m_position = 0; }
    korvo::P<korvo::IBase> nextElement() override
    {
        if (m_position >= m_elements.size())
            throw korvo::CEndOfEnumError(this);
        return m_elements[m_position++];
    }

private:
    std::vector<korvo::P<korvo::IBase>> m_elements;
    int32_t m_announcedCount;
    size_t m_position = 0;
};

// Named elements "A", "B", ... that tests refer to by letter; the fixture
// checks that every counted object is gone at the end.
class ContainerTest : public testing::Test {
protected:
    void SetUp() override
    {
        CCounted::alive = 0;
        CCounted::destroyed = 0;
        for (char letter = 'A'; letter <= 'F'; ++letter)
            m_pool.push_back(korvo::adopt(new CNamed(std::string(1, letter))));
        m_pool.push_back(korvo::adopt(new CNamed("x")));
    }
    void TearDown() override
    {
        m_pool.clear();
        EXPECT_EQ(CCounted::alive, 0) << "every element is released exactly once";
    }

    // The element of a letter ("A" to "F", or "x"); '-' is null.
    korvo::IBase* element(char letter) const
    {
        if (letter == '-')
            return nullptr;
        for (const auto& named : m_pool) {
            if (named->name()[0] == letter)
                return named.get();
        }
        ADD_FAILURE() << "no element " << letter;
        return nullptr;
    }

    korvo::P<korvo::IArray> arrayOf(const char* letters) const
    {
        korvo::P<korvo::IArray> array = korvo::newArray();
        for (const char* letter = letters; *letter; ++letter)
            array->add(element(*letter));
        return array;
    }

    korvo::P<korvo::IConstArray> constArrayOf(const char* letters) const
    {
        korvo::P<korvo::IConstArray> array = korvo::createConstArray();
        for (const char* letter = letters; *letter; ++letter)
            array->add(element(*letter));
        return array;
    }

    korvo::P<CScriptedEnum> enumOf(const char* letters, int32_t announcedCount) const
    {
        std::vector<korvo::P<korvo::IBase>> elements;
        for (const char* letter = letters; *letter; ++letter)
            elements.push_back(element(*letter));
        return korvo::adopt(new CScriptedEnum(std::move(elements), announcedCount));
    }

    // Reads the enumeration to its end.
    static std::string drain(korvo::IConstEnum* enumeration)
    {
        std::string names;
        while (enumeration->hasMoreElements())
            names += nameOf(enumeration->next().get());
        return names;
    }

    std::vector<korvo::P<CNamed>> m_pool;
};

}
