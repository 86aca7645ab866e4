/*
 * Tests a list of named values whose rule for upper and lower case is set when it is made. The
 * rule decides whether two spellings are one entry or two, and it travels with the content when a
 * list is copied, cloned or assigned. Enumerations of the names are tied to the table: a change in
 * the set of names stops them until they are reset. Most tests compare sorted names, so they do
 * not depend on table order, which has a test of its own.
 */
#include "korvo/CValueList.h"
#include "LiveObjectCounter.h"
#include "ValueListTestSupport.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using valuelisttest::drainNames;
using valuelisttest::sortedNames;

namespace {

using Names = std::vector<std::string>;
using ENameCase = CValueList::ENameCase;

class ValueListObject : public valuelisttest::ValueListFixture {};

P<CValueList> newList(ENameCase nameCase)
{
    return adopt(new CValueList(nameCase));
}

}

// One entry is written, read, overwritten and removed through two spellings, to show that each
// operation applies the same rule.
TEST_F(ValueListObject, ignoringCaseEveryOperationFindsTheFirstSpelling)
{
    struct Case {
        const char16_t* stored;
        const char16_t* asked;
    };
    // Plain ASCII folding would pass only the first row. The others need case pairs from accented
    // Latin, Greek and Cyrillic, and the last mixes upper and lower case on both sides.
    const Case cases[] = {
        {u"Width", u"wIDTH"},
        {u"\u00C4rger", u"\u00E4RGER"},
        {u"\u03A3\u039F\u03A6\u0399\u0391", u"\u03C3\u03BF\u03C6\u03B9\u03B1"},
        {u"\u0416\u0443\u043A", u"\u0436\u0423\u041A"},
    };
    for (const Case& c : cases) {
        const String stored(c.stored);
        const String asked(c.asked);
        const std::string what = valuelisttest::utf8Of(asked);
        const P<CValueList> list = newList(ENameCase::insensitive);
        EXPECT_FALSE(list->isCaseSensitive());
        // The result tells whether the name is new: true here, false for the second spelling
        // below, which replaces the value.
        EXPECT_TRUE(list->setInt(stored, 1)) << what;
        EXPECT_TRUE(list->has(asked)) << what;
        EXPECT_EQ(list->getInt(asked, 0), 1) << what;
        EXPECT_FALSE(list->setInt(asked, 2)) << what;
        EXPECT_EQ(list->get(asked), list->get(stored)) << what;
        EXPECT_EQ(list->getInt(stored, 0), 2) << what;
        EXPECT_EQ(sortedNames(*list), Names{valuelisttest::utf8Of(stored)}) << "the name keeps its first spelling";
        EXPECT_TRUE(list->remove(asked)) << what;
        EXPECT_FALSE(list->has(stored)) << what;
    }
}

TEST_F(ValueListObject, caseSensitiveNamesDifferingInCaseAreTwoEntries)
{
    const P<CValueList> list = newList(ENameCase::sensitive);
    EXPECT_TRUE(list->isCaseSensitive());
    EXPECT_TRUE(list->setInt("Width", 1));
    EXPECT_TRUE(list->setInt("WIDTH", 2));
    EXPECT_FALSE(list->has("width"));
    EXPECT_EQ(list->getInt("Width", 0), 1);
    EXPECT_EQ(list->getInt("WIDTH", 0), 2);
    EXPECT_EQ(sortedNames(*list), (Names{"WIDTH", "Width"}));
}

// Assignment replaces the whole state, the case rule as well as the entries, and is tried in both
// directions.
TEST_F(ValueListObject, assignTakesTheOtherCaseRuleAndDropsOldEntries)
{
    const P<CValueList> source = newList(ENameCase::insensitive);
    source->setInt("Width", 5);
    const P<CValueList> target = newList(ENameCase::sensitive);
    target->setInt("Height", 1);

    target->assign(*source);
    EXPECT_FALSE(target->isCaseSensitive());
    EXPECT_FALSE(target->has("Height"));
    // The lookup in another spelling works only because the rule came along: the target was made
    // case sensitive.
    EXPECT_EQ(target->getInt("WIDTH", 0), 5);
    EXPECT_EQ(sortedNames(*target), Names{"Width"});

    // And back: a case-sensitive source makes the target case sensitive.
    const P<CValueList> exact = newList(ENameCase::sensitive);
    exact->setInt("Depth", 3);
    target->assign(*exact);
    EXPECT_TRUE(target->isCaseSensitive());
    EXPECT_FALSE(target->has("depth"));
    EXPECT_EQ(sortedNames(*target), Names{"Depth"});
}

// Runs both rules through each way of copying, so a copy that fell back on a fixed rule would fail
// in one of the two rounds.
TEST_F(ValueListObject, copiesTakeTheCaseRuleOfTheirSource)
{
    for (const ENameCase nameCase : {ENameCase::sensitive, ENameCase::insensitive}) {
        const P<CValueList> source = newList(nameCase);
        source->setInt("Width", 1);
        const bool sensitive = nameCase == ENameCase::sensitive;

        // The casts choose the constructor: one takes a value list, the other any object and has
        // to find out whether it is one.
        const P<CValueList> copied = adopt(new CValueList(static_cast<const IValueList&>(*source)));
        const P<CValueList> fromObject = adopt(new CValueList(static_cast<IBase*>(source.get())));
        const P<IValueList> cloned = source->clone();
        const IValueList* copies[] = {copied.get(), fromObject.get(), cloned.get()};
        for (const IValueList* copy : copies) {
            EXPECT_EQ(copy->isCaseSensitive(), sensitive);
            // Looking up "WIDTH" tests the rule at work, not just the flag the copy reports.
            EXPECT_EQ(copy->has("WIDTH"), !sensitive);
            EXPECT_EQ(copy->getInt("Width", 0), 1);
        }
    }
}

TEST_F(ValueListObject, madeFromAnObjectThatIsNoValueList)
{
    const P<IBase> other = adopt<IBase>(new CCounted);
    EXPECT_THROW(CValueList{other.get()}, CCastError);

    // A null object is accepted, unlike one of the wrong class, and gives an empty list that
    // ignores case.
    const P<CValueList> empty = adopt(new CValueList(static_cast<IBase*>(nullptr)));
    EXPECT_FALSE(empty->isCaseSensitive());
    EXPECT_EQ(sortedNames(*empty), Names{});
}

// Only a change to the set of names matters. Replacing a value or removing an absent name leaves a
// running enumeration valid.
TEST_F(ValueListObject, nameEnumerationRefusesToGoOnAfterTheListChanged)
{
    struct Case {
        const char* what;
        std::function<void(CValueList&)> change;
        bool refused;
    };
    const Case cases[] = {
        {"a value replaced", [](CValueList& l) { l.setInt("n0", 100); }, false},
        {"a name added", [](CValueList& l) { l.setInt("new", 1); }, true},
        {"a name removed", [](CValueList& l) { l.remove("n1"); }, true},
        {"cleared", [](CValueList& l) { l.clear(); }, true},
        {"an absent name removed", [](CValueList& l) { l.remove("absent"); }, false},
    };
    for (const Case& c : cases) {
        const P<CValueList> list = newList(ENameCase::insensitive);
        // Enough names for the table to grow while one is added.
        for (int i = 0; i < 7; ++i)
            list->setInt(String(("n" + std::to_string(i)).c_str()), i);
        const P<IConstEnum> names = list->getNames();
        // One name is read before the change, so the enumeration is already under way when it
        // happens.
        names->next();
        c.change(*list);
        if (c.refused) {
            EXPECT_THROW(names->next(), CInvalidObjectStateError) << c.what;
            names->reset();
            EXPECT_EQ(drainNames(*names), drainNames(*list->getNames()))
                << c.what << ": reset walks the list as it is";
        } else {
            // Seven names less the one already read.
            EXPECT_EQ(drainNames(*names).size(), 6u) << c.what;
        }
    }
}

TEST_F(ValueListObject, namesComeInTableOrder)
{
    // "b" (hash 98) and "l" (108) share bucket 8 of 10, "a" (97) has bucket 7:
    // bucket by bucket, the newest first within one.
    const P<CValueList> list = newList(ENameCase::sensitive);
    for (const char* name : {"b", "a", "l"})
        list->setInt(name, 0);
    // This order is neither that of adding nor the alphabetical one, so neither could pass for
    // table order by chance.
    EXPECT_EQ(drainNames(*list->getNames()), (Names{"a", "l", "b"}));
}
