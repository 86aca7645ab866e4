/*
 * Exercises the container returned by arrayOf and newArray through IArray and the enumerators it
 * hands out. Letters stand for elements: arrayOf builds an array from a string, namesOf turns one
 * back into a string, and '-' marks a null slot, so a whole state compares as one short text. The
 * table tests build a new array for each case, apply one call and compare the outcome. The later
 * tests cover identity search, release of elements, sorting by three routes, and enumerators that
 * follow an array while it changes. Object counts include the fixture's pool of shared elements,
 * so they are taken relative to its size.
 */
#include "korvo/Array.h"
#include "ContainerTestObjects.h"
#include "korvo/Errors.h"
#include "korvo/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace korvo;
using korvotest::CCounted;
using korvotest::CNamed;
using korvotest::nameOf;
using korvotest::namesOf;

namespace {

// Adds nothing to the shared fixture, but its name becomes the suite name of the tests below.
class Array : public korvotest::ContainerTest {};

}

// Each row runs one edit and states the complete content afterwards, so an element lost, doubled
// or put in the wrong place shows in the text.
TEST_F(Array, editing)
{
    // Both start and expected use one character per slot, with '-' for null: inserting null at 1
    // into "AB" gives "A-B".
    struct Case {
        const char* what;
        const char* start;
        // Some edits also check the return value of the call inside the lambda, as the remove rows
        // do.
        std::function<void(IArray*)> edit;
        const char* expected;
    };
    // The move calls name the target index first and count it before the element is taken out. In
    // "ABC", move(2, 0) puts A in front of C, giving "BAC", and move(3, 0) puts it at the end,
    // giving "BCA". A target equal to the element's own index or the one after it changes nothing,
    // as move(2, 1) shows. The removeAll calls take out one occurrence per element given: "ABCAB"
    // without one B and one A leaves "CAB", and the absent x is ignored. Passing the array itself
    // must act on its content as it was before the call, hence "ABAB" and "AABB".
    const Case cases[] = {
        {"insert -1 appends", "AB", [&](IArray* a) { a->insert(-1, element('x')); }, "ABx"},
        {"insert 0", "AB", [&](IArray* a) { a->insert(0, element('x')); }, "xAB"},
        {"insert at the size", "AB", [&](IArray* a) { a->insert(2, element('x')); }, "ABx"},
        {"insert null", "AB", [&](IArray* a) { a->insert(1, nullptr); }, "A-B"},
        {"insertBefore", "AB", [&](IArray* a) { a->insertBefore(element('B'), element('x')); }, "AxB"},
        {"insertBefore an absent reference", "AB", [&](IArray* a) { a->insertBefore(element('C'), element('x')); },
         "ABx"},
        {"move forward", "ABC", [&](IArray* a) { a->move(2, 0); }, "BAC"},
        {"move backward", "ABC", [&](IArray* a) { a->move(0, 2); }, "CAB"},
        {"move to the end", "ABC", [&](IArray* a) { a->move(3, 0); }, "BCA"},
        {"move onto itself", "ABC", [&](IArray* a) { a->move(1, 1); }, "ABC"},
        {"move before its successor", "ABC", [&](IArray* a) { a->move(2, 1); }, "ABC"},
        {"insertOrMove -1 of a present element", "ABC", [&](IArray* a) { a->insertOrMove(-1, element('A')); },
         "BCA"},
        {"insertOrMove of an absent element", "ABC", [&](IArray* a) { a->insertOrMove(0, element('x')); }, "xABC"},
        {"insertOrMove moves the first occurrence", "ABA", [&](IArray* a) { a->insertOrMove(3, element('A')); },
         "BAA"},
        {"removeAt", "ABC", [&](IArray* a) { a->removeAt(1); }, "AC"},
        {"removeAt the last", "ABC", [&](IArray* a) { a->removeAt(2); }, "AB"},
        {"remove takes the first occurrence", "ABA", [&](IArray* a) { EXPECT_TRUE(a->remove(element('A'))); }, "BA"},
        {"remove of an absent element", "AB", [&](IArray* a) { EXPECT_FALSE(a->remove(element('C'))); }, "AB"},
        {"setAt", "ABC", [&](IArray* a) { a->setAt(1, element('x')); }, "AxC"},
        {"setSize grows with nulls", "", [&](IArray* a) { a->setSize(3); }, "---"},
        {"setSize shrinks", "ABC", [&](IArray* a) { a->setSize(1); }, "A"},
        {"setSize 0", "ABC", [&](IArray* a) { a->setSize(0); }, ""},
        {"clear", "ABC", [&](IArray* a) { a->clear(); }, ""},
        {"clearAll", "ABC", [&](IArray* a) { a->clearAll(); }, ""},
        {"trim", "ABC", [&](IArray* a) { a->trim(); }, "ABC"},
        {"removeAll of an array, last first", "ABCAB", [&](IArray* a) { a->removeAll(arrayOf("BA").get()); }, "CAB"},
        {"removeAll of an enumeration", "ABCAB", [&](IArray* a) { a->removeAll(enumOf("BAx", 3).get()); }, "CAB"},
        {"removeAll of itself", "ABCA", [&](IArray* a) { a->removeAll(a); }, ""},
        {"addAll of an array", "A", [&](IArray* a) { a->addAll(arrayOf("BC").get()); }, "ABC"},
        {"addAll of itself", "AB", [&](IArray* a) { a->addAll(a); }, "ABAB"},
        {"addAll of an enumeration", "A", [&](IArray* a) { a->addAll(enumOf("BC", 2).get()); }, "ABC"},
        {"addAll of its own enumerator", "AB", [&](IArray* a) { a->addAll(a->getEnum().get()); }, "ABAB"},
        {"insertAll of an array", "AB", [&](IArray* a) { a->insertAll(1, arrayOf("CD").get()); }, "ACDB"},
        // Inserting an array into itself used to read the gap it had just opened.
        {"insertAll of itself", "AB", [&](IArray* a) { a->insertAll(1, a); }, "AABB"},
        {"insertAll of an enumeration with a count", "AB",
         [&](IArray* a) { a->insertAll(1, enumOf("CD", 2).get()); }, "ACDB"},
        {"insertAll of an enumeration without a count", "AB",
         [&](IArray* a) { a->insertAll(1, enumOf("CD", -1).get()); }, "ACDB"},
        {"insertAll -1", "AB", [&](IArray* a) { a->insertAll(-1, enumOf("C", 1).get()); }, "ABC"},
        {"insertAllBefore with an array", "AB",
         [&](IArray* a) { a->insertAllBefore(element('B'), arrayOf("CD").get()); }, "ACDB"},
        {"insertAllBefore an absent reference", "AB",
         [&](IArray* a) { a->insertAllBefore(element('E'), enumOf("CD", 2).get()); }, "ABCD"},
    };
    // Besides the content, every edit must leave getCount, getSize and isEmpty in agreement.
    for (const Case& c : cases) {
        const P<IArray> array = arrayOf(c.start);
        c.edit(array.get());
        EXPECT_EQ(namesOf(array.get()), c.expected) << c.what;
        EXPECT_EQ(array->getCount(), array->getSize()) << c.what;
        EXPECT_EQ(array->isEmpty(), array->getSize() == 0) << c.what;
    }
}

// Indexes used to be taken unchecked, reading and writing outside the buffer.
TEST_F(Array, indexesOutsideTheLimitsAreRefused)
{
    // No expected text is needed here, because a refused call must leave "ABC" as it was.
    struct Case {
        const char* what;
        std::function<void(IArray*)> call;
    };
    // The upper limit depends on the call. With three elements, reading, replacing, removing or
    // moving from index 3 is refused, while 3 is still a valid place to insert or move to, so
    // those rows use 4. For insert, -1 means append, so its first refused negative index is -2.
    // For indexOf, a start of -1 is refused, although a start past the size merely finds nothing.
    const Case cases[] = {
        {"getAt -1", [](IArray* a) { a->getAt(-1); }},
        {"getAt the size", [](IArray* a) { a->getAt(3); }},
        {"constant getAt the size", [](IArray* a) { static_cast<const IArray*>(a)->getAt(3); }},
        {"setAt the size", [&](IArray* a) { a->setAt(3, element('x')); }},
        {"removeAt -1", [](IArray* a) { a->removeAt(-1); }},
        {"removeAt the size", [](IArray* a) { a->removeAt(3); }},
        {"move to past the size", [](IArray* a) { a->move(4, 0); }},
        {"move from the size", [](IArray* a) { a->move(0, 3); }},
        {"move from -1", [](IArray* a) { a->move(0, -1); }},
        {"insert past the size", [&](IArray* a) { a->insert(4, element('x')); }},
        {"insert -2", [&](IArray* a) { a->insert(-2, element('x')); }},
        {"insertAll past the size", [&](IArray* a) { a->insertAll(4, arrayOf("x").get()); }},
        {"insertOrMove past the size", [&](IArray* a) { a->insertOrMove(4, element('A')); }},
        {"indexOf from -1", [&](IArray* a) { a->indexOf(-1, element('A')); }},
        {"setSize -1", [](IArray* a) { a->setSize(-1); }},
    };
    for (const Case& c : cases) {
        // A new array for each case keeps the result of one call from hiding that of another.
        const P<IArray> array = arrayOf("ABC");
        EXPECT_THROW(c.call(array.get()), CInvalidArgError) << c.what;
        // The index has to be checked before anything is shifted or released, or the content would
        // differ after the throw.
        EXPECT_EQ(namesOf(array.get()), "ABC") << c.what << " changes nothing";
    }
    // In an empty array index 0 already equals the size, so even the lowest index is refused.
    const P<IArray> empty = newArray();
    EXPECT_THROW(empty->getAt(0), CInvalidArgError);
    EXPECT_THROW(empty->removeAt(0), CInvalidArgError);
}

// An enumeration that delivered fewer elements than it announced left null slots behind.
TEST_F(Array, aShortEnumerationLeavesNoUnfilledSlots)
{
    // The enumeration claims to hold announced elements but runs out after the letters in
    // delivered, which is always the shorter of the two here.
    struct Case {
        int32_t index;
        const char* delivered;
        int32_t announced;
        const char* expected;
    };
    // In the first row C arrives at index 1 of "AB" and two more announced elements never come. C
    // stays, and B must follow it directly, giving "ACB" with no null between them. The second row
    // delivers nothing, so the array ends as it began. An index of -1 appends, where there is no
    // tail to close up.
    const Case cases[] = {
        {1, "C", 3, "ACB"},
        {1, "", 2, "AB"},
        {-1, "CD", 5, "ABCD"},
        {0, "C", 4, "CAB"},
    };
    for (const Case& c : cases) {
        const P<IArray> array = arrayOf("AB");
        // The caller still learns of the shortage through the exception, yet the elements that did
        // arrive are kept: the insertion is not rolled back.
        EXPECT_THROW(array->insertAll(c.index, enumOf(c.delivered, c.announced).get()), CEndOfEnumError);
        EXPECT_EQ(namesOf(array.get()), c.expected) << c.index << " " << c.delivered;
        // An add after the failure shows that the size is right as well as the content: x must
        // land directly behind the last real element.
        array->add(element('x'));
        EXPECT_EQ(nameOf(array->getAt(array->getSize() - 1)), "x") << "the slots past the size are free";
    }
    // Appending with addAll keeps the same promise: C is kept although the second announced
    // element is missing.
    const P<IArray> array = arrayOf("AB");
    EXPECT_THROW(array->addAll(enumOf("C", 2).get()), CEndOfEnumError);
    EXPECT_EQ(namesOf(array.get()), "ABC");
}

// Search goes by object identity, not by name or any notion of equality, and takes null as a value
// that can be looked for.
TEST_F(Array, indexOfFindsOnlyTheSameObject)
{
    const P<IArray> array = arrayOf("ABA");
    // Carries the same name as the pooled A but is a separate object, so a search that compared
    // names would find it at 0.
    const P<CNamed> twin = adopt(new CNamed("A"));
    EXPECT_EQ(array->indexOf(twin.get()), -1) << "an equal but distinct object";
    EXPECT_FALSE(array->contains(twin.get()));
    EXPECT_EQ(array->indexOf(element('A')), 0);
    // The start index comes first in this overload. From 1 on, the A at index 0 is passed over and
    // the one at 2 is found.
    EXPECT_EQ(array->indexOf(1, element('A')), 2);
    EXPECT_EQ(array->indexOf(3, element('A')), -1) << "a start at the size";
    EXPECT_EQ(array->indexOf(9, element('A')), -1) << "a start past the size";
    EXPECT_TRUE(array->contains(element('B')));
    array->insert(0, nullptr);
    EXPECT_EQ(array->indexOf(nullptr), 0) << "null is an element like others";
}

// Follows the number of living objects through each way an element can leave. The array holds the
// only reference to the objects made here, so the count falls as soon as the array lets go of one.
TEST_F(Array, elementsAreReleasedWhenTheyLeave)
{
    // Not const, since the last step drops the array itself.
    P<IArray> array = newArray();
    for (int i = 0; i < 25; ++i)
        array->add(adopt(new CCounted));
    // The fixture's own elements are counted too, so they form the base for the numbers below.
    const int32_t pool = static_cast<int32_t>(m_pool.size());
    EXPECT_EQ(CCounted::alive, pool + 25);
    array->removeAt(0);
    // The argument is a plain pointer to an object that only the array keeps alive, so remove must
    // be finished with it before releasing it.
    array->remove(array->getAt(0));
    EXPECT_EQ(CCounted::alive, pool + 23) << "removals release at once";
    // Shrinking from 23 to 20 has to release the three elements cut off, not just lower the size.
    array->setSize(20);
    EXPECT_EQ(CCounted::alive, pool + 20);
    // Overwriting a slot releases its former element, taking 20 to 19. The move that follows only
    // reorders and must leave the count alone.
    array->setAt(0, nullptr);
    array->move(19, 3);
    EXPECT_EQ(CCounted::alive, pool + 19);
    array->clear();
    EXPECT_EQ(CCounted::alive, pool);
    // Adding after clear shows that the emptied array can still be used, and gives the end of the
    // array one element to release.
    array->add(adopt(new CCounted));
    array = nullptr;
    EXPECT_EQ(CCounted::alive, pool) << "the array's end releases its elements";
}

// Null sorts before every element when ascending and after every element when descending, so "B-A"
// becomes "-AB" or "BA-".
TEST_F(Array, sortByComparable)
{
    struct Case {
        const char* start;
        bool ascending;
        const char* expected;
    };
    // Includes the small sizes zero and one, an array of nothing but nulls, and input already in
    // the opposite order.
    const Case cases[] = {
        {"B-A", true, "-AB"},  {"B-A", false, "BA-"},      {"", true, ""},
        {"A", false, "A"},     {"--", true, "--"},         {"CAB", true, "ABC"},
        {"ABC", false, "CBA"}, {"FBDAEC", true, "ABCDEF"}, {"ADBFCE-", false, "FEDCBA-"},
    };
    for (const Case& c : cases) {
        const P<IArray> array = arrayOf(c.start);
        array->sort(c.ascending);
        EXPECT_EQ(namesOf(array.get()), c.expected) << c.start << (c.ascending ? " ascending" : " descending");
    }
}

// Long enough for ordering mistakes that a handful of elements would not reveal.
TEST_F(Array, sortOrdersLongArrays)
{
    // Each permutation of a longer array exercises every branch of the sift.
    const P<IArray> array = newArray();
    std::vector<P<CNamed>> elements;
    for (int i = 0; i < 200; ++i) {
        // As 73 and 200 have no common factor, i * 73 modulo 200 takes each value from 0 to 199
        // exactly once, in a scattered but repeatable order: 0, 73, 146, 19 and so on.
        const int key = (i * 73) % 200;
        // Two letters encode the key in base 26, so text order equals number order. Key 73 gives 2
        // and 21, which is "cv".
        elements.push_back(adopt(
            new CNamed(std::string(1, static_cast<char>('a' + key / 26)) + static_cast<char>('a' + key % 26))));
        array->add(elements.back());
    }
    array->sort(true);
    // The names are all distinct, so strict order also rules out an element that was copied over
    // another.
    for (int32_t i = 1; i < array->getSize(); ++i)
        ASSERT_LT(nameOf(array->getAt(i - 1)), nameOf(array->getAt(i))) << i;
    EXPECT_EQ(array->getSize(), 200);
}

// The caller's function alone decides the order, and the context pointer reaches it untouched.
TEST_F(Array, sortWithACompareFunction)
{
    const P<IArray> array = arrayOf("BDAC");
    int calls = 0;
    // The function receives pointers to the references, not to the elements, which is why each
    // side is read through get.
    array->sort(
        [](const P<IBase>* a, const P<IBase>* b, void* context) -> int32_t {
            ++*static_cast<int*>(context);
            // Comparing b with a, instead of a with b, reverses the sign and so yields descending
            // order.
            return nameOf(b->get()).compare(nameOf(a->get()));
        },
        &calls);
    EXPECT_EQ(namesOf(array.get()), "DCBA");
    EXPECT_GT(calls, 0) << "the context reaches the function";
}

// The failure comes in the middle of sorting. Only the number of elements is checked, since the
// order after a failed sort is not promised here.
TEST_F(Array, sortingAnElementThatIsNotComparableThrows)
{
    const P<IArray> array = arrayOf("BA");
    array->add(adopt(new CCounted));
    EXPECT_THROW(array->sort(true), CCastError);
    EXPECT_EQ(array->getSize(), 3) << "no element is lost";
}

// All four enumerators are made while the array holds three elements. Whatever they report after
// the add therefore comes from the array itself and not from a copy taken at the start.
TEST_F(Array, enumeratorsSeeTheLiveArray)
{
    const P<IArray> array = arrayOf("ABC");
    const P<IEnum> forward = getEnum(array);
    const P<IConstEnum> constant = getConstEnum(array);
    const P<IEnum> reverse = getReverseEnum(array);
    const P<IConstEnum> reverseConstant = getReverseConstEnum(array);
    EXPECT_EQ(drain(reverse.get()), "CBA");
    reverse->reset();
    EXPECT_EQ(nameOf(reverse->nextElement().get()), "C") << "reset puts it on the last element";
    EXPECT_EQ(drain(reverseConstant.get()), "CBA");

    array->add(element('x'));
    EXPECT_EQ(forward->getCount(), 4) << "the count follows the size";
    EXPECT_EQ(drain(forward.get()), "ABCx") << "made before the add, it yields the new element";
    // Both ways of reading must throw at the end, and neither may move the enumerator on.
    EXPECT_THROW(forward->next(), CEndOfEnumError);
    EXPECT_THROW(forward->nextElement(), CEndOfEnumError);
    forward->reset();
    EXPECT_TRUE(forward->hasMoreElements());
    EXPECT_EQ(nameOf(forward->nextElement().get()), "A");
    // Still at its first element although forward has walked the whole array, as each enumerator
    // keeps its own position.
    EXPECT_EQ(nameOf(constant->next().get()), "A");
}

// A reverse enumerator tested only that its position was not negative, reading past a shrunk array.
TEST_F(Array, aReverseEnumeratorStopsWhenTheArrayShrinksBelowIt)
{
    const P<IArray> array = arrayOf("ABCD");
    const P<IEnum> reverse = array->getReverseEnum();
    EXPECT_EQ(nameOf(reverse->nextElement().get()), "D");
    // After yielding D the enumerator stands at index 2, but only indexes 0 and 1 remain. It must
    // report its end and not read the slot that was given up.
    array->setSize(2);
    EXPECT_FALSE(reverse->hasMoreElements());
    EXPECT_THROW(reverse->nextElement(), CEndOfEnumError);
    // Reset takes the present size, so the walk now starts from B at index 1.
    reverse->reset();
    EXPECT_EQ(drain(reverse.get()), "BA");
}

TEST_F(Array, anEnumeratorKeepsTheElementsAfterTheArrayGoes)
{
    P<IArray> array = arrayOf("AB");
    const P<IConstEnum> enumeration = array->getConstEnum();
    // Gives up the test's reference to the array, so the enumerator must itself keep alive what it
    // still has to read.
    array = nullptr;
    EXPECT_EQ(drain(enumeration.get()), "AB");
}

// A failed conversion gives null but still uses up the element. Null therefore does not mean the
// end, which is reported by an exception.
TEST_F(Array, nextAsConvertsOrGivesNull)
{
    const P<IArray> array = arrayOf("A");
    array->add(adopt(new CCounted));
    const P<IEnum> enumeration = array->getEnum();
    EXPECT_EQ(nextAs<CNamed>(enumeration).get(), element('A'));
    EXPECT_EQ(nextAs<CNamed>(enumeration).get(), nullptr) << "an element of another class";
    // The two calls above consumed both elements, including the one that could not be converted.
    EXPECT_THROW(nextAs<CNamed>(enumeration), CEndOfEnumError);
    const P<IConstEnum> constant = array->getConstEnum();
    EXPECT_EQ(nextAs<CNamed>(constant).get(), element('A'));
}

// Strings come in order of their text, one made from a narrow literal and one from a UTF-16
// literal, with null placed as for other elements.
TEST_F(Array, sortsStringsByTheirText)
{
    const P<IArray> array = newArray();
    const String b("B");
    const String a(u"A");
    array->add(b.get());
    array->add(nullptr);
    array->add(a.get());
    array->sort(true);
    ASSERT_EQ(array->getSize(), 3);
    EXPECT_EQ(array->getAt(0), nullptr);
    // Compares addresses, so the array must hold the very string objects that were added.
    EXPECT_EQ(array->getAt(1), static_cast<IBase*>(a.get()));
    EXPECT_EQ(array->getAt(2), static_cast<IBase*>(b.get()));
    array->sort(false);
    EXPECT_EQ(array->getAt(0), static_cast<IBase*>(b.get()));
    EXPECT_EQ(array->getAt(2), nullptr);
}
