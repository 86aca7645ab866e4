/*
 * Checks where windows end up, which messages they get on the way, how they relate to each other,
 * and what their frames and scroll bars leave of the client area. Windows are made from edge
 * rectangles by a shared helper, and the recording window procedure fills a list called received,
 * which the tests clear just before the step they look at. Expected rectangles follow from adding
 * a child's offset to its parent's client origin, and are written out as plain numbers.
 */
#include "support/QueueTestSupport.h"
#include "support/Rects.h"

#include <gtest/gtest.h>

#include <climits>

using namespace queuetest;

namespace {

// Keeps the order of arrival and drops other windows' messages, so a test can compare one window's
// whole sequence.
std::vector<UINT> messagesTo(HWND window)
{
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.window == window)
            messages.push_back(r.message);
    }
    return messages;
}

// Returns whole records instead of bare message numbers, so that callers can read lParam, for
// example the size sent with the last WM_SIZE.
std::vector<Received> recordsOf(HWND window, UINT message)
{
    std::vector<Received> found;
    for (const Received& r : received) {
        if (r.window == window && r.message == message)
            found.push_back(r);
    }
    return found;
}

// Takes edges where CreateWindowExW wants a size: {5, 6, 55, 46} becomes position 5, 6 with width
// 50 and height 40. With WS_CHILD the parent argument is a real parent and the position is
// relative to its client area; without it the same argument names an owner and the position is on
// the screen.
HWND createWindow(LPCWSTR className, DWORD style, RECT rect, HWND parent, DWORD exStyle = 0)
{
    return CreateWindowExW(exStyle, className, u"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

// In screen coordinates, unlike the client rectangle, which starts at 0, 0.
RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientRect(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

TEST(WindowPlacement, creationSendsSizeAndMoveAfterCreateAndShowingFollows)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.Creation");
        const HWND parent = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
        // Drops the parent's own creation messages, so that the indexes used below count from the
        // child's first message.
        received.clear();
        const HWND child = createWindow(windowClass.name(), WS_CHILD | WS_VISIBLE, RECT{5, 6, 55, 46}, parent);
        EXPECT_EQ(messagesTo(child),
                  (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                     WM_WINDOWPOSCHANGED}));
        // The indexes are into the list for all windows, not the filtered one, so they hold only
        // while no other window records a message before these. The size is 55 - 5 by 46 - 6.
        EXPECT_EQ(received[2].lParam, MAKELPARAM(50, 40));
        EXPECT_EQ(received[3].lParam, MAKELPARAM(5, 6));
        EXPECT_TRUE(IsWindowVisible(child) == FALSE) << "its parent is hidden";
        // The style bit belongs to the child alone, while IsWindowVisible also asks its ancestors;
        // the two may therefore disagree.
        EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE);
        DestroyWindow(parent);
    });
}

TEST(WindowPlacement, destructionTakesOwnedWindowsFirstThenTheTreeInWin32Order)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.Destruction");
        const HWND owner = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
        const HWND owned = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 100, 100}, owner);
        const HWND first = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, owner);
        const HWND second = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, owner);
        const HWND grandchild = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 5, 5}, second);
        received.clear();
        // The owned popup goes through both of its messages before the owner gets any. WM_DESTROY
        // then runs down the tree, parent before child, and WM_NCDESTROY runs back up, so the
        // owner's comes last of all.
        ASSERT_TRUE(DestroyWindow(owner));
        std::vector<std::pair<HWND, UINT>> order;
        for (const Received& r : received)
            order.emplace_back(r.window, r.message);
        // Children are listed top first: the second child was made last.
        const std::vector<std::pair<HWND, UINT>> expected{
            {owned, WM_DESTROY},      {owned, WM_NCDESTROY}, {owner, WM_DESTROY},   {second, WM_DESTROY},
            {grandchild, WM_DESTROY}, {first, WM_DESTROY},   {first, WM_NCDESTROY}, {grandchild, WM_NCDESTROY},
            {second, WM_NCDESTROY},   {owner, WM_NCDESTROY},
        };
        EXPECT_EQ(order, expected);
        for (HWND window : {owner, owned, first, second, grandchild})
            EXPECT_FALSE(IsWindow(window));
    });
}

// Zero leaves positions as they were asked for. The test sets it only around one call, so that
// creation and the later call are not rewritten.
thread_local int rewrittenWidth = 0;

// Changes the WINDOWPOS in place before passing the message on, since the structure behind lParam
// is what the mover reads back afterwards. A request for x 20 and width 200 becomes x 21 and width
// 77.
LRESULT rewritingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING && rewrittenWidth) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        position->cx = rewrittenWidth;
        position->x += 1;
    }
    return recordingProcedure(window, message, wParam, lParam);
}

TEST(WindowPlacement, aRewrittenWindowPosIsWhatHappens)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.Rewrite", rewritingProcedure);
        const HWND parent = createWindow(windowClass.name(), WS_POPUP, RECT{100, 100, 600, 500}, nullptr);
        const HWND child = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, parent);
        rewrittenWidth = 77;
        received.clear();
        ASSERT_TRUE(SetWindowPos(child, nullptr, 20, 30, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE));
        rewrittenWidth = 0;
        // The parent starts at 100, 100, so the left edge is 100 + 21 and the right edge 121 + 77
        // = 198. The untouched y and height give 130 and 230.
        EXPECT_EQ(windowRect(child), (RECT{121, 130, 198, 230}));
        EXPECT_EQ(messagesTo(child),
                  (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
        EXPECT_EQ(received[2].lParam, MAKELPARAM(21, 30));
        EXPECT_EQ(received[3].lParam, MAKELPARAM(77, 100));

        // Nothing moved or resized: no WM_MOVE, no WM_SIZE.
        received.clear();
        // Repeats the rectangle that the rewrite produced, not the one first asked for; otherwise
        // this would be a real move.
        SetWindowPos(child, nullptr, 21, 30, 77, 100, SWP_NOZORDER);
        EXPECT_EQ(messagesTo(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
        DestroyWindow(parent);
    });
}

TEST(WindowPlacement, positionsBeyondSixteenBitsStayExact)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.Large");
        const HWND top = createWindow(windowClass.name(), WS_POPUP, RECT{10, 20, 410, 320}, nullptr);
        // A tall content window scrolled up inside its parent: it is 100000 high and its top is
        // 39900 above the parent's. Both values are outside what a signed 16-bit coordinate can
        // hold.
        const HWND content = createWindow(windowClass.name(), WS_CHILD, RECT{0, -39900, 400, 60100}, top);
        const HWND far = createWindow(windowClass.name(), WS_CHILD, RECT{5, 40000, 105, 40050}, content);
        // The top is 20 - 39900 = -39880, and the bottom is 100000 further down. The inner window
        // then lands at -39880 + 40000 = 120, back in ordinary screen range.
        EXPECT_EQ(windowRect(content), (RECT{10, -39880, 410, 60120}));
        EXPECT_EQ(windowRect(far), (RECT{15, 120, 115, 170}));
        POINT point{0, 0};
        ClientToScreen(far, &point);
        EXPECT_EQ(point.y, 120);
        ScreenToClient(content, &point);
        EXPECT_EQ(point.y, 40000);
        POINT mapped{3, 4};
        // Goes through the content window between the two: x is 3 + 5 + 0 = 8, and y is 4 + 40000
        // - 39900 = 104.
        MapWindowPoints(far, top, &mapped, 1);
        EXPECT_EQ(mapped.x, 8);
        EXPECT_EQ(mapped.y, 104);
        SetWindowPos(far, nullptr, 5, 70000, 100, 50000, SWP_NOZORDER);
        // The new top is -39880 + 70000 = 30120, and the height of 50000 puts the bottom at 80120.
        EXPECT_EQ(windowRect(far), (RECT{15, 30120, 115, 80120}));
        EXPECT_EQ(clientRect(far), (RECT{0, 0, 100, 50000}));
        DestroyWindow(top);
    });
}

// Guards the overflow of a window's far edge, and of its place on the
// screen, at the ends of the int range (the sanitizers stop the program on
// one): edges stop at the end of the range.
TEST(WindowPlacement, placesAtTheEndsOfTheIntRangeStopThere)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.Ends");
        const HWND top = createWindow(windowClass.name(), WS_POPUP, RECT{100, 100, 400, 300}, nullptr);
        const HWND child = createWindow(windowClass.name(), WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
        ShowWindow(top, SW_SHOWNA);
        // One SetWindowPos call and the client and screen rectangles it must leave behind.
        struct Case {
            const char* name;
            int x, y, width, height;
            UINT flags;
            RECT client;
            RECT onScreen;
        };
        // The cases run in order on one child, whose parent's origin is 100, 100. In the first,
        // the far edge stops at INT_MAX, leaving a size of 10, and adding 100 pushes all screen
        // edges to INT_MAX. The second keeps that size of 10, but only 2 fit after INT_MAX - 2. In
        // the third, INT_MIN + INT_MAX is -1, so nothing is cut and the far screen edge is 99. The
        // last shows that the window recovers.
        const Case cases[] = {
            {"far corner, largest size",
             INT_MAX - 10,
             INT_MAX - 10,
             INT_MAX,
             INT_MAX,
             0,
             {0, 0, 10, 10},
             {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
            {"moved far keeping the size",
             INT_MAX - 2,
             0,
             0,
             0,
             SWP_NOSIZE,
             {0, 0, 2, 10},
             {INT_MAX, 100, INT_MAX, 110}},
            {"near corner, largest size",
             INT_MIN,
             INT_MIN,
             INT_MAX,
             INT_MAX,
             0,
             {0, 0, INT_MAX, INT_MAX},
             {INT_MIN + 100, INT_MIN + 100, 99, 99}},
            {"back in view", 5, 6, 20, 30, 0, {0, 0, 20, 30}, {105, 106, 125, 136}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            received.clear();
            ASSERT_TRUE(SetWindowPos(child, nullptr, c.x, c.y, c.width, c.height, c.flags | SWP_NOZORDER));
            EXPECT_EQ(clientRect(child), c.client);
            EXPECT_EQ(windowRect(child), c.onScreen);
            const std::vector<Received> sizes = recordsOf(child, WM_SIZE);
            // A case may leave the size as it was and send no WM_SIZE. The message holds only 16
            // bits of the width, so the expected width is cut the same way: INT_MAX becomes 65535.
            if (!sizes.empty()) {
                EXPECT_EQ(LOWORD(sizes.back().lParam), static_cast<WORD>(c.client.right));
            }
            // Paints at once, while the child is still at the extreme place, so that the painting
            // arithmetic is run for each case too.
            RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }

        // Made there (INT_MIN would be CW_USEDEFAULT); points mapped to and
        // from it stop at the range's ends.
        const HWND far = CreateWindowExW(0, windowClass.name(), u"", WS_CHILD | WS_VISIBLE, INT_MAX - 10,
                                         INT_MIN + 1, INT_MAX, INT_MAX, top, nullptr, nullptr, nullptr);
        // Only the width is cut. The bottom edge is INT_MIN + 1 + INT_MAX = 0, so the height stays
        // INT_MAX, and on the screen the bottom moves to 100.
        EXPECT_EQ(clientRect(far), (RECT{0, 0, 10, INT_MAX}));
        EXPECT_EQ(windowRect(far), (RECT{INT_MAX, INT_MIN + 101, INT_MAX, 100}));
        POINT point{20, -200};
        // The window's screen top is INT_MIN + 101, so adding -200 would pass the lower end, just
        // as adding 20 to the left edge passes the upper end.
        ClientToScreen(far, &point);
        EXPECT_EQ(point.x, INT_MAX);
        EXPECT_EQ(point.y, INT_MIN);
        point = POINT{INT_MIN, INT_MAX};
        // Mapping back subtracts the window's origin, which drives x below the range and y above
        // it.
        ScreenToClient(far, &point);
        EXPECT_EQ(point.x, INT_MIN);
        EXPECT_EQ(point.y, INT_MAX);
        point = POINT{INT_MIN, INT_MAX};
        MapWindowPoints(top, far, &point, 1);
        EXPECT_EQ(point.x, INT_MIN);
        EXPECT_EQ(point.y, INT_MAX);
        DestroyWindow(top);
    });
}

TEST(WindowPlacement, childWindowFromPointSkipsAsAsked)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Placement.FromPoint");
        const HWND parent = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 200, 200}, nullptr);
        const HWND lower = createWindow(windowClass.name(), WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 110}, parent);
        // Made after the lower window, so it lies above it where the two overlap, from 50 to 110
        // on both axes.
        const HWND hidden = createWindow(windowClass.name(), WS_CHILD, RECT{50, 50, 150, 150}, parent);
        const HWND disabled =
            createWindow(windowClass.name(), WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{150, 0, 200, 40}, parent);
        struct Case {
            POINT point;
            UINT flags;
            HWND expected;
        };
        // The point 60, 60 is inside both overlapping children: with CWP_ALL the upper, hidden one
        // wins, and skipping invisible windows falls through to the lower one. At 120, 120 only
        // the hidden child is hit, so skipping it answers the parent itself. Null is the answer
        // only for points outside the parent, such as x 250 or -1.
        const Case cases[] = {
            {{60, 60}, CWP_ALL, hidden},
            {{60, 60}, CWP_SKIPINVISIBLE, lower},
            {{120, 120}, CWP_SKIPINVISIBLE, parent},
            {{20, 20}, CWP_SKIPINVISIBLE, lower},
            {{160, 10}, CWP_ALL, disabled},
            {{160, 10}, CWP_SKIPDISABLED, parent},
            {{250, 10}, CWP_ALL, nullptr},
            {{-1, 10}, CWP_ALL, nullptr},
        };
        for (const Case& c : cases)
            EXPECT_EQ(ChildWindowFromPointEx(parent, c.point, c.flags), c.expected)
                << c.point.x << "," << c.point.y << " flags " << c.flags;
        DestroyWindow(parent);
    });
}

TEST(WindowRelations, theParentOfAnOwnedTopLevelWindowIsItsOwnerOnlyForPopups)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Relations.Owner");
        const HWND owner = createWindow(windowClass.name(), WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr);
        const HWND child = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, owner);
        const HWND popup = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 50, 50}, child);
        const HWND overlapped = createWindow(windowClass.name(), WS_OVERLAPPED, RECT{0, 0, 50, 50}, owner);
        EXPECT_EQ(GetParent(child), owner);
        EXPECT_EQ(GetParent(popup), owner) << "the owner is the top-level window of the window given";
        // GetParent reports an owner only for WS_POPUP windows, so GW_OWNER below is needed to see
        // the owner of an overlapped one.
        EXPECT_EQ(GetParent(overlapped), nullptr);
        EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
        EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
        EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr);
        // Ownership isn't parenthood: the parent of an owned popup is the desktop. GA_ROOT follows
        // parents alone, while GA_ROOTOWNER also climbs from a window to its owner.
        EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow());
        EXPECT_EQ(GetAncestor(child, GA_ROOT), owner);
        EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
        EXPECT_TRUE(IsChild(owner, child));
        EXPECT_FALSE(IsChild(owner, popup));
        DestroyWindow(owner);
        EXPECT_FALSE(IsWindow(popup));
    });
}

TEST(WindowRelations, siblingsAreInZOrderNewestOnTop)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Relations.ZOrder");
        const HWND parent = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 100, 100}, nullptr);
        const HWND first = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, parent);
        const HWND second = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 10, 10}, parent);
        // GW_CHILD answers the topmost child, and GW_HWNDNEXT then walks downwards from it.
        EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
        EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
        EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
        // The zeros are ignored because of the two flags, so only the place in the order changes.
        SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
        EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
        DestroyWindow(parent);
    });
}

// Window styles with the outer rectangle expected around a client area of 100 by 50.
struct FrameCase {
    const char* label;
    DWORD style;
    DWORD exStyle;
    BOOL menu;
    RECT adjusted;
};

TEST(WindowGeometry, adjustWindowRectAddsTheFixedNonClientSizes)
{
    // The sizes add up per edge. A dialog frame is 3 wide and a caption 19 high, giving a top of
    // -22; a sizing frame of 4 with caption and a menu line of 19 gives -42. The tool window's
    // smaller caption of 15 gives -18.
    const FrameCase cases[] = {
        {"plain popup", WS_POPUP, 0, FALSE, {0, 0, 100, 50}},
        {"bordered child", WS_CHILD | WS_BORDER, 0, FALSE, {-1, -1, 101, 51}},
        {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 52}},
        {"dialog frame", WS_POPUP | WS_CAPTION, 0, FALSE, {-3, -22, 103, 53}},
        {"sizing frame with menu", WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -42, 104, 54}},
        {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE, {-3, -18, 103, 53}},
        {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, {-3, -3, 103, 53}},
    };
    for (const FrameCase& c : cases) {
        RECT rect{0, 0, 100, 50};
        ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, c.menu, c.exStyle));
        EXPECT_EQ(rect, c.adjusted) << c.label;
    }
}

TEST(WindowGeometry, bordersEdgesAndScrollBarsTakeFromTheClientArea)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Geometry.Client");
        const HWND top = createWindow(windowClass.name(), WS_OVERLAPPEDWINDOW, RECT{50, 60, 450, 360}, nullptr);
        // The sizing frame takes 4 from each side and the caption 19 from the top: 400 - 8 = 392
        // and 300 - 8 - 19 = 273. The same 4 and 23 explain the client origin checked next.
        EXPECT_EQ(clientRect(top), (RECT{0, 0, 392, 273}));
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        EXPECT_EQ(origin.x, 54);
        EXPECT_EQ(origin.y, 83);

        const HWND child = createWindow(windowClass.name(), WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                                        RECT{0, 0, 200, 100}, top, WS_EX_CLIENTEDGE);
        // Per axis, 2 is for the thin border on both sides, 4 for the client edge on both sides
        // and 17 for one scroll bar, which leaves 177 by 77.
        EXPECT_EQ(clientRect(child), (RECT{0, 0, 200 - 2 - 4 - 17, 100 - 2 - 4 - 17}));
        DestroyWindow(top);
    });
}

TEST(ScrollBars, showingAndHidingABarChangesTheClientAreaAndSendsSize)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.ScrollBars.Show");
        const HWND top = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
        const HWND panel = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 200, 100}, top);
        received.clear();
        ASSERT_TRUE(ShowScrollBar(panel, SB_VERT, TRUE));
        // A vertical bar takes 17 from the width only, as 200 - 17 = 183.
        EXPECT_EQ(clientRect(panel), (RECT{0, 0, 183, 100}));
        ASSERT_FALSE(recordsOf(panel, WM_SIZE).empty());
        EXPECT_EQ(recordsOf(panel, WM_SIZE).back().lParam, MAKELPARAM(183, 100));

        received.clear();
        ShowScrollBar(panel, SB_BOTH, TRUE);
        EXPECT_EQ(clientRect(panel), (RECT{0, 0, 183, 83}));
        ShowScrollBar(panel, SB_BOTH, FALSE);
        EXPECT_EQ(clientRect(panel), (RECT{0, 0, 200, 100}));
        // One message for each of the two calls: hiding both bars changes width and height
        // together but reports the size once.
        EXPECT_EQ(recordsOf(panel, WM_SIZE).size(), 2u);

        // Showing a bar that shows already changes nothing.
        ShowScrollBar(panel, SB_HORZ, TRUE);
        received.clear();
        ShowScrollBar(panel, SB_HORZ, TRUE);
        EXPECT_TRUE(recordsOf(panel, WM_SIZE).empty());
        DestroyWindow(top);
    });
}

// A scroll setting with the position and page that must be in force after it. Fields not named in
// the mask of the SCROLLINFO play no part.
struct ScrollCase {
    const char* label;
    SCROLLINFO set;
    int expectedPosition;
    UINT expectedPage;
};

TEST(ScrollBars, pagesAndPositionsAreKeptWithinTheRange)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.ScrollBars.Range");
        const HWND top = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
        const HWND panel = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 200, 100}, top);
        // The cases build on each other, as a SIF_POS entry keeps the range and page set earlier.
        // The highest position is nMax - nPage + 1, so 900 is pulled back to 1000 - 300 + 1 = 701.
        // In the last case the range 10 to 20 has 11 places, which limits the page of 50 to 11 and
        // leaves 10 as the only position.
        const ScrollCase cases[] = {
            {"in range", {sizeof(SCROLLINFO), SIF_ALL, 0, 1000, 300, 200, 0}, 200, 300},
            {"past the last page", {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 900, 0}, 701, 300},
            {"before the start", {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -5, 0}, 0, 300},
            {"page beyond the range", {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 10, 20, 50, 0, 0}, 10, 11},
        };
        for (const ScrollCase& c : cases) {
            // SetScrollInfo returns the position after limiting, not the one asked for.
            EXPECT_EQ(SetScrollInfo(panel, SB_VERT, &c.set, TRUE), c.expectedPosition) << c.label;
            SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
            ASSERT_TRUE(GetScrollInfo(panel, SB_VERT, &read));
            EXPECT_EQ(read.nPos, c.expectedPosition) << c.label;
            EXPECT_EQ(read.nPage, c.expectedPage) << c.label;
        }
        SCROLLINFO control{sizeof control, SIF_ALL, 0, 10, 1, 0, 0};
        EXPECT_EQ(SetScrollInfo(panel, SB_CTL, &control, TRUE), 0);
        EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
        DestroyWindow(top);
    });
}

TEST(ScrollBars, aRangeWithNothingToScrollHidesTheBarUnlessAskedToKeepIt)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.ScrollBars.Auto");
        const HWND top = createWindow(windowClass.name(), WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
        const HWND panel = createWindow(windowClass.name(), WS_CHILD, RECT{0, 0, 200, 100}, top);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 1000, 100, 0, 0};
        SetScrollInfo(panel, SB_HORZ, &info, TRUE);
        EXPECT_TRUE(GetWindowLongPtrW(panel, GWL_STYLE) & WS_HSCROLL);
        // A page of 100 covers all 51 places from 0 to 50, so there is nothing left to scroll.
        info.nMax = 50;
        SetScrollInfo(panel, SB_HORZ, &info, TRUE);
        EXPECT_FALSE(GetWindowLongPtrW(panel, GWL_STYLE) & WS_HSCROLL);
        // Brings the bar back first. Without this step the last check would be about showing a
        // hidden bar instead of keeping a visible one.
        info.nMax = 1000;
        SetScrollInfo(panel, SB_HORZ, &info, TRUE);
        info.nMax = 50;
        info.fMask |= SIF_DISABLENOSCROLL;
        SetScrollInfo(panel, SB_HORZ, &info, TRUE);
        EXPECT_TRUE(GetWindowLongPtrW(panel, GWL_STYLE) & WS_HSCROLL);
        DestroyWindow(top);
    });
}

}
