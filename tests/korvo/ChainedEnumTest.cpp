/*
 * Tests enumerations that join several others end to end, in a form for IEnum and one for constant
 * enumerations, plus the empty enumeration. The typed tests run the same checks on both forms:
 * order of elements, total count, reset, and the rule that no part may be added once the
 * enumeration has been used. For that rule a localizer that answers with the key itself takes over
 * the global slot for a while, so the error can be recognised by key. The remaining tests check
 * the default English text and a chain over real arrays.
 */
#include "korvo/ChainedEnum.h"
#include "ContainerTestObjects.h"
#include "korvo/EmptyEnum.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace korvo;
using korvotest::nameOf;

namespace {

// Answers every key with a text that names it.
class CKeyEchoLocalizer : public CObject, public IStringLocalizer {
public:
    void clear() override {}
    void setText(const String&, const String&) override {}
    String getText(const String& key, const String&) override { return key; }
};

class ChainedEnum : public korvotest::ContainerTest {
protected:
    // A multi-enumeration over enumerations of the given letters, each
    // announcing its length, or -1 where the letters start with '?'.
    template <class Multi>
    P<Multi> chain(const std::vector<const char*>& parts)
    {
        P<Multi> multi = adopt(new Multi);
        for (const char* part : parts) {
            // The mark itself is no element: "?C" yields C but reports a count of -1.
            const bool unknown = part[0] == '?';
            const char* letters = unknown ? part + 1 : part;
            multi->add(enumOf(letters, unknown ? -1 : static_cast<int32_t>(std::string(letters).size())));
        }
        return multi;
    }
};

template <class Multi>
class ChainedEnums : public ChainedEnum {
};

using MultiEnumTypes = testing::Types<CMultiEnum, CConstMultiEnum>;
// Runs every TYPED_TEST below once for each of the two types, which appears there as TypeParam.
TYPED_TEST_SUITE(ChainedEnums, MultiEnumTypes);

}

TYPED_TEST(ChainedEnums, yieldsTheSubEnumerationsInAddingOrder)
{
    struct Case {
        std::vector<const char*> parts;
        const char* elements;
        int32_t count;
    };
    // Counts add up, so "AB", "" and "C" give 3, but a single part of unknown length makes the
    // total -1. Empty parts at the start, in the middle or at the end must be skipped without
    // ending the walk.
    const Case cases[] = {
        {{"AB", "", "C"}, "ABC", 3},     {{}, "", 0},           {{"", ""}, "", 0}, {{"", "A"}, "A", 1},
        {{"AB", "?C", "D"}, "ABCD", -1}, {{"?", "A"}, "A", -1},
    };
    for (const Case& c : cases) {
        // The fixture's base depends on the type parameter, so its members are reached through
        // this.
        const P<TypeParam> multi = this->template chain<TypeParam>(c.parts);
        EXPECT_EQ(multi->getCount(), c.count) << c.elements;
        std::string names;
        while (multi->hasMoreElements()) {
            names += nameOf(multi->next().get());
            EXPECT_EQ(multi->getCount(), c.count) << "the total, not the number left";
        }
        EXPECT_EQ(names, c.elements);
        EXPECT_THROW(multi->next(), CEndOfEnumError) << c.elements;
    }
}

// Reset returns to the first part but does not reset the parts. After A has been read, the walk
// therefore goes on with B, then C.
TYPED_TEST(ChainedEnums, resetLeavesTheSubEnumerationsWhereTheyAre)
{
    const P<TypeParam> multi = this->template chain<TypeParam>({"AB", "C"});
    EXPECT_EQ(nameOf(multi->next().get()), "A");
    multi->reset();
    EXPECT_EQ(this->drain(multi.get()), "BC") << "the first sub-enumeration goes on from where it was";
    multi->reset();
    EXPECT_FALSE(multi->hasMoreElements()) << "read to their ends, they stay there";
}

// Each of the four enumeration methods must lock the list of parts, even getCount and reset, which
// read no element.
TYPED_TEST(ChainedEnums, addingAfterTheFirstUseThrows)
{
    const char* key =
        std::is_same_v<TypeParam, CMultiEnum> ? "korvo.CMultiEnum.addLocked" : "korvo.CConstMultiEnum.addLocked";
    const auto uses = {0, 1, 2, 3};
    for (int use : uses) {
        const P<TypeParam> multi = this->template chain<TypeParam>({"A"});
        switch (use) {
        case 0:
            multi->getCount();
            break;
        case 1:
            multi->hasMoreElements();
            break;
        case 2:
            multi->next();
            break;
        default:
            multi->reset();
            break;
        }
        const P<IStringLocalizer> localizer = adopt(new CKeyEchoLocalizer);
        // Installed only around the failing add, so the description is built from the echoed key
        // and other tests keep their texts.
        IStringLocalizer::global = localizer;
        std::string description;
        try {
            // If nothing is thrown, the description stays empty and the search for the key below
            // fails.
            multi->add(this->enumOf("B", 1));
        } catch (const CInvalidObjectStateError& error) {
            description = korvotest::latin1Of(error.getDescription());
            EXPECT_EQ(error.getObject().get(), static_cast<IBase*>(multi.get()));
        }
        IStringLocalizer::global = nullptr;
        EXPECT_NE(description.find(key), std::string::npos) << "use " << use << ": " << description;
        // After next has taken the only element nothing is left. In the other cases A is still
        // there, and B is never part of the chain.
        EXPECT_EQ(this->drain(multi.get()), use == 2 ? "" : "A") << "the enumeration is unchanged";
    }
}

// No localizer is set up here, so the message must come from the text built into the code.
TEST_F(ChainedEnum, theLockedTextDefaultsToEnglish)
{
    const P<CMultiEnum> multi = adopt(new CMultiEnum);
    multi->getCount();
    try {
        multi->add(createEmptyEnum());
        // Reached only if add accepted the part, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "add after use";
    } catch (const CInvalidObjectStateError& error) {
        EXPECT_NE(korvotest::latin1Of(error.getDescription())
                      .find("No more sub enums can be added to a multi enum after one of its IEnum methods has been "
                            "called."),
                  std::string::npos);
    }
}

TEST_F(ChainedEnum, emptyEnumHasNothing)
{
    const P<IEnum> empty = createEmptyEnum();
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_THROW(empty->next(), CEndOfEnumError);
    EXPECT_THROW(empty->nextElement(), CEndOfEnumError);
    empty->reset();
    EXPECT_FALSE(empty->hasMoreElements());
}

// The arrays are temporaries, so their enumerators must keep them going. The count is 2 + 0 + 1,
// and the empty part lies between two that deliver.
TEST_F(ChainedEnum, chainsArraysAndEmptyEnumerations)
{
    const P<CMultiEnum> multi = adopt(new CMultiEnum);
    multi->add(arrayOf("AB")->getEnum());
    multi->add(createEmptyEnum());
    multi->add(arrayOf("C")->getReverseEnum());
    EXPECT_EQ(multi->getCount(), 3);
    std::string names;
    while (multi->hasMoreElements())
        names += nameOf(multi->nextElement().get());
    EXPECT_EQ(names, "ABC");
    EXPECT_THROW(multi->nextElement(), CEndOfEnumError);
}
