/*
 * Tests the two ways of accepting dropped files: the HDROP block, read with the DragQuery calls
 * and freed by DragFinish, and the registration of drop targets. Blocks come from makeDropHandle,
 * so no drag is needed. The window tests run on a fresh thread and destroy their windows
 * themselves.
 */
#include "support/QueueTestSupport.h"

#include "winapi/linux.h"
#include "winapi/ole32.h"
#include "winapi/shell32.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

TEST(DroppedFiles, listTheirPathsAndPointAndAreFreedByDragFinish)
{
    const HDROP drop = winapi::makeDropHandle({u"/home/a.png", u"/home/b c.jpg"}, POINT{12, 34}, false);
    ASSERT_NE(drop, nullptr);
    // The index 0xFFFFFFFF asks for the number of files instead of a path.
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    // Without a buffer the call gives the length, not counting the terminator.
    EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), 13u);
    char16_t buffer[32]{};
    EXPECT_EQ(DragQueryFileW(drop, 1, buffer, 32), 13u);
    EXPECT_EQ(std::u16string(buffer), u"/home/b c.jpg");
    // Too small a buffer gets what fits and a terminator.
    EXPECT_EQ(DragQueryFileW(drop, 0, buffer, 5), 4u);
    EXPECT_EQ(std::u16string(buffer), u"/hom");
    EXPECT_EQ(DragQueryFileW(drop, 2, buffer, 32), 0u);
    POINT point{};
    EXPECT_TRUE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 34);
    DragFinish(drop);
    // The handle is a global memory block, so a size of 0 shows that DragFinish freed it.
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(drop)), 0u);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST(DroppedFiles, outsideTheClientAreaDragQueryPointAnswersFalse)
{
    // The last argument marks the point as outside the client area. The point is filled in all the
    // same; just the return value differs.
    const HDROP drop = winapi::makeDropHandle({u"/x"}, POINT{-3, 4}, true);
    POINT point{};
    EXPECT_FALSE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, -3);
    DragFinish(drop);
}

TEST(DroppedFiles, dragAcceptFilesSetsAndClearsTheStyle)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.DroppedFiles.Accept");
        const HWND window = windowClass.create(nullptr);
        DragAcceptFiles(window, TRUE);
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        DragAcceptFiles(window, FALSE);
        EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        DestroyWindow(window);
    });
}

TEST(DropTargets, registrationFailsAndKeepsNothing)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.DropTargets.Register");
        const HWND window = windowClass.create(nullptr);
        EXPECT_TRUE(FAILED(RegisterDragDrop(window, nullptr)));
        // The refused call must leave no entry behind, so there is nothing to revoke.
        EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
        DestroyWindow(window);
        // The window is checked before the target: with both bad, the window's error is the one
        // returned.
        EXPECT_EQ(RegisterDragDrop(window, nullptr), DRAGDROP_E_INVALIDHWND);
    });
}

}
