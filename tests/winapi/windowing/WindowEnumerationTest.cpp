/*
 * Creates top-level, child and message-only windows and checks which of them EnumWindows hands to
 * its callback. The callback notes each handle in a structure reached through the LPARAM, and that
 * structure also decides when the walk ends.
 */
#include "support/QueueTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace queuetest;

namespace {

struct SEnumeration {
    std::vector<HWND> seen;
    // Zero means no stop: the count is compared after a window was added, so it is at least 1 and
    // can't equal 0.
    size_t stopAfter = 0;
};

BOOL CALLBACK recordWindow(HWND window, LPARAM parameter)
{
    auto* enumeration = reinterpret_cast<SEnumeration*>(parameter);
    enumeration->seen.push_back(window);
    return enumeration->seen.size() == enumeration->stopAfter ? FALSE : TRUE;
}

TEST(WindowEnumeration, visitsTopLevelWindowsOnlyUntilTheProcedureStops)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Enumeration");
        const HWND first = windowClass.create(nullptr);
        const HWND second = windowClass.create(nullptr);
        const HWND child = windowClass.create(first);
        const HWND messageOnly = windowClass.create();

        SEnumeration all;
        EXPECT_TRUE(EnumWindows(recordWindow, reinterpret_cast<LPARAM>(&all)));
        // Counting, rather than searching, also catches a window that is visited twice.
        const auto has = [&](HWND window) { return std::count(all.seen.begin(), all.seen.end(), window); };
        EXPECT_EQ(has(first), 1);
        EXPECT_EQ(has(second), 1);
        EXPECT_EQ(has(child), 0);
        EXPECT_EQ(has(messageOnly), 0);

        SEnumeration stopped;
        stopped.stopAfter = 1;
        // EnumWindows passes on the callback's FALSE as its own result. With stopAfter at 1, the
        // first window recorded ends the walk.
        EXPECT_FALSE(EnumWindows(recordWindow, reinterpret_cast<LPARAM>(&stopped)));
        EXPECT_EQ(stopped.seen.size(), 1u);

        EXPECT_FALSE(EnumWindows(nullptr, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        // The child goes before its parent, since destroying the parent would take the child with
        // it.
        for (HWND window : {messageOnly, child, second, first})
            DestroyWindow(window);
    });
}

}
