/*
 * Covers the values attached to a window by name with SetPropW, GetPropW and RemovePropW: how
 * names are matched, how long values last and which names are refused. Addresses of local
 * variables serve as the values, so each check can tell exactly which one came back.
 */
#include "support/QueueTestSupport.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

TEST(WindowProperties, namesCompareWithoutCaseAndRemovingAnswersTheValue)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Properties.Names");
        const HWND window = windowClass.create();
        int first = 0;
        int second = 0;
        EXPECT_TRUE(SetPropW(window, u"korvo.Core.this", &first));
        EXPECT_EQ(GetPropW(window, u"KORVO.core.THIS"), &first);
        // Differs from the first name only in case, so it must overwrite that entry; otherwise the
        // removal below would leave one behind.
        EXPECT_TRUE(SetPropW(window, u"Korvo.Core.This", &second));
        EXPECT_EQ(GetPropW(window, u"korvo.core.this"), &second);
        EXPECT_EQ(GetPropW(window, u"other"), nullptr);
        EXPECT_EQ(RemovePropW(window, u"korvo.core.this"), &second);
        EXPECT_EQ(GetPropW(window, u"korvo.core.this"), nullptr);
        EXPECT_EQ(RemovePropW(window, u"korvo.core.this"), nullptr);
        DestroyWindow(window);
    });
}

thread_local HANDLE seenAtDestroy = nullptr;
thread_local HANDLE seenAtNcDestroy = nullptr;

// Looks the property up from inside the two destruction messages and keeps the answers in the
// thread's own variables, because after DestroyWindow returns the property can't be read any more.
LRESULT propertyReadingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        seenAtDestroy = GetPropW(window, u"core");
    if (message == WM_NCDESTROY)
        seenAtNcDestroy = GetPropW(window, u"core");
    return DefWindowProcW(window, message, wParam, lParam);
}

// A core that finds itself through its property must still find it at
// WM_NCDESTROY, the last message of its window.
TEST(WindowProperties, stayReadableUpToNcDestroyAndAreDroppedAfterIt)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Properties.Lifetime", propertyReadingProcedure);
        const HWND window = windowClass.create(nullptr);
        int core = 0;
        ASSERT_TRUE(SetPropW(window, u"core", &core));
        ASSERT_TRUE(DestroyWindow(window));
        EXPECT_EQ(seenAtDestroy, &core);
        EXPECT_EQ(seenAtNcDestroy, &core);
        EXPECT_EQ(GetPropW(window, u"core"), nullptr);
        // The handle is dead by now, so setting must fail with an error instead of storing a value
        // that no window would ever release.
        EXPECT_FALSE(SetPropW(window, u"core", &core));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    });
}

TEST(WindowProperties, atomsAndNullNames)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Properties.Atoms");
        const HWND window = windowClass.create();
        int value = 0;
        // MAKEINTATOM packs a number into the name pointer, so it must be compared as a number and
        // not read as text. The neighbouring atom 0xC124 has to stay unknown.
        EXPECT_TRUE(SetPropW(window, MAKEINTATOM(0xC123), &value));
        EXPECT_EQ(GetPropW(window, MAKEINTATOM(0xC123)), &value);
        EXPECT_EQ(GetPropW(window, MAKEINTATOM(0xC124)), nullptr);
        EXPECT_FALSE(SetPropW(window, nullptr, &value));
        DestroyWindow(window);
    });
}

}
