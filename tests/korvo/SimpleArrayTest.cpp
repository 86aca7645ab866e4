/*
 * Exercises the growable array through its public fields as well as its methods, so that size,
 * capacity, buffer address and slots past the end can be checked directly. Plain int arrays cover
 * growth, insertion, moving and removal, mostly as tables of cases with the expected contents.
 * Arrays of smart pointers then use reference counts and live-object counts to show when elements
 * are retained, relocated and released. The last test expects the bounds assertion to stop the
 * process.
 */
#include "korvo/SimpleArray.h"
#include "ContainerTestObjects.h"
#include "korvo/Geometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvo;
using korvotest::CCounted;
using korvotest::CRetainCounter;

namespace {

// Copies the first m_nSize slots and ignores spare capacity. An array without a buffer gives an
// empty vector, since a null pointer plus zero is a valid empty range.
std::vector<int> contents(const TSimpleArray<int>& array)
{
    return std::vector<int>(array.m_pData, array.m_pData + array.m_nSize);
}

void fill(TSimpleArray<int>& array, std::initializer_list<int> values)
{
    for (int value : values)
        array.add(value);
}

// TearDown runs after the test body has returned, so arrays and pointers local to the test are
// already destroyed when the live count is compared with zero.
class SimpleArray : public testing::Test {
protected:
    void SetUp() override { CCounted::alive = 0; }
    void TearDown() override { EXPECT_EQ(CCounted::alive, 0) << "every element is released"; }
};

}

TEST_F(SimpleArray, newArrayHasNoBuffer)
{
    const TSimpleArray<int> array;
    EXPECT_EQ(array.m_nSize, 0);
    EXPECT_EQ(array.m_nCapacity, 0);
    EXPECT_EQ(array.m_pData, nullptr);
    EXPECT_EQ(array.m_nGrowStep, 10);
}

TEST_F(SimpleArray, capacityGrowsLinearlyByTheStep)
{
    struct Case {
        int32_t growStep;
        int appends;
        int32_t capacity;
    };
    // Capacity rises by one step when an append finds the buffer full: with step 10, the tenth
    // append still fits in 10 and the eleventh makes it 20. Step 3 with four appends goes 3, then
    // 6.
    const Case cases[] = {
        {10, 1, 10}, {10, 10, 10}, {10, 11, 20}, {10, 25, 30}, {10, 30, 30}, {1, 1, 1}, {1, 7, 7}, {3, 4, 6},
    };
    for (const Case& c : cases) {
        TSimpleArray<int> array(c.growStep);
        for (int i = 0; i < c.appends; ++i)
            array.add(i);
        EXPECT_EQ(array.m_nCapacity, c.capacity) << "step " << c.growStep << ", " << c.appends << " appends";
        ASSERT_EQ(array.m_nSize, c.appends);
        for (int i = 0; i < c.appends; ++i)
            EXPECT_EQ(array.getAt(i), i) << "growing keeps the elements";
    }
}

TEST_F(SimpleArray, setCapacity)
{
    TSimpleArray<int> array;
    fill(array, {1, 2, 3, 4, 5});
    // Five appends with the default step of 10 have already made the capacity 10, so the next call
    // asks for what is there and must not reallocate.
    const int* buffer = array.m_pData;
    array.setCapacity(10);
    EXPECT_EQ(array.m_pData, buffer) << "the current capacity changes nothing";

    array.setCapacity(3);
    EXPECT_EQ(array.m_nCapacity, 3);
    EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3})) << "below the size cuts the size";

    array.setCapacity(0);
    EXPECT_EQ(array.m_pData, nullptr);
    EXPECT_EQ(array.m_nCapacity, 0);
    EXPECT_EQ(array.m_nSize, 0);
}

TEST_F(SimpleArray, insertAt)
{
    struct Case {
        const char* what;
        int32_t index;
        std::vector<int> inserted;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"-1 appends", -1, {7}, {1, 2, 3, 7}},
        {"the size appends", 3, {7}, {1, 2, 3, 7}},
        {"at the front", 0, {7, 8}, {7, 8, 1, 2, 3}},
        {"in the middle", 1, {7, 8, 9}, {1, 7, 8, 9, 2, 3}},
        {"nothing", 1, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TSimpleArray<int> array;
        fill(array, {1, 2, 3});
        array.insertAt(c.index, c.inserted.data(), static_cast<int32_t>(c.inserted.size()));
        EXPECT_EQ(contents(array), c.expected) << c.what;
        // Rows with exactly one value also go through the overload that takes an element instead
        // of a pointer and count; both must agree, including on index -1.
        if (c.inserted.size() == 1) {
            TSimpleArray<int> single;
            fill(single, {1, 2, 3});
            single.insertAt(c.index, c.inserted[0]);
            EXPECT_EQ(contents(single), c.expected) << c.what << ", one-element form";
        }
    }
}

TEST_F(SimpleArray, openGapLeavesTheOldElementsInTheGap)
{
    TSimpleArray<int> array;
    fill(array, {1, 2, 3});
    // The size grows from 3 to 5 and the tail {2, 3} is copied to slots 3 and 4. Slots 1 and 2 are
    // not cleared, so they still read 2 and 3 until the caller overwrites them.
    array.openGap(1, 2);
    EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3, 2, 3}));
}

TEST_F(SimpleArray, moveElementsCopiesOverlappingRunsOnce)
{
    struct Case {
        int32_t destination;
        int32_t source;
        int32_t count;
        std::vector<int> expected;
        int32_t capacity;
    };
    // The first two rows overlap in opposite directions, so one fixed copying direction would
    // overwrite source slots before reading them in one of the rows. In the last row the move ends
    // at 8 + 5 = 13, past the capacity of 10, so the buffer grows by a step to 20 while the size
    // stays 8.
    const Case cases[] = {
        {0, 2, 4, {2, 3, 4, 5, 4, 5, 6, 7}, 10}, {2, 0, 4, {0, 1, 0, 1, 2, 3, 6, 7}, 10},
        {1, 0, 7, {0, 0, 1, 2, 3, 4, 5, 6}, 10}, {3, 3, 2, {0, 1, 2, 3, 4, 5, 6, 7}, 10},
        {8, 0, 5, {0, 1, 2, 3, 4, 5, 6, 7}, 20},
    };
    for (const Case& c : cases) {
        TSimpleArray<int> array;
        fill(array, {0, 1, 2, 3, 4, 5, 6, 7});
        array.moveElements(c.destination, c.source, c.count);
        EXPECT_EQ(contents(array), c.expected) << c.destination << " <- " << c.source << " x" << c.count;
        EXPECT_EQ(array.m_nCapacity, c.capacity) << "room for destination + count";
        // Elements start out equal to their index, so slot destination + k must hold source + k.
        // Reading m_pData directly also reaches slots 8 to 12 of the last row, which lie beyond
        // the size.
        for (int32_t k = 0; k < c.count; ++k)
            EXPECT_EQ(array.m_pData[c.destination + k], c.source + k) << "slot " << c.destination + k;
    }
}

TEST_F(SimpleArray, removeTakesTheFirstEqualElement)
{
    struct Case {
        int removed;
        bool found;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, true, {2, 1, 3}},
        {3, true, {1, 2, 1}},
        {4, false, {1, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        TSimpleArray<int> array;
        fill(array, {1, 2, 1, 3});
        EXPECT_EQ(array.remove(c.removed), c.found) << c.removed;
        EXPECT_EQ(contents(array), c.expected) << c.removed;
    }
}

TEST_F(SimpleArray, slotsStartDefaultConstructed)
{
    TSimpleArray<CRect> rects;
    rects.setCapacity(3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(rects.m_pData[i], CRect()) << i;

    // The size is still 0 here. Slots within the capacity are constructed objects, not raw memory,
    // and can be read before anything is added.
    TSimpleArray<PFrail<IBase>> entries;
    entries.setCapacity(2);
    EXPECT_EQ(entries.m_pData[1].get(), nullptr);
    EXPECT_TRUE(entries.m_pData[1].holdsReference()) << "an empty frail slot holds its flag";
}

TEST_F(SimpleArray, removalLeavesAReferenceInTheSlotPastTheEnd)
{
    const P<CCounted> first = adopt(new CCounted);
    const P<CCounted> second = adopt(new CCounted);
    {
        TSimpleArray<P<CCounted>> array;
        array.add(first);
        array.add(second);
        EXPECT_TRUE(array.remove(first));
        EXPECT_EQ(array.m_nSize, 1);
        // Removing slot 0 moved second over it, which dropped the array's reference to first and
        // left only the local one.
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(array.m_pData[1], second) << "the vacated slot keeps its element";
        // One reference is the local pointer, one is slot 0 and one is the vacated slot 1, which
        // is not reset on removal.
        EXPECT_EQ(second->getReferenceCount(), 3);
    }
    EXPECT_EQ(second->getReferenceCount(), 1) << "freeing the buffer releases every slot";
}

// Growing the buffer used to copy each smart pointer, retaining and releasing it.
TEST_F(SimpleArray, growingRelocatesSmartPointers)
{
    const P<CRetainCounter> element = adopt(new CRetainCounter);
    // Reset after the element is made, so that only retains caused by the array are counted.
    CRetainCounter::retains = 0;
    {
        TSimpleArray<P<CRetainCounter>> array;
        for (int i = 0; i < 25; ++i)
            array.add(element);
        EXPECT_EQ(array.m_nCapacity, 30);
        EXPECT_EQ(CRetainCounter::retains, 25) << "one retain per stored element, none for growing";
        // The 25 stored pointers plus the local one. The buffer grew at the 1st, 11th and 21st
        // append, and copying the pointers then would have raised the retain count above 25.
        EXPECT_EQ(element->getReferenceCount(), 26);
    }
    EXPECT_EQ(element->getReferenceCount(), 1);
}

// Adding or inserting elements of the array itself read them from the buffer that growing had freed.
TEST_F(SimpleArray, ownElementsCanBeAddedWhileTheBufferGrows)
{
    TSimpleArray<P<CCounted>> array;
    for (int i = 0; i < 10; ++i)
        array.add(adopt(new CCounted));
    // Ten elements fill the first step exactly, so the next add has to grow while its argument is
    // an element of this same array.
    ASSERT_EQ(array.m_nSize, array.m_nCapacity);
    const P<CCounted> first = array.getAt(0);
    array.add(array.getAt(0));
    EXPECT_EQ(array.getAt(10), first);

    std::vector<CCounted*> before;
    for (int32_t i = 0; i < array.m_nSize; ++i)
        before.push_back(array.getAt(i).get());
    // Drops the spare slots, making the capacity 11, so that inserting three elements must
    // reallocate while the source range lies in the old buffer.
    array.setCapacity(array.m_nSize);
    array.insertAt(0, array.m_pData + 1, 3);
    ASSERT_EQ(array.m_nSize, 14);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(array.getAt(k).get(), before[k + 1]) << k;
    // The 11 earlier elements keep their order, moved up by the three inserted in front.
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(array.getAt(i + 3).get(), before[i]) << i;

    array.setCapacity(array.m_nSize);
    array.insertAt(-1, array.getAt(5));
    // Index 5 held before[2], because the insertion had shifted the old elements by three, and -1
    // appends it at index 14.
    EXPECT_EQ(array.getAt(14).get(), before[2]);
}

TEST(SimpleArrayDeathTest, getAtOutsideTheSizeStopsAtTheAssertion)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    TSimpleArray<int> array;
    array.add(1);
    // Slot 1 now exists in the buffer, so the assertion must be testing the size of 1 and not the
    // capacity.
    array.setCapacity(20);
    EXPECT_DEATH(array.getAt(1), "nIndex >= 0 && nIndex < m_nSize");
    EXPECT_DEATH(array.getAt(-1), "nIndex >= 0 && nIndex < m_nSize");
#endif
}
