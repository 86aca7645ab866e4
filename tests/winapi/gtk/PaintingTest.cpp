// Painting through WM_PAINT in the display's draw, read back from the X
// server.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include <vector>

using namespace displaytest;

namespace {

// A test creates its windows through `m_class`, picks their colours in `testWindows()`, pumps
// until they have painted, and then compares screen pixels. Tests that count paints or records
// drain the queue first, so that a late first paint isn't mistaken for the one under test.
class Painting : public ::testing::Test {
protected:
    // Takes screen coordinates: client point (10, 10) of a window at (100, 100) is `pixel(110,
    // 110)`.
    uint32_t pixel(int x, int y) { return screenPixel(m_x.display(), x, y); }

    bool shownAndPainted(std::initializer_list<HWND> windows)
    {
        // The counts run on from earlier paints, so this waits only for windows that haven't
        // painted yet; later repaints have to be compared with a saved count.
        return pumpUntil([&] {
            for (HWND window : windows) {
                if (testWindows().paints[window] == 0)
                    return false;
            }
            return true;
        });
    }

    TestWindowClass m_class{u"Test.Painting"};

private:
    XTestInput m_x;
};

TEST_F(Painting, windowsPaintTheirColoursOnTheScreen)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 300, 250});
    testWindows().colours[top] = 0x2040C0;
    ASSERT_TRUE(shownAndPainted({top}));
    EXPECT_EQ(pixel(110, 110), 0x2040C0u);
    // Right and bottom edges are exclusive, so (299, 249) is the last pixel inside the window.
    EXPECT_EQ(pixel(299, 249), 0x2040C0u);
    DestroyWindow(top);
}

TEST_F(Painting, redrawWithUpdateNowPaintsBeforeItReturns)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 300, 250});
    testWindows().colours[top] = 0x102030;
    ASSERT_TRUE(shownAndPainted({top}));
    pumpPending();

    const int before = testWindows().paints[top];
    testWindows().colours[top] = 0xC08040;
    // In client coordinates, so on the screen it covers x 110 to 159 and y 110 to 139: (120, 120)
    // lies inside, (180, 180) outside.
    RECT part{10, 10, 60, 40};
    // Nothing pumps messages between this call and the checks, so the new count and colour can
    // only come from a paint made inside it.
    ASSERT_TRUE(RedrawWindow(top, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    EXPECT_EQ(testWindows().paints[top], before + 1);
    EXPECT_EQ(pixel(120, 120), 0xC08040u);
    EXPECT_EQ(pixel(180, 180), 0x102030u) << "only the invalidated part was painted";
    // The paint has validated the part, which leaves no update region behind.
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));

    // Nothing invalid: nothing to paint.
    UpdateWindow(top);
    EXPECT_EQ(testWindows().paints[top], before + 1);
    DestroyWindow(top);
}

TEST_F(Painting, anInvalidatedWindowGetsOneWmPaintFromTheQueue)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 300, 250});
    ASSERT_TRUE(shownAndPainted({top}));
    pumpPending();
    testWindows().records.clear();
    InvalidateRect(top, nullptr, TRUE);
    // The second call adds to the same update region and must not lead to a second WM_PAINT. TRUE
    // asks for the background to be erased as well.
    InvalidateRect(top, nullptr, TRUE);
    MSG message{};
    // PM_NOREMOVE only looks, so the paint is still due for the pump below.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    EXPECT_EQ(message.hwnd, top);
    pumpPending();
    // WM_ERASEBKGND comes second because BeginPaint sends it while WM_PAINT is being handled.
    EXPECT_EQ(messagesOf(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    DestroyWindow(top);
}

TEST_F(Painting, overlappingSiblingsArePaintedAndClippedRight)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 400, 300});
    const HWND lower = m_class.child(top, RECT{20, 20, 120, 120});
    // The siblings share the client square from (80, 80) to (120, 120); the one created later is
    // expected on top.
    const HWND upper = m_class.child(top, RECT{80, 80, 180, 180});
    auto& colours = testWindows().colours;
    colours[top] = 0x0000FF;
    colours[lower] = 0xFF0000;
    colours[upper] = 0x00FF00;
    ASSERT_TRUE(shownAndPainted({top, lower, upper}));
    pumpPending();
    // Offsets from the parent's corner at (100, 100): 30 is in the lower child only, 100 in both,
    // 170 in the upper only, while (10, 10) and (250, 150) are in neither.
    EXPECT_EQ(pixel(100 + 30, 100 + 30), 0xFF0000u);
    EXPECT_EQ(pixel(100 + 100, 100 + 100), 0x00FF00u) << "the upper sibling covers the overlap";
    EXPECT_EQ(pixel(100 + 170, 100 + 170), 0x00FF00u);
    EXPECT_EQ(pixel(100 + 10, 100 + 10), 0x0000FFu);
    EXPECT_EQ(pixel(100 + 250, 100 + 150), 0x0000FFu);

    // Repainting the lower sibling stays under the upper one, and nobody
    // else paints.
    const int upperPaints = testWindows().paints[upper];
    const int topPaints = testWindows().paints[top];
    colours[lower] = 0xFFFF00;
    RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(pixel(100 + 30, 100 + 30), 0xFFFF00u);
    EXPECT_EQ(pixel(100 + 100, 100 + 100), 0x00FF00u);
    // An unchanged count shows that the overlap kept its colour through clipping, not because the
    // upper sibling painted over it again.
    EXPECT_EQ(testWindows().paints[upper], upperPaints);
    EXPECT_EQ(testWindows().paints[top], topPaints);

    // Raised, the lower one covers the overlap.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // No update is forced after the raise, so the test pumps until the overlap takes the lower
    // child's new colour.
    ASSERT_TRUE(pumpUntil([&] { return pixel(100 + 100, 100 + 100) == 0xFFFF00u; }));
    DestroyWindow(top);
}

TEST_F(Painting, aChildFortyThousandPixelsDownShowsWhereItIs)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 400, 300});
    // 100000 pixels high, with a child at 40000: the X protocol has 16 bits for these, at most
    // 65535 for a size and 32767 for a position, so they can't be handed to the server as they
    // are.
    const HWND content = m_class.child(top, RECT{0, -39950, 300, 60050});
    const HWND far = m_class.child(content, RECT{50, 40000, 150, 40100});
    auto& colours = testWindows().colours;
    colours[content] = 0x808080;
    colours[far] = 0x00C0C0;
    // `top` is not waited for, since `content` covers its whole 300 x 200 area.
    ASSERT_TRUE(shownAndPainted({content, far}));
    pumpPending();
    // The far child's corner is at 100 + (-39950 + 40000) = 150 on the screen.
    EXPECT_EQ(pixel(100 + 60, 160), 0x00C0C0u);
    // Five pixels above the far child's edge at 150, where its parent still shows.
    EXPECT_EQ(pixel(100 + 60, 145), 0x808080u);
    RECT rect{};
    GetWindowRect(far, &rect);
    EXPECT_EQ(rect.top, 150);
    DestroyWindow(top);
}

}

namespace {

// Guards against paint DCs and regions drawing their handle values from two
// counters of the same range: DeleteObject of a paint DC deleted a region.
TEST_F(Painting, paintDcSharesNoHandleWithARegion)
{
    // All 64 stay alive during the paint, so a DC handle from an overlapping range can meet one of
    // them.
    std::vector<HRGN> regions;
    for (int i = 0; i < 64; ++i)
        regions.push_back(CreateRectRgn(0, 0, 1, 1));
    const HWND top = m_class.topLevel(RECT{100, 100, 200, 200});
    bool checked = false;
    testWindows().hook = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (window != top || message != WM_PAINT)
            return false;
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
        for (HRGN region : regions)
            EXPECT_NE(static_cast<void*>(region), static_cast<void*>(dc));
        // EndPaint is what releases a paint DC; DeleteObject has to refuse it and leave every
        // other object alone.
        EXPECT_FALSE(DeleteObject(dc));
        EndPaint(window, &paint);
        checked = true;
        return true;
    };
    ASSERT_TRUE(pumpUntil([&] { return checked; }));
    // The hook refers to locals of this test, so it must be gone before they are.
    testWindows().hook = nullptr;
    for (HRGN region : regions)
        EXPECT_TRUE(DeleteObject(region)) << "every region is still there";
    DestroyWindow(top);
}

// Drawing on the paint DC stays inside the part being painted, and its
// clip box says so.
TEST_F(Painting, paintDcClipsToThePaintedPart)
{
    const HWND top = m_class.topLevel(RECT{100, 100, 300, 250});
    testWindows().colours[top] = 0x102030;
    ASSERT_TRUE(shownAndPainted({top}));
    pumpPending();
    RECT box{};
    testWindows().hook = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (window != top || message != WM_PAINT)
            return false;
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        GetClipBox(dc, &box);
        // RGB puts red in the low byte, giving 0x4080C0, while the pixels read back have red on
        // top: 0xC08040.
        HBRUSH brush = CreateSolidBrush(RGB(0xC0, 0x80, 0x40));
        // The whole 200 x 150 client area, so that only the DC's clipping can keep the fill inside
        // the part.
        const RECT all{0, 0, 200, 150};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return true;
    };
    RECT part{10, 10, 60, 40};
    // Paints before it returns, so the hook has run and `box` is filled when the next line removes
    // the hook.
    RedrawWindow(top, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testWindows().hook = nullptr;
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 40);
    EXPECT_EQ(pixel(100 + 10, 100 + 10), 0xC08040u);
    // The part's last pixel, as 60 and 40 are exclusive; one pixel further right the old colour
    // must remain.
    EXPECT_EQ(pixel(100 + 59, 100 + 39), 0xC08040u);
    EXPECT_EQ(pixel(100 + 60, 100 + 39), 0x102030u);
    EXPECT_EQ(pixel(100 + 100, 100 + 100), 0x102030u);
    DestroyWindow(top);
}

}
