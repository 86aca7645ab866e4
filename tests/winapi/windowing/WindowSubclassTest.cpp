/*
 * Replaces window procedures through SetWindowLongPtrW and checks that messages run through the
 * resulting chain, and that the other long values read back as written. For WM_APP a subclass logs
 * its name, forwards to the procedure it replaced and adds its own number to the result, so one
 * send shows both the calling order and the return path. The log and the saved procedures are
 * thread_local, so a body must install, send and check on one thread.
 */
#include "support/QueueTestSupport.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

thread_local std::vector<std::string> calls;
thread_local WNDPROC innerPrevious = nullptr;
thread_local WNDPROC outerPrevious = nullptr;

// Answers WM_APP with 1 as the innermost link; the subclasses add 10 and 100 on the way back, so
// each digit of the result names one procedure.
LRESULT classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        calls.push_back("class");
    return message == WM_APP ? 1 : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT innerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        calls.push_back("inner");
    return CallWindowProcW(innerPrevious, window, message, wParam, lParam) + (message == WM_APP ? 10 : 0);
}

LRESULT outerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        calls.push_back("outer");
    return CallWindowProcW(outerPrevious, window, message, wParam, lParam) + (message == WM_APP ? 100 : 0);
}

TEST(WindowSubclassing, theNewestProcedureRunsFirstAndPassesTheMessageOn)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Subclass.Chain", classProcedure);
        const HWND window = windowClass.create();
        // The returned procedure must be stored before the next message reaches the window,
        // because innerSubclass forwards through innerPrevious.
        innerPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(innerSubclass)));
        outerPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(outerSubclass)));
        EXPECT_EQ(innerPrevious, &classProcedure);
        EXPECT_EQ(outerPrevious, &innerSubclass);

        calls.clear();
        // 1 from the class, plus 10, plus 100 gives 111; a skipped link would leave its digit 0.
        EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 111);
        EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "class"}));

        // Unsubclassing restores the procedure as it was.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(outerPrevious));
        calls.clear();
        // outerPrevious held innerSubclass, so the chain is now 1 + 10.
        EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 11);
        EXPECT_EQ(calls, (std::vector<std::string>{"inner", "class"}));
        DestroyWindow(window);
    });
}

// Procedures lie above 2^32 here: the window must keep all of their bits.
TEST(WindowSubclassing, procedureAddressesKeepAllTheirBits)
{
    const auto address = reinterpret_cast<uintptr_t>(&outerSubclass);
    // An address that fits in 32 bits would survive being cut, and the checks below would prove
    // nothing.
    ASSERT_GT(address, uintptr_t{0xFFFFFFFF}) << "the program must be loaded above 4 GiB for this test";
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Subclass.Bits", classProcedure);
        const HWND window = windowClass.create();
        // Here outerSubclass sits directly on the class procedure, so "inner" must not show up in
        // the log.
        outerPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(outerSubclass)));
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&outerSubclass));
        calls.clear();
        SendMessageW(window, WM_APP, 0, 0);
        EXPECT_EQ(calls, (std::vector<std::string>{"outer", "class"}));
        DestroyWindow(window);
    });
}

TEST(WindowSubclassing, stylesAreReadAndWrittenThroughTheLongValues)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Subclass.Styles");
        const HWND parent = windowClass.create(nullptr);
        const HWND child = windowClass.create(parent);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        EXPECT_TRUE(style & WS_CHILD);
        // The old style is carried along because the write replaces the whole value; without it
        // WS_CHILD would be lost.
        SetWindowLongPtrW(child, GWL_STYLE, static_cast<LONG_PTR>(style | WS_BORDER | WS_HSCROLL));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)), style | WS_BORDER | WS_HSCROLL);
        SetWindowLongPtrW(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
        EXPECT_EQ(GetWindowLongPtrW(child, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
        EXPECT_EQ(GetWindowLongPtrW(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));
        SetWindowLongPtrW(child, GWLP_ID, 1001);
        EXPECT_EQ(GetWindowLongPtrW(child, GWLP_ID), 1001);
        DestroyWindow(parent);
    });
}

}
