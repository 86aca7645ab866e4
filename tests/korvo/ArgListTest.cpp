/*
 * Checks an argument list that keeps its entries in order and can hold records owned by the caller
 * beside records of its own. The tests add entries with set, setInt and setArg, then read them
 * back through a helper that prints names and values in list order. Counted objects show which
 * records the list frees on remove, on clear and at its end. Cloning and assigning are checked
 * against the value list, which can ignore case in names.
 */
#include "korvo/ArgList.h"
#include "LiveObjectCounter.h"
#include "ValueListTestSupport.h"
#include "korvo/BoxedValues.h"
#include "korvo/CValueList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using valuelisttest::sortedNames;

namespace {

using Names = std::vector<std::string>;

// Adds nothing to the shared fixture but the name of this test suite.
class ArgList : public valuelisttest::ValueListFixture {};

// "name=value" of each argument in order, the values read as ints.
std::string argumentsOf(const CArgList& list)
{
    std::string text;
    for (int32_t i = 0; i < list.getArgCount(); ++i) {
        // A value that does not read as an int shows as -1, which the counted objects below rely
        // on.
        const CArg& argument = list.getArgAt(i);
        text += (i ? " " : "") + valuelisttest::utf8Of(argument.name) + "="
            + std::to_string(valueAsInt(argument.value.get(), -1));
    }
    return text;
}

// Adopts the new object's first reference instead of adding another, so the value dies with its
// last holder.
P<IBase> box(int32_t value)
{
    return adopt<IBase>(new CInt(value));
}

}

TEST_F(ArgList, keepsArgumentsInOrderAndComparesNamesExactly)
{
    CArgList list;
    EXPECT_TRUE(list.isCaseSensitive());
    EXPECT_TRUE(list.set("a", box(1)));
    EXPECT_TRUE(list.set("A", box(2)));
    EXPECT_TRUE(list.setInt("b", 3));
    // The result tells whether the name was new. Here "a" exists, so its value is replaced in
    // place and the call returns false.
    EXPECT_FALSE(list.setInt("a", 4));
    EXPECT_EQ(argumentsOf(list), "a=4 A=2 b=3");

    EXPECT_TRUE(list.remove("a"));
    EXPECT_EQ(argumentsOf(list), "A=2 b=3") << "later arguments move up";
    EXPECT_FALSE(list.has("a"));
    EXPECT_TRUE(list.setInt("a", 5));
    EXPECT_EQ(argumentsOf(list), "A=2 b=3 a=5") << "a new name goes last";
}

TEST_F(ArgList, cloneMergesNamesDifferingInCase)
{
    CArgList list;
    list.setInt("a", 1);
    list.setInt("A", 2);
    // The copy ignores case, so "a" and "A" fall together: the first gives the spelling, the
    // second overwrites the value 1 with 2.
    const P<IValueList> copy = list.clone();
    EXPECT_NE(dynamic_cast<CValueList*>(copy.get()), nullptr) << "a value list, not an argument list";
    EXPECT_FALSE(copy->isCaseSensitive());
    EXPECT_EQ(sortedNames(*copy), Names{"a"}) << "the name of the first";
    EXPECT_EQ(copy->getInt("a", 0), 2) << "the value of the last";
    // The list itself still has two arguments, yet only one name is reported.
    EXPECT_EQ(sortedNames(list), Names{"a"}) << "getNames goes through such a clone";
}

TEST_F(ArgList, setArgAppendsTheCallersRecordItself)
{
    // Declared before the list so that it outlives it; the list refers to this record rather than
    // to a copy.
    CArg record{String("size"), box(1)};
    CArgList list;
    list.setArg(record);
    ASSERT_EQ(list.getArgCount(), 1);
    EXPECT_EQ(&list.getArgAt(0), &record);

    record.value = box(2);
    EXPECT_EQ(list.getInt("size", 0), 2) << "the list reads the caller's record";
    EXPECT_FALSE(list.setInt("size", 3));
    EXPECT_EQ(valueAsInt(record.value.get(), 0), 3) << "set writes into the caller's record";
}

TEST_F(ArgList, setArgOfAKnownNameOnlyTakesTheValue)
{
    CArgList list;
    list.setInt("size", 1);
    // The name is already present, so only the value moves into the list's own record, and the
    // later change to this one does not reach the list.
    CArg record{String("size"), box(2)};
    list.setArg(record);
    EXPECT_EQ(argumentsOf(list), "size=2");
    EXPECT_NE(&list.getArgAt(0), &record) << "the record is not kept";

    record.value = box(3);
    EXPECT_EQ(list.getInt("size", 0), 2);
}

TEST_F(ArgList, removeAndClearFreeOnlyTheListsOwnRecords)
{
    CArg first{String("first"), adopt<IBase>(new CCounted)};
    CArg second{String("second"), adopt<IBase>(new CCounted)};
    {
        CArgList list;
        list.setArg(first);
        list.setArg(second);
        list.set("own", adopt<IBase>(new CCounted));
        list.set("other", adopt<IBase>(new CCounted));
        // Two values are held by the caller's records and two by the list's own.
        EXPECT_EQ(CCounted::alive, 4);

        EXPECT_TRUE(list.remove("first"));
        EXPECT_EQ(CCounted::alive, 4) << "the caller's record keeps its value";
        EXPECT_TRUE(list.remove("own"));
        EXPECT_EQ(CCounted::alive, 3) << "the list's own record is freed";
        // Both values are counted objects and not ints, hence -1; the order of the remaining
        // arguments is unchanged.
        EXPECT_EQ(argumentsOf(list), "second=-1 other=-1");

        list.clear();
        EXPECT_EQ(list.getArgCount(), 0);
        // Clearing frees the list's own "other"; the two left belong to first and second.
        EXPECT_EQ(CCounted::alive, 2);
        // Gives the cleared list a record of its own again, so the count after the scope also
        // tests the destructor.
        list.set("again", adopt<IBase>(new CCounted));
    }
    EXPECT_EQ(CCounted::alive, 2) << "the list's end frees its own records";
    EXPECT_TRUE(first.name.equals(String("first")));
    EXPECT_TRUE(second.name.equals(String("second")));
}

TEST_F(ArgList, assignKeepsTheArgumentsThatWereThere)
{
    const P<CValueList> source = adopt(new CValueList(CValueList::ENameCase::insensitive));
    source->setInt("shared", 10);
    source->setInt("new", 20);
    CArgList list;
    list.setInt("kept", 1);
    list.setInt("shared", 2);

    // Merges instead of replacing: "shared" takes the value 10 at its old place, "new" is
    // appended, and "kept", absent from the source, stays.
    list.assign(*source);
    EXPECT_EQ(argumentsOf(list), "kept=1 shared=10 new=20") << "replaced values keep their places";
}
