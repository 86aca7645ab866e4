/*
 * Checks IConstArray through tables of small edits: a case builds an array from letters, applies
 * one call and compares the resulting names, where "-" is a null element. Further tests cover
 * refused indexes, enumerations that end early and enumerators that outlive the caller's
 * reference. The elements come from the pool of the ContainerTest fixture, which fails a test when
 * a counted object survives it.
 */
#include "korvo/ConstArray.h"
#include "ContainerTestObjects.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using korvotest::CNamed;
using korvotest::nameOf;
using korvotest::namesOf;

namespace {

class ConstArray : public korvotest::ContainerTest {};

}

TEST_F(ConstArray, editing)
{
    struct Case {
        const char* what;
        const char* start;
        std::function<void(IConstArray*)> edit;
        const char* expected;
    };
    // Three rules are easy to miss here. move takes the target first, so move(0, 2) brings C to
    // the front of ABC. removeAll with an enumeration removes one occurrence per delivered
    // element, so ABCA loses only its first A. insertAllBefore appends when the reference element,
    // here x, is not in the array.
    const Case cases[] = {
        {"insert -1 appends", "AB", [&](IConstArray* a) { a->insert(-1, element('x')); }, "ABx"},
        {"insertBefore", "AB", [&](IConstArray* a) { a->insertBefore(element('B'), element('x')); }, "AxB"},
        {"move", "ABC", [&](IConstArray* a) { a->move(0, 2); }, "CAB"},
        {"insertOrMove", "ABC", [&](IConstArray* a) { a->insertOrMove(-1, element('A')); }, "BCA"},
        {"removeAt", "ABC", [&](IConstArray* a) { a->removeAt(0); }, "BC"},
        {"removeAll of an enumeration", "ABCA", [&](IConstArray* a) { a->removeAll(enumOf("A", 1).get()); }, "BCA"},
        {"setSize", "A", [&](IConstArray* a) { a->setSize(3); }, "A--"},
        {"setAt", "AB", [&](IConstArray* a) { a->setAt(0, nullptr); }, "-B"},
        {"insertAll of a const array", "AB", [&](IConstArray* a) { a->insertAll(1, constArrayOf("CD").get()); },
         "ACDB"},
        {"insertAll of an array", "AB", [&](IConstArray* a) { a->insertAll(1, arrayOf("CD").get()); }, "ACDB"},
        // Inserting an array into itself used to read the gap it had just opened.
        {"insertAll of itself", "AB", [&](IConstArray* a) { a->insertAll(1, a); }, "AABB"},
        {"insertAll of an enumeration without a count", "AB",
         [&](IConstArray* a) { a->insertAll(0, enumOf("CD", -1).get()); }, "CDAB"},
        {"insertAllBefore with a const array", "AB",
         [&](IConstArray* a) { a->insertAllBefore(element('B'), constArrayOf("C").get()); }, "ACB"},
        {"insertAllBefore with an array", "AB",
         [&](IConstArray* a) { a->insertAllBefore(element('A'), arrayOf("C").get()); }, "CAB"},
        {"insertAllBefore with an enumeration", "AB",
         [&](IConstArray* a) { a->insertAllBefore(element('x'), enumOf("C", 1).get()); }, "ABC"},
        {"addAll", "A", [&](IConstArray* a) { a->addAll(a->getConstEnum().get()); }, "AA"},
        {"sort ascending", "B-A", [&](IConstArray* a) { a->sort(true); }, "-AB"},
        {"sort descending", "B-A", [&](IConstArray* a) { a->sort(false); }, "BA-"},
        {"sort by function", "BAC",
         [&](IConstArray* a) {
             // The comparison receives pointers to the array's slots, not the elements themselves,
             // hence the extra dereference. nameOf turns null into "-", so null elements would not
             // crash it.
             a->sort([](const PC<IBase>* x, const PC<IBase>* y,
                        void*) -> int32_t { return nameOf(x->get()).compare(nameOf(y->get())); },
                     nullptr);
         },
         "ABC"},
        {"clear", "AB", [&](IConstArray* a) { a->clear(); }, ""},
    };
    for (const Case& c : cases) {
        const P<IConstArray> array = constArrayOf(c.start);
        c.edit(array.get());
        EXPECT_EQ(namesOf(array.get()), c.expected) << c.what;
    }
}

// Indexes used to be taken unchecked, reading and writing outside the buffer.
TEST_F(ConstArray, indexesOutsideTheLimitsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(IConstArray*)> call;
    };
    // The array holds two elements, so 2 is the first bad index for reading, setting and removing.
    // insert accepts 2 but not 3. -1 means "append" only for insert; setAt refuses it.
    const Case cases[] = {
        {"getAt the size", [](IConstArray* a) { a->getAt(2); }},
        {"setAt -1", [](IConstArray* a) { a->setAt(-1, nullptr); }},
        {"removeAt the size", [](IConstArray* a) { a->removeAt(2); }},
        {"move from the size", [](IConstArray* a) { a->move(0, 2); }},
        {"move to past the size", [](IConstArray* a) { a->move(3, 0); }},
        {"insert past the size", [](IConstArray* a) { a->insert(3, nullptr); }},
    };
    for (const Case& c : cases) {
        const P<IConstArray> array = constArrayOf("AB");
        EXPECT_THROW(c.call(array.get()), CInvalidArgError) << c.what;
        // A refused call must leave the contents as they were, so the check has to come before any
        // shifting or resizing.
        EXPECT_EQ(namesOf(array.get()), "AB") << c.what;
    }
}

// An enumeration that delivered fewer elements than it announced left null slots behind.
TEST_F(ConstArray, aShortEnumerationLeavesNoUnfilledSlots)
{
    const P<IConstArray> array = constArrayOf("AB");
    // Three elements are announced and one arrives. The exception reaches the caller, C stays
    // inserted, and the gap for the other two is closed again, giving ACB instead of AC--B.
    EXPECT_THROW(array->insertAll(1, enumOf("C", 3).get()), CEndOfEnumError);
    EXPECT_EQ(namesOf(array.get()), "ACB");
}

TEST_F(ConstArray, theEnumeratorSeesTheLiveArray)
{
    P<IConstArray> array = constArrayOf("AB");
    const P<IConstEnum> enumeration = getEnum(array);
    EXPECT_EQ(nameOf(enumeration->next().get()), "A");
    array->add(element('C'));
    // The count is that of the whole array, including the new C and the A already read, not the
    // number left.
    EXPECT_EQ(enumeration->getCount(), 3);
    // This drops the caller's reference. The enumerator must hold its own, or the reads below
    // would touch a destroyed array.
    array = nullptr;
    EXPECT_EQ(drain(enumeration.get()), "BC");
    EXPECT_THROW(enumeration->next(), CEndOfEnumError);
    enumeration->reset();
    EXPECT_EQ(drain(enumeration.get()), "ABC");
}

TEST_F(ConstArray, factoriesMakeEmptyArrays)
{
    const P<CConstArray> object = newConstArrayObject();
    EXPECT_TRUE(object->isEmpty());
    EXPECT_EQ(createConstArray()->getSize(), 0);
    const P<CArray> array = newArrayObject();
    EXPECT_EQ(array->getCount(), 0);
}
