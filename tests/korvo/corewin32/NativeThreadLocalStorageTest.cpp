/*
 * Checks that a thread-local storage object keeps a separate pointer for each thread, null until
 * it is set, and shares none with other objects. The tests store addresses from a small array and
 * compare only the pointers, never the ints.
 */
#include "korvo/corewin32/NativeThreadLocalStorage.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using korvo::ISimpleThreadLocalStorage;
using korvo::P;
using korvo::win32::createThreadLocalStorage;

namespace {

int values[4];

void* readOnNewThread(const P<ISimpleThreadLocalStorage>& storage)
{
    // Starts at a non-null address, so a null result can only come from the new thread's getValue.
    void* seen = &values[0];
    std::thread([&] { seen = storage->getValue(); }).join();
    return seen;
}

}

TEST(NativeThreadLocalStorage, eachThreadSeesOnlyItsOwnValue)
{
    P<ISimpleThreadLocalStorage> storage = createThreadLocalStorage();
    EXPECT_EQ(storage->getValue(), nullptr);
    EXPECT_EQ(readOnNewThread(storage), nullptr);

    storage->setValue(&values[1]);
    // Both variables start with a value the test does not expect, so neither check can pass unless
    // the thread has run.
    void* seenBefore = &values[0];
    void* seenAfter = nullptr;
    std::thread([&] {
        seenBefore = storage->getValue();
        storage->setValue(&values[2]);
        seenAfter = storage->getValue();
    }).join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_EQ(seenAfter, &values[2]);
    EXPECT_EQ(storage->getValue(), &values[1]);
    EXPECT_EQ(readOnNewThread(storage), nullptr);
}

// Each round's object is released before the next is made. An index that is used again must read
// null, although the round before stored a pointer.
TEST(NativeThreadLocalStorage, givesItsIndexBackAndANewOneStartsEmpty)
{
    // More objects than the platform has indexes, one after the other.
    for (int round = 0; round < 3000; ++round) {
        P<ISimpleThreadLocalStorage> storage = createThreadLocalStorage();
        ASSERT_EQ(storage->getValue(), nullptr) << "round " << round;
        storage->setValue(&values[round % 4]);
        ASSERT_EQ(storage->getValue(), &values[round % 4]) << "round " << round;
    }
}

TEST(NativeThreadLocalStorage, objectsDoNotShareValues)
{
    std::vector<P<ISimpleThreadLocalStorage>> storages;
    for (int i = 0; i < 4; ++i) {
        storages.push_back(createThreadLocalStorage());
        storages.back()->setValue(&values[i]);
    }
    // Read only after all four are set: a shared slot would answer &values[3] for each of them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(storages[i]->getValue(), &values[i]);
}
