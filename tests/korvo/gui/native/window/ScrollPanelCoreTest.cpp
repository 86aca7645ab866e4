// The scroll panel's native cores: the bars that the content needs, the
// view they leave, wheel and bar input turned into positions within the
// content, and the position pulled back when the content shrinks.
#include "NativeWindowFixture.h"

#include "korvo/gui/native/controls/CoreScrollPanel.h"
#include "korvo/gui/native/controls/CoreScrollSubPanels.h"
#include "korvo/gui/widgets/CScrollPanel.h"

#include "winapi/windowing/WindowTable.h"

using korvo::adopt;
using korvo::CPoint;
using korvo::CSize;
using korvo::P;
using korvo::gui::CScrollPanel;
using korvo::gui::win32::CCoreScrollPanel;
using namespace nativetest;

namespace {

// Real scroll panels of 400 x 300 are given contents of chosen sizes, and the tests compare window
// styles, scroll info and positions with numbers worked out from the panel size and the bar width.
// The fixture's addPanel builds a panel with its core, and resize changes the sub-panels and then
// has the core recompute the bars. Input is sent as window messages to the panel's own window, and
// its effect is read back through the widget, the core or the Win32 scroll functions.
constexpr CSize panelSize{400, 300};
// One metric serves both directions, so the expected sizes count a horizontal bar as high as a
// vertical bar is wide. The worked numbers in this file, such as a view 283 high, hold for a width
// of 17.
const int scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);

class ScrollPanelCore : public NativeWindowTest {
protected:
    ScrollPanelCore() { windowSystem->registerFactories(); }

    // A panel of panelSize whose content and header have the given sizes.
    P<CScrollPanel> addPanel(int32_t mode, CSize content, int32_t topHeight = 0)
    {
        // The order matters: ensureCore must come before resize, which uses the core without a
        // null check, and setRect comes before it so that the bars are worked out for the final
        // panel size. Both factors are 0.1, so a line step is a tenth of the view.
        P<CScrollPanel> panel = adopt(new CScrollPanel(frame.get(), nullptr, nullptr, nullptr, nullptr));
        panel->setScrollMode(mode);
        panel->setVertScrollFactor(0.1);
        panel->setHorzScrollFactor(0.1);
        panel->ensureCore();
        panel->setRect({0, 0, panelSize.width, panelSize.height});
        resize(panel.get(), content, topHeight);
        return panel;
    }
    // Gives null when the panel's core is of another kind; the first test asserts that it is not.
    static CCoreScrollPanel* core(CScrollPanel* panel) { return dynamic_cast<CCoreScrollPanel*>(coreOf(panel)); }
    // The header gets the content's width and its own height. Both sizes are set before the one
    // updateScrollBars call, so the bars are computed from a matching pair.
    static void resize(CScrollPanel* panel, CSize content, int32_t topHeight = 0)
    {
        panel->getTopPanel()->setSize({content.width, topHeight});
        panel->getContentPanel()->setSize(content);
        core(panel)->updateScrollBars();
    }
    static DWORD barsShown(CScrollPanel* panel)
    {
        // Masks out the other style bits, so the result can be compared directly with a
        // combination of the two bar flags, or with 0 for no bars.
        return static_cast<DWORD>(GetWindowLongPtrW(windowOf(panel), GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL);
    }
    static void wheel(CScrollPanel* panel, int delta)
    {
        // The delta goes in the high word. The cast to WORD keeps the bits of a negative value,
        // -120 becoming 0xFF88, which reads as -120 again when taken as a signed short. The low
        // word 0 says that no key or button is held.
        SendMessageW(windowOf(panel), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(10, 10));
    }
};

TEST_F(ScrollPanelCore, subPanelsAreChildWindowsOfThePanel)
{
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeBoth, {100, 100});
    ASSERT_NE(core(panel.get()), nullptr);
    const HWND content = windowOf(panel->getContentPanel().get());
    const HWND top = windowOf(panel->getTopPanel().get());
    EXPECT_EQ(GetParent(content), windowOf(panel.get()));
    EXPECT_EQ(GetParent(top), windowOf(panel.get()));
    EXPECT_NE(dynamic_cast<korvo::gui::win32::CCoreScrollContentPanel*>(coreOf(panel->getContentPanel().get())),
              nullptr);
    EXPECT_NE(dynamic_cast<korvo::gui::win32::CCoreScrollTopPanel*>(coreOf(panel->getTopPanel().get())), nullptr);
}

// The bars the content needs, the second pass catching a bar that the
// other one's room makes necessary.
TEST_F(ScrollPanelCore, barsAndViewFollowTheContent)
{
    struct Case {
        const char* name;
        int32_t mode;
        CSize content;
        int32_t topHeight;
        DWORD bars;
        CSize view;
    };
    // With bars of 17: content 1000 x 300 needs the horizontal bar, which leaves 283 of height for
    // 300, so the vertical bar follows. Content 390 x 1000 goes the other way, 383 being left for
    // 390. A header of 50 over 260 needs 310, more than 300, and comes off the view's height too.
    // A width of 383 just fits beside the vertical bar. The last row expects both style bits
    // together with the full view, so the bits alone do not tell how much room is taken.
    const Case cases[] = {
        {"fits", korvo::gui::scrollModeBoth, {390, 290}, 0, 0, {400, 300}},
        {"too wide, which makes it too high",
         korvo::gui::scrollModeBoth,
         {1000, 300},
         0,
         WS_HSCROLL | WS_VSCROLL,
         {400 - scrollBarWidth, 300 - scrollBarWidth}},
        {"too wide only", korvo::gui::scrollModeBoth, {1000, 200}, 0, WS_HSCROLL, {400, 300 - scrollBarWidth}},
        {"too high, which makes it too wide",
         korvo::gui::scrollModeBoth,
         {390, 1000},
         0,
         WS_HSCROLL | WS_VSCROLL,
         {400 - scrollBarWidth, 300 - scrollBarWidth}},
        {"too high only", korvo::gui::scrollModeBoth, {300, 1000}, 0, WS_VSCROLL, {400 - scrollBarWidth, 300}},
        {"the header takes height",
         korvo::gui::scrollModeBoth,
         {300, 260},
         50,
         WS_VSCROLL,
         {400 - scrollBarWidth, 250}},
        {"vertical mode counts no horizontal bar",
         korvo::gui::scrollModeVertical,
         {383, 1000},
         0,
         WS_VSCROLL,
         {400 - scrollBarWidth, 300}},
        {"no bars in the mode", korvo::gui::scrollModeNone, {1000, 1000}, 0, WS_HSCROLL | WS_VSCROLL, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CScrollPanel> panel = addPanel(c.mode, c.content, c.topHeight);
        EXPECT_EQ(barsShown(panel.get()), c.bars);
        EXPECT_EQ(panel->getViewSize(), c.view);
        const CPoint largest = core(panel.get())->getLargestScrollPosition();
        // Content smaller than the view would give a negative limit, 390 - 400 = -10 in the first
        // row, so the limit stops at 0.
        EXPECT_EQ(largest.x, std::max(c.content.width - c.view.width, 0));
        EXPECT_EQ(largest.y, std::max(c.content.height - c.view.height, 0));
    }
}

TEST_F(ScrollPanelCore, barRangesAndStepsComeFromTheView)
{
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeBoth, {1000, 2000});
    const CSize view{400 - scrollBarWidth, 300 - scrollBarWidth};
    // GetScrollInfo needs cbSize filled in and returns just the fields that fMask asks for. The
    // same structure serves both bars.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(windowOf(panel.get()), SB_VERT, &info));
    // The range ends at the full content size, not at the last pixel. With a page of 283 Win32
    // lets the thumb reach 2000 - 283 + 1 = 1718, one more than the largest scroll position of
    // 1717.
    EXPECT_EQ(info.nMax, 2000);
    EXPECT_EQ(info.nPage, static_cast<UINT>(view.height));
    ASSERT_TRUE(GetScrollInfo(windowOf(panel.get()), SB_HORZ, &info));
    EXPECT_EQ(info.nMax, 1000);
    EXPECT_EQ(info.nPage, static_cast<UINT>(view.width));
    CCoreScrollPanel* panelCore = core(panel.get());
    // Integer arithmetic cuts the fractions off: a view of 383 x 283 gives line steps of 38 and 28
    // and page steps of 306 and 226.
    EXPECT_EQ(panelCore->getHorzLineStep(), view.width / 10);
    EXPECT_EQ(panelCore->getVertLineStep(), view.height / 10);
    EXPECT_EQ(panelCore->getHorzPageStep(), view.width * 8 / 10);
    EXPECT_EQ(panelCore->getVertPageStep(), view.height * 8 / 10);
    // 283 * 0.001 is 0.283, which truncates to 0 and would make line scrolling stand still, so the
    // step is at least 1. The new factor counts at once, without an updateScrollBars call.
    panel->setVertScrollFactor(0.001);
    EXPECT_EQ(panelCore->getVertLineStep(), 1) << "a step that truncates to 0";
}

TEST_F(ScrollPanelCore, wheelStepsStayWithinTheContent)
{
    struct Case {
        int startY;
        int delta;
        int expectedY;
    };
    // View 283 high: a line is 28 pixels; the content scrolls up to 717.
    const Case cases[] = {
        {0, -240, 56}, {0, -120, 28}, {100, 120, 72}, {700, -240, 717}, {30, 240, 0}, {0, 120, 0},
    };
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeBoth, {1000, 1000});
    // The expected positions below are written as plain numbers and hold only for this step, so
    // another bar width stops the test here instead of failing each row.
    ASSERT_EQ(core(panel.get())->getVertLineStep(), 28);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startY) + " by " + std::to_string(c.delta));
        // A notch of 120 moves one line: from 100 up to 72, and -240 moves two lines down from 0
        // to 56. From 700 the target 756 is cut to 717, and from 30 the target -26 to 0. The x of
        // 5 must come through the wheel unchanged.
        panel->setScrollPosition({5, c.startY});
        wheel(panel.get(), c.delta);
        EXPECT_EQ(panel->getScrollPosition(), (CPoint{5, c.expectedY}));
        // The bar's thumb must follow the position, not just the widget's own value.
        EXPECT_EQ(GetScrollPos(windowOf(panel.get()), SB_VERT), c.expectedY);
    }
    panel->setWheelScrolling(false);
    panel->setScrollPosition({0, 100});
    wheel(panel.get(), -120);
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{0, 100})) << "wheel scrolling off";
}

// Bar requests from the panel's own bars; the thumb may be dragged one
// past the largest position the content allows.
TEST_F(ScrollPanelCore, barRequestsMoveWithinTheContent)
{
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeBoth, {1000, 1000});
    const HWND window = windowOf(panel.get());
    const CSize view{400 - scrollBarWidth, 300 - scrollBarWidth};
    // This is 617, 717 with bars of 17.
    const CPoint largest{1000 - view.width, 1000 - view.height};
    struct Case {
        UINT message;
        UINT code;
        CPoint expected;
    };
    const CPoint start{100, 100};
    // Moves that would leave the content stop at its edge: a page up from 100 aims at 100 - 226
    // and ends at 0. The last two rows are codes that leave the position where it was.
    const Case cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, {100, 100 + view.height / 10}},
        {WM_VSCROLL, SB_LINEUP, {100, 100 - view.height / 10}},
        {WM_VSCROLL, SB_PAGEDOWN, {100, 100 + view.height * 8 / 10}},
        {WM_VSCROLL, SB_PAGEUP, {100, 0}},
        {WM_HSCROLL, SB_LINERIGHT, {100 + view.width / 10, 100}},
        {WM_HSCROLL, SB_PAGELEFT, {0, 100}},
        {WM_HSCROLL, SB_THUMBTRACK, {largest.x, 100}},
        {WM_VSCROLL, SB_THUMBPOSITION, {100, largest.y}},
        {WM_VSCROLL, SB_ENDSCROLL, start},
        {WM_HSCROLL, SB_TOP, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.code));
        panel->setScrollPosition(start);
        {
            // The thumb messages below carry 0 in their high word, so the dragged position has to
            // come from the window's own bar data, written here directly. The inner block gives up
            // the lock before the message is sent.
            winapi::LockedWindow locked(window);
            locked->bars[SB_HORZ].trackPosition = largest.x + 1;
            locked->bars[SB_VERT].trackPosition = largest.y + 1;
        }
        SendMessageW(window, c.message, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(panel->getScrollPosition(), c.expected);
    }
}

TEST_F(ScrollPanelCore, shrinkingContentHidesTheBarsAndPullsThePositionBack)
{
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeBoth, {1000, 1000});
    panel->setScrollPosition({500, 600});
    resize(panel.get(), {600, 200});
    EXPECT_EQ(barsShown(panel.get()), static_cast<DWORD>(WS_HSCROLL));
    // Only the horizontal bar is left, so the view is 400 x 283. The largest x is 600 - 400 = 200,
    // which pulls 500 back, and a height of 200 fits, which pulls 600 back to 0.
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{200, 0}));
    resize(panel.get(), {300, 200});
    EXPECT_EQ(barsShown(panel.get()), 0u);
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{0, 0}));
    EXPECT_EQ(panel->getViewSize(), panelSize);
}

TEST_F(ScrollPanelCore, limitsLeaveRoomForTheBars)
{
    const P<CScrollPanel> panel = addPanel(korvo::gui::scrollModeVertical, {100, 100}, 20);
    CCoreScrollPanel* panelCore = core(panel.get());
    // In vertical mode the width grows by one bar, and the height is at least the header plus two
    // bar widths: 20 + 34 = 54 replaces 10. The 200 below is already larger and stays as it is,
    // without the header being added.
    EXPECT_EQ(panelCore->clientToWindowLimitSize({100, 10}), (CSize{100 + scrollBarWidth, 20 + 2 * scrollBarWidth}));
    EXPECT_EQ(panelCore->clientToWindowLimitSize({100, 200}), (CSize{100 + scrollBarWidth, 200}));
    // The same rule turned round, without the header: the height grows by one bar and a width of
    // 10 is raised to 34. With both directions scrolling, the size passes through unchanged.
    panel->setScrollMode(korvo::gui::scrollModeHorizontal);
    EXPECT_EQ(panelCore->clientToWindowLimitSize({10, 100}), (CSize{2 * scrollBarWidth, 100 + scrollBarWidth}));
    panel->setScrollMode(korvo::gui::scrollModeBoth);
    EXPECT_EQ(panelCore->clientToWindowLimitSize({10, 100}), (CSize{10, 100}));
}

}
