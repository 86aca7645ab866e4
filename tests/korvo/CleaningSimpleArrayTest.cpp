/*
 * Checks that TCleaningSimpleArray lets go of references in slots that fall out of use, not just
 * of the size. The fixture fills a holder with four counted objects, and the tests compare live
 * counts, reference counts and the raw slots between m_nSize and m_nCapacity. At the end the
 * holder is dropped and no object may be left.
 */
#include "korvo/CleaningSimpleArray.h"
#include "LiveObjectCounter.h"

#include <gtest/gtest.h>

using namespace korvo;
using korvotest::CCounted;

namespace {

class CleaningSimpleArray : public testing::Test {
protected:
    void SetUp() override
    {
        // The counter is static and shared by all tests, so objects left over from an earlier one
        // must not count here.
        CCounted::alive = 0;
        m_array = adopt(new TCleaningSimpleArray<P<CCounted>>);
        for (int i = 0; i < 4; ++i)
            m_array->m_array.add(adopt(new CCounted));
    }
    void TearDown() override
    {
        // The holder has to go before the count is read, since it owns the remaining elements.
        m_array = nullptr;
        EXPECT_EQ(CCounted::alive, 0) << "every element is released exactly once";
    }

    // True when no slot between the size and the capacity holds a pointer.
    bool tailIsClear() const
    {
        const TSimpleArray<P<CCounted>>& array = m_array->m_array;
        for (int32_t i = array.m_nSize; i < array.m_nCapacity; ++i) {
            if (array.m_pData[i])
                return false;
        }
        return true;
    }

    P<TCleaningSimpleArray<P<CCounted>>> m_array;
};

}

TEST_F(CleaningSimpleArray, newHolderIsEmptyWithStepTen)
{
    const P<TCleaningSimpleArray<P<CCounted>>> fresh = adopt(new TCleaningSimpleArray<P<CCounted>>);
    EXPECT_EQ(fresh->m_array.m_nSize, 0);
    EXPECT_EQ(fresh->m_array.m_nCapacity, 0);
    EXPECT_EQ(fresh->m_array.m_nGrowStep, 10);
}

TEST_F(CleaningSimpleArray, removeReleasesTheVacatedSlot)
{
    const P<CCounted> second = m_array->m_array.getAt(1);
    // A raw pointer, so that the reference count checked below is the array's alone. Removing
    // index 1 shifts this element from slot 3 to slot 2; a leftover copy in slot 3 would make the
    // count 2.
    CCounted* last = m_array->m_array.getAt(3).get();
    const int destroyedBefore = CCounted::destroyed;
    EXPECT_TRUE(m_array->remove(second));
    EXPECT_EQ(m_array->m_array.m_nSize, 3);
    EXPECT_EQ(m_array->m_array.getAt(2).get(), last);
    EXPECT_EQ(last->getReferenceCount(), 1) << "the slot past the end no longer holds the last element";
    EXPECT_TRUE(tailIsClear());
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(CCounted::destroyed, destroyedBefore);

    EXPECT_FALSE(m_array->remove(second)) << "absent";
    EXPECT_EQ(m_array->m_array.m_nSize, 3);
}

TEST_F(CleaningSimpleArray, removeAllReleasesEverythingAndKeepsTheCapacity)
{
    m_array->removeAll();
    EXPECT_EQ(m_array->m_array.m_nSize, 0);
    EXPECT_EQ(m_array->m_array.m_nCapacity, 10);
    EXPECT_EQ(CCounted::alive, 0);
    EXPECT_TRUE(tailIsClear());
}

TEST_F(CleaningSimpleArray, releaseTailStopsAtTheCapacity)
{
    TSimpleArray<P<CCounted>>& array = m_array->m_array;
    array.m_nSize = 2;
    // With size 2, this clears slot 2 only; slots 0, 1 and 3 keep their objects, hence 3 alive.
    m_array->releaseTail(1);
    EXPECT_EQ(CCounted::alive, 3) << "one slot released";
    array.m_nSize = 0;
    // A request for 100 slots from index 0 must end at slot 9, or it would write past the buffer.
    m_array->releaseTail(100);
    EXPECT_EQ(CCounted::alive, 0);
    EXPECT_EQ(array.m_nCapacity, 10);
}

TEST_F(CleaningSimpleArray, frailSlotsReturnToTheirEmptyState)
{
    const P<CCounted> kept = adopt(new CCounted);
    const P<TCleaningSimpleArray<PFrail<IBase>>> entries = adopt(new TCleaningSimpleArray<PFrail<IBase>>);
    entries->m_array.add(PFrail<IBase>(kept.get(), false));
    entries->m_array.add(PFrail<IBase>(kept.get(), true));
    // One reference is kept's own, the other belongs to the entry built with true.
    EXPECT_EQ(kept->getReferenceCount(), 2);
    entries->removeAll();
    EXPECT_EQ(kept->getReferenceCount(), 1) << "only the entry that held a reference releases";
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(entries->m_array.m_pData[i].get(), nullptr);
        EXPECT_TRUE(entries->m_array.m_pData[i].holdsReference());
    }
}
