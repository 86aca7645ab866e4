/*
 * Sets key states through setKeyDown() and reads them back with GetKeyState() and
 * GetAsyncKeyState(). The state is held per thread and outlives a test, so tests that press a
 * valid key release it through a guard, and those that need an untouched table start a thread.
 */
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Leaves the key up on the test thread whatever the test did.
struct SKeyUp {
    int virtualKey;
    ~SKeyUp() { winapi::setKeyDown(virtualKey, false); }
};

TEST(KeyState, noKeyIsDownOnAFreshThread)
{
    std::thread([] {
        for (int key = 0; key < 256; ++key) {
            EXPECT_GE(GetKeyState(key), 0) << key;
            EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
        }
    }).join();
}

TEST(KeyState, downKeyHasTheHighBit)
{
    SKeyUp up{VK_SHIFT};
    winapi::setKeyDown(VK_SHIFT, true);
    // Both functions return a signed SHORT, so a set high bit makes the value negative. Bit 0 is
    // the toggle, which is why an up key is tested as not negative instead of zero.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    winapi::setKeyDown(VK_SHIFT, false);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST(KeyState, toggleBitFlipsOnEachPress)
{
    SKeyUp up{VK_F5};
    // Earlier presses on this thread may have left the toggle set, so the test compares with this
    // value: from 0, one press gives 1 and the second gives 0 again.
    const SHORT before = static_cast<SHORT>(GetKeyState(VK_F5) & 1);

    winapi::setKeyDown(VK_F5, true);
    winapi::setKeyDown(VK_F5, true); // held, not pressed again
    winapi::setKeyDown(VK_F5, false);
    EXPECT_EQ(GetKeyState(VK_F5) & 1, before ^ 1);
    EXPECT_EQ(GetAsyncKeyState(VK_F5), 0);

    winapi::setKeyDown(VK_F5, true);
    winapi::setKeyDown(VK_F5, false);
    EXPECT_EQ(GetKeyState(VK_F5) & 1, before);
}

TEST(KeyState, tableBelongsToTheCallingThread)
{
    SKeyUp up{VK_MENU};
    winapi::setKeyDown(VK_MENU, true);
    std::thread([] {
        EXPECT_GE(GetKeyState(VK_MENU), 0);
        EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
    }).join();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
}

class KeyStateRange : public testing::TestWithParam<int> {};

TEST_P(KeyStateRange, codesOutsideTheTableAreNeverDown)
{
    winapi::setKeyDown(GetParam(), true);
    EXPECT_EQ(GetKeyState(GetParam()), 0);
    EXPECT_EQ(GetAsyncKeyState(GetParam()), 0);
    // No neighbouring entry was written either.
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(255), 0);
}

// Cut to a byte, -1 would become 255 and the other three would become 0. Those are the two entries
// the test checks for stray writes.
INSTANTIATE_TEST_SUITE_P(Codes, KeyStateRange, testing::Values(-1, 256, 0x10000, -0x8000));

}
