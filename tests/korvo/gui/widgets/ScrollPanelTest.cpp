/*
 * Checks how a scroll panel's front keeps mode, position, factors and wheel setting, and how it
 * passes them on to a platform core once it has one. The fixture builds panels outside any window,
 * which have no core, or inside the shared frame, which gives the panel and its two sub-panels
 * recording cores. Those cores write each call to one log that the tests take and compare in
 * order; taking it also empties it. Scroll callbacks write to a separate list owned by the test.
 * The layout fixture then feeds chosen minimum sizes through a layout pass and compares the sizes
 * and flags that the sub-panels receive.
 */
#include "korvo/gui/widgets/CScrollPanel.h"

#include "korvo/Errors.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingScrollCores.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// Notes each scroll callback under its name, with the panel it was given.
class CScrollWatcher : public CObject {
public:
    // The list is held by reference and must outlive the watcher, so the tests declare it before
    // they create one.
    CScrollWatcher(std::string name, Lines& heard) : m_name(std::move(name)), m_heard(heard) {}

    // Kept without a reference and only compared by address, so it does not prolong the life of
    // the panel that called.
    IBase* lastSender = nullptr;

    // Reads the position back from the sender during the call. A line such as "second 30,40"
    // therefore also proves that the new position was stored before the callbacks ran.
    void scrolled(IBase* sender)
    {
        lastSender = sender;
        const P<IScrollPanel> panel = cast<IScrollPanel>(sender);
        const CPoint position = panel->getScrollPosition();
        m_heard.push_back(m_name + " " + std::to_string(position.x) + "," + std::to_string(position.y));
    }

private:
    std::string m_name;
    Lines& m_heard;
};

class ScrollPanel : public FakeWindowSystemTest {
protected:
    // A panel whose windows log as "scroll", "content" and "top".
    static P<CScrollPanel> newPanel()
    {
        // adopt takes over the reference that the new object starts with, so the returned pointer
        // is the only owner until a frame or a callback record adds its own.
        const P<CScrollPanel> panel = adopt(new CScrollPanel(nullptr, nullptr));
        panel->setID(String::fromLatin1Literal("scroll"));
        panel->getContentPanel()->setID(String::fromLatin1Literal("content"));
        panel->getTopPanel()->setID(String::fromLatin1Literal("top"));
        return panel;
    }
    // A panel in the frame, with its cores.
    P<CScrollPanel> shownPanel()
    {
        const P<CScrollPanel> panel = newPanel();
        frame->addChild(panel.get(), nullptr);
        // Drops the lines written while the cores were created, so that a test's first take holds
        // only what the test itself caused.
        log().take();
        return panel;
    }
    // Gives null when the window has no core or one of another type. The result is a plain pointer
    // into what the window owns, so it must not be used after the window gives up its core.
    static CRecordingScrollPanelCore* scrollCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingScrollPanelCore*>(window->getPlatformCore().get());
    }
    static void addWatcher(IScrollPanel* panel, CScrollWatcher* watcher)
    {
        // The record goes in as makeMethodCallback returns it, without bHoldsReference being set,
        // so the caller has to keep the watcher alive for as long as the panel may scroll.
        addCallback(panel->getScrollCallbacks(), makeMethodCallback(watcher, &CScrollWatcher::scrolled));
    }
};

TEST_F(ScrollPanel, aNewPanelHasItsDefaultsAndBothSubPanelsContentFirst)
{
    const P<CScrollPanel> panel = newPanel();
    EXPECT_EQ(panel->getScrollMode(), scrollModeBoth);
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{0, 0}));
    EXPECT_EQ(panel->getVertScrollFactor(), 0.1);
    EXPECT_EQ(panel->getHorzScrollFactor(), 0.1);
    EXPECT_TRUE(panel->isWheelScrolling());
    EXPECT_EQ(panel->getScrollCallbacks(), nullptr);

    const P<IEnum> children = panel->enumChildren();
    ASSERT_TRUE(children->hasMoreElements());
    // Both sides are brought to IWindow, because pointers to different bases of one object may
    // differ in address.
    EXPECT_EQ(nextAs<IWindow>(children).get(), static_cast<IWindow*>(panel->getContentPanel().get()));
    ASSERT_TRUE(children->hasMoreElements());
    EXPECT_EQ(nextAs<IWindow>(children).get(), static_cast<IWindow*>(panel->getTopPanel().get()));
    EXPECT_FALSE(children->hasMoreElements());
    // The sub-panels are found along two routes, as child windows above and as layout items here.
    // The content comes first in both.
    ASSERT_EQ(panel->getItemCount(), 2);
    EXPECT_EQ(panel->getItem(0).get(), static_cast<ILayoutItem*>(panel->getContentPanel().get()));
    EXPECT_EQ(panel->getLayoutConst(), nullptr);

    EXPECT_EQ(panel->getContentPanel()->getScrollPanel().get(), static_cast<IScrollPanel*>(panel.get()));
    EXPECT_EQ(panel->getTopPanelConst()->getScrollPanelConst().get(), static_cast<IScrollPanel*>(panel.get()));
    EXPECT_EQ(panel->getContentPanelConst().get(), panel->getContentPanel().get());
}

// The three settings differ from their defaults, so a core that started from defaults of its own
// would fail here. They are made while no core exists, and joining the frame then creates the
// cores.
TEST_F(ScrollPanel, theCoresReadTheStateSetBeforeThem)
{
    const P<CScrollPanel> panel = newPanel();
    panel->setScrollMode(scrollModeVertical);
    panel->setWheelScrolling(false);
    panel->setVertScrollFactor(0.3);
    frame->addChild(panel.get(), nullptr);

    const CRecordingScrollPanelCore* core = scrollCoreOf(panel.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->scrollMode, scrollModeVertical);
    EXPECT_FALSE(core->wheelScrolling);
    // The core knows its front already on creation; that link is how it can read the stored
    // settings without their being pushed.
    EXPECT_EQ(core->panel, static_cast<IScrollPanel*>(panel.get()));
    EXPECT_EQ(log().take(), (Lines{"scroll create by native", "top create by native", "content create by native"}))
        << "the panel's core first, then its children's, last added first; nothing pushed";
    EXPECT_NE(dynamic_cast<CRecordingScrollTopPanelCore*>(panel->getTopPanel()->getPlatformCore().get()), nullptr);
    EXPECT_NE(dynamic_cast<CRecordingScrollContentPanelCore*>(panel->getContentPanel()->getPlatformCore().get()),
              nullptr);
}

TEST_F(ScrollPanel, settersStoreThenReachTheCoreEvenUnchanged)
{
    const P<CScrollPanel> panel = shownPanel();
    // scrollModeBoth is what a new panel already has, yet the call must still show up in the log,
    // as "setScrollMode 3". Wheel scrolling below is likewise set to its default.
    panel->setScrollMode(scrollModeBoth);
    panel->setScrollMode(scrollModeNone);
    panel->setHorzScrollFactor(0.5);
    panel->setVertScrollFactor(0.25);
    panel->setWheelScrolling(true);
    EXPECT_EQ(log().take(),
              (Lines{"scroll setScrollMode 3", "scroll setScrollMode 0", "scroll setHorzScrollFactor 0.5",
                     "scroll setVertScrollFactor 0.25", "scroll setWheelScrolling true"}));
    EXPECT_EQ(panel->getScrollMode(), scrollModeNone);
    EXPECT_EQ(panel->getHorzScrollFactor(), 0.5);
    EXPECT_EQ(panel->getVertScrollFactor(), 0.25);
    EXPECT_TRUE(panel->isWheelScrolling());
}

TEST_F(ScrollPanel, aNewVerticalFactorChangesOnlyTheVerticalStepAtOnce)
{
    const P<CScrollPanel> panel = shownPanel();
    panel->setSize({200, 100});
    CRecordingScrollPanelCore* core = scrollCoreOf(panel.get());
    // 7 is a marker that no calculation here yields: the default factor of 0.1 on a width of 200
    // would give 20. If it survives, the horizontal step was left alone.
    core->horzLineStep = 7;
    panel->setVertScrollFactor(0.3);
    // 0.3 of the view's height of 100 is 30. A front that told the core before storing the factor
    // would still give the step for the old 0.1, which is 10.
    EXPECT_EQ(core->vertLineStep, 30) << "the core reads the factor the front has stored";
    EXPECT_EQ(core->horzLineStep, 7);
}

TEST_F(ScrollPanel, aNewPositionMovesTheSubPanelsThenTellsTheCoreAndTheCallbacksNewestFirst)
{
    const P<CScrollPanel> panel = shownPanel();
    // The header's height of 20 is where the unscrolled content starts, so it enters the content's
    // expected offset below.
    panel->getTopPanel()->setSize({500, 20});
    Lines heard;
    const P<CScrollWatcher> first = adopt(new CScrollWatcher("first", heard));
    const P<CScrollWatcher> second = adopt(new CScrollWatcher("second", heard));
    addWatcher(panel.get(), first.get());
    // Added last, so it is called first; the expected list has "second" ahead of "first".
    addWatcher(panel.get(), second.get());
    log().take();

    panel->setScrollPosition({30, 40});
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{30, 40}));
    EXPECT_EQ(panel->getTopPanel()->getPosition(), (CPoint{-30, 0}));
    // Across, both sub-panels move by -30. Down, the header stays at 0 while the content goes to
    // 20 - 40 = -20, so the header keeps its place above the scrolling content.
    EXPECT_EQ(panel->getContentPanel()->getPosition(), (CPoint{-30, -20}));
    // The order matters: the sub-panels are already in place when the panel's core hears of the
    // new position.
    EXPECT_EQ(log().take(),
              (Lines{"top setPosition -30,0", "content setPosition -30,-20", "scroll setScrollPosition 30,40"}));
    EXPECT_EQ(heard, (Lines{"second 30,40", "first 30,40"}));
    // The casts name the route to IBase, through IScrollPanel, so that the comparison does not
    // depend on which base a direct conversion would take.
    EXPECT_EQ(first->lastSender, static_cast<IBase*>(static_cast<IScrollPanel*>(panel.get())));
}

// Unlike the mode and the factors, the position is compared with the stored one first, and an
// equal one reaches neither the sub-panels, the core nor the callbacks.
TEST_F(ScrollPanel, theSamePositionAgainDoesNothing)
{
    const P<CScrollPanel> panel = shownPanel();
    Lines heard;
    const P<CScrollWatcher> watcher = adopt(new CScrollWatcher("watcher", heard));
    addWatcher(panel.get(), watcher.get());
    panel->setScrollPosition({0, 0});
    panel->setScrollPosition({5, 6});
    // Clears what the real move to 5,6 caused, so that the checks below see the repeated call
    // alone.
    log().take();
    heard.clear();
    panel->setScrollPosition({5, 6});
    EXPECT_TRUE(log().take().empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollPanel, theFrontDoesNotLimitThePosition)
{
    const P<CScrollPanel> panel = newPanel();
    // One coordinate is negative and the other lies far beyond any content, as no size has been
    // set. Both must come back as given, so a caller that wants a limit has to apply it before the
    // call.
    panel->setScrollPosition({-5, 100000});
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{-5, 100000}));
}

TEST_F(ScrollPanel, withoutACoreTheViewIsThePanelsOwnSize)
{
    const P<CScrollPanel> panel = newPanel();
    panel->setSize({120, 80});
    panel->setScrollPosition({3, 4});
    EXPECT_EQ(panel->getViewSize(), (CSize{120, 80}));
    EXPECT_EQ(panel->getViewSizeFor({50, 60}), (CSize{50, 60}));
    // The visible rectangle is the scroll position joined with the view size, as x, y, width and
    // height. It is in the content's coordinates, not the panel's.
    EXPECT_EQ(panel->getVisibleRect(), (CRect{3, 4, 120, 80}));
}

TEST_F(ScrollPanel, withACoreTheViewIsTheCores)
{
    const P<CScrollPanel> panel = shownPanel();
    panel->setSize({120, 80});
    // The recording core takes this room off whatever size it is asked about: 120 x 80 leaves 105
    // x 45, and 50 x 60 leaves 35 x 25. The panel has to ask the core instead of using its own
    // size.
    scrollCoreOf(panel.get())->barRoom = {15, 35};
    panel->setScrollPosition({3, 4});
    EXPECT_EQ(panel->getViewSize(), (CSize{105, 45}));
    EXPECT_EQ(panel->getViewSizeFor({50, 60}), (CSize{35, 25}));
    EXPECT_EQ(panel->getVisibleRect(), (CRect{3, 4, 105, 45}));
}

// Each axis is settled by itself: an edge before the view moves it back to that edge, and one past
// its end moves it on just far enough. When the rectangle is larger than the view, its left or top
// edge wins, since both edges cannot fit.
TEST_F(ScrollPanel, ensureVisibleScrollsAsLittleAsBringsTheRectangleIntoView)
{
    struct SCase {
        const char* name;
        CRect rect;
        CPoint expected;
    };
    // The view shows (100, 200) to (199, 249).
    const SCase cases[] = {
        {"inside", {120, 210, 10, 10}, {100, 200}},
        {"exactly the view", {100, 200, 100, 50}, {100, 200}},
        {"below: bottom edges meet", {120, 260, 10, 20}, {100, 230}},
        {"above: top edges meet", {120, 150, 10, 20}, {100, 150}},
        {"right: right edges meet", {250, 210, 30, 10}, {180, 200}},
        {"left: left edges meet", {40, 210, 30, 10}, {40, 200}},
        {"taller than the view: top edges meet", {120, 300, 10, 80}, {100, 300}},
        {"wider and taller, above left: its corner wins", {10, 20, 300, 300}, {10, 20}},
        {"one pixel past the bottom", {120, 249, 10, 2}, {100, 201}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case, so that one case's scrolling cannot become the next one's
        // starting point.
        const P<CScrollPanel> panel = newPanel();
        panel->setSize({100, 50});
        panel->setScrollPosition({100, 200});
        // Worked from the table: "below" ends at 260 + 20 = 280, so the top becomes 280 - 50 =
        // 230. "Right" ends at 250 + 30 = 280, which gives 280 - 100 = 180. The last case ends at
        // 249 + 2 = 251, one past the view's end at 250, and moves the view by one to 201.
        panel->ensureVisible(c.rect);
        EXPECT_EQ(panel->getScrollPosition(), c.expected);
    }
}

// Regression: positions and rectangles at the ends of the integer range
// overflowed the sub-panels' offsets and the visibility test.
TEST_F(ScrollPanel, positionsAtTheEndsOfTheIntegerRangeStopThereInsteadOfWrapping)
{
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    struct SCase {
        const char* name;
        CPoint scrolledTo;
        // The content panel's offset there.
        CPoint contentAt;
        CRect shown;
        CPoint expected;
    };
    // Negating the lowest integer gives a value one above the highest, so the content's offset
    // stops at the highest. Negating the highest does fit and is exact. In the third case the
    // right edge lies 5 past the highest integer, yet the position, that edge less the view's 100,
    // is highest - 95 and fits, so the edge must not be cut off first.
    const SCase cases[] = {
        {"the lowest position", {lowest, lowest}, {highest, highest}, {0, 0, 10, 10}, {-90, -40}},
        {"the highest position", {highest, highest}, {-highest, -highest}, {0, 0, 10, 10}, {0, 0}},
        {"a rectangle past the highest end",
         {0, 0},
         {0, 0},
         {highest - 5, highest - 5, 10, 10},
         {highest - 95, highest - 45}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CScrollPanel> panel = newPanel();
        panel->setSize({100, 50});
        panel->setScrollPosition(c.scrolledTo);
        EXPECT_EQ(panel->getContentPanel()->getPosition(), c.contentAt);
        // Only x is compared, as the header does not follow vertical scrolling.
        EXPECT_EQ(panel->getTopPanel()->getPosition().x, c.contentAt.x);
        // From the lowest position the rectangle lies ahead, so its far edges decide: 10 - 100 =
        // -90 and 10 - 50 = -40. From the highest it lies behind, so its near edges at 0,0 do.
        panel->ensureVisible(c.shown);
        EXPECT_EQ(panel->getScrollPosition(), c.expected);
    }
}

TEST_F(ScrollPanel, ensureVisibleOfAVisibleRectangleCallsNoCallback)
{
    const P<CScrollPanel> panel = newPanel();
    panel->setSize({100, 50});
    Lines heard;
    const P<CScrollWatcher> watcher = adopt(new CScrollWatcher("watcher", heard));
    addWatcher(panel.get(), watcher.get());
    // This rectangle is exactly the view, the largest one that needs no scrolling.
    panel->ensureVisible({0, 0, 100, 50});
    EXPECT_TRUE(heard.empty());
    // It ends at 60 + 10 = 70, so the view moves down by 70 - 50 = 20. This shows that the watcher
    // was connected and that its silence before meant something.
    panel->ensureVisible({0, 60, 10, 10});
    EXPECT_EQ(heard, (Lines{"watcher 0,20"}));
}

// The layout pass for a panel whose own layout size is 400 x 300.
class ScrollPanelLayout : public ScrollPanel {
protected:
    // What one layout pass left behind: the layout sizes of both sub-panels, and whether
    // updateLayout reported a change.
    struct SPass {
        SLayoutSize content;
        SLayoutSize top;
        bool changed;
    };

    // The panel member is built by its initializer before this body runs. Joining the frame here
    // gives the sub-panels the cores on which pass sets its answers.
    ScrollPanelLayout() { frame->addChild(panel.get(), nullptr); }

    // Runs one layout pass with chosen inputs. An SLayoutSize holds width, height and then one
    // flag for each, telling whether that side is known. The panel is shared by all passes of a
    // test, so a later pass starts from the sizes and flags left by the one before.
    SPass pass(int32_t mode, SLayoutSize contentMinimum, SLayoutSize own = {400, 300, true, true})
    {
        panel->setScrollMode(mode);
        // The cores' answers stand in for measured content, and they have to be in place before
        // updateLayout asks for them.
        coreOf(panel->getContentPanel().get())->sizeLimitAnswers[sizeTypeMinimum] = contentMinimum;
        coreOf(panel->getTopPanel().get())->sizeLimitAnswers[sizeTypeMinimum] = topMinimum;
        panel->setLayoutSize(own);
        const bool changed = panel->updateLayout(false);
        return {panel->getContentPanel()->getLayoutSize(), panel->getTopPanel()->getLayoutSize(), changed};
    }

    const P<CScrollPanel> panel = newPanel();
    // At 50 the header is narrower than the view and so does not decide the content's width. Tests
    // about the header replace this value before they call pass.
    SLayoutSize topMinimum{50, 20, true, true};
};

// A side that can scroll takes the larger of the content's minimum and the view, so 1000 x 100 in
// a view of 400 x 300 becomes 1000 x 300. Vertical mode fixes the width at 400 even for a minimum
// of 1000, and horizontal mode fixes the height at 300. The header's 20 are not taken off the
// content's height.
TEST_F(ScrollPanelLayout, theContentFillsTheViewAndTheHeaderIsAsWideAsTheContent)
{
    struct SCase {
        const char* name;
        int32_t mode;
        SLayoutSize contentMinimum;
        SLayoutSize content;
        SLayoutSize top;
    };
    const SCase cases[] = {
        {"both, wide content",
         scrollModeBoth,
         {1000, 100, true, true},
         {1000, 300, true, true},
         {1000, 20, true, true}},
        {"both, tall content",
         scrollModeBoth,
         {100, 1000, true, true},
         {400, 1000, true, true},
         {400, 20, true, true}},
        {"both, small content stretched",
         scrollModeBoth,
         {10, 10, true, true},
         {400, 300, true, true},
         {400, 20, true, true}},
        {"none, like both",
         scrollModeNone,
         {1000, 1000, true, true},
         {1000, 1000, true, true},
         {1000, 20, true, true}},
        {"vertical: exactly the view's width",
         scrollModeVertical,
         {1000, 100, true, true},
         {400, 300, true, true},
         {400, 20, true, true}},
        {"vertical, tall content",
         scrollModeVertical,
         {100, 1000, true, true},
         {400, 1000, true, true},
         {400, 20, true, true}},
        {"horizontal: exactly the view's height",
         scrollModeHorizontal,
         {100, 1000, true, true},
         {400, 300, true, true},
         {400, 20, true, true}},
        {"horizontal, wide content",
         scrollModeHorizontal,
         {1000, 100, true, true},
         {1000, 300, true, true},
         {1000, 20, true, true}},
        {"a width the content does not know",
         scrollModeBoth,
         {1000, 100, false, true},
         {1000, 300, false, true},
         {1000, 20, false, true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SPass result = pass(c.mode, c.contentMinimum);
        EXPECT_EQ(result.content, c.content);
        // The header copies the content's width together with its flag, so a width that the
        // content does not know is unknown to the header too, though both still carry the number
        // 1000.
        EXPECT_EQ(result.top, c.top);
    }
}

TEST_F(ScrollPanelLayout, aWiderHeaderWidensTheContent)
{
    // 600 is the largest of the content's 100, the view's 400 and the header's own minimum, so it
    // sets both widths. The height of 25 and its false flag must pass through untouched.
    topMinimum = {600, 25, true, false};
    const SPass result = pass(scrollModeBoth, {100, 100, true, true});
    EXPECT_EQ(result.content, (SLayoutSize{600, 300, true, true}));
    EXPECT_EQ(result.top, (SLayoutSize{600, 25, true, false})) << "the header keeps its own height and flag";
}

TEST_F(ScrollPanelLayout, inVerticalModeTheWidthsFollowTheViewWhateverTheMinimums)
{
    // Both minimums, 700 and 900, exceed the view's 400, so a pass that took the larger value in
    // this mode would show up at once.
    topMinimum = {900, 20, true, true};
    const SPass result = pass(scrollModeVertical, {700, 100, true, true});
    EXPECT_EQ(result.content.width, 400);
    EXPECT_EQ(result.top.width, 400);
}

TEST_F(ScrollPanelLayout, theViewIsWhatTheCoreLeavesOfThePanel)
{
    // Leaves a view of 400 - 15 = 385 by 300 - 35 = 265. It must be set before the pass, which
    // asks the core for the view.
    scrollCoreOf(panel.get())->barRoom = {15, 35};
    const SPass result = pass(scrollModeVertical, {10, 10, true, true});
    EXPECT_EQ(result.content, (SLayoutSize{385, 265, true, true}));
    EXPECT_EQ(result.top, (SLayoutSize{385, 20, true, true}));
}

// One unknown side of the panel is enough to clear both of the content's flags in these cases,
// while the header loses only its width flag. The numbers are still worked out as if the size were
// known.
TEST_F(ScrollPanelLayout, anUnknownOwnSizeLeavesTheContentsSizeUnknown)
{
    struct SCase {
        const char* name;
        int32_t mode;
        SLayoutSize own;
        SLayoutSize content;
        SLayoutSize top;
    };
    const SCase cases[] = {
        {"both, width unknown",
         scrollModeBoth,
         {400, 300, false, true},
         {400, 300, false, false},
         {400, 20, false, true}},
        {"both, height unknown",
         scrollModeBoth,
         {400, 300, true, false},
         {400, 300, false, false},
         {400, 20, false, true}},
        {"horizontal, height unknown",
         scrollModeHorizontal,
         {400, 300, true, false},
         {400, 300, false, false},
         {400, 20, false, true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The minimums are known on both sides, so a false flag in the result can only stem from
        // the panel's own size.
        const SPass result = pass(c.mode, {10, 10, true, true}, c.own);
        EXPECT_EQ(result.content, c.content);
        EXPECT_EQ(result.top, c.top);
    }
}

TEST_F(ScrollPanelLayout, aChangeIsReportedWhenASubPanelsFlagChanges)
{
    // Sets the state to compare with. Its own report is left unchecked, since a first pass starts
    // from sizes this test does not fix.
    pass(scrollModeBoth, {10, 10, true, true});
    EXPECT_FALSE(pass(scrollModeBoth, {10, 10, true, true}).changed);
    // The numbers stay 400 x 300 and only the width's flag differs, so comparing numbers alone
    // would miss this change.
    EXPECT_TRUE(pass(scrollModeBoth, {10, 10, true, true}, {400, 300, false, true}).changed);
    EXPECT_FALSE(pass(scrollModeBoth, {10, 10, true, true}, {400, 300, false, true}).changed);
    EXPECT_TRUE(pass(scrollModeBoth, {10, 10, true, true}).changed);
}

TEST_F(ScrollPanelLayout, aChangeOfTheCoreOrASubPanelIsReported)
{
    pass(scrollModeBoth, {10, 10, true, true});
    // One answer for the core's next layout. It is used up by that call, which is why the last
    // updateLayout below reports no change again.
    coreOf(panel->getTopPanel().get())->layoutChanges = {true};
    EXPECT_TRUE(panel->updateLayout(false));
    scrollCoreOf(panel.get())->layoutChanges = {true};
    EXPECT_TRUE(panel->updateLayout(false));
    EXPECT_FALSE(panel->updateLayout(false));
}

TEST_F(ScrollPanelLayout, placingThePanelPutsTheContentAtTheScrollPositionAndUpdatesTheBars)
{
    pass(scrollModeBoth, {1000, 1000, true, true});
    panel->setScrollPosition({10, 30});
    log().take();
    // Only now do the sizes from the pass become real rectangles, so the scroll position set above
    // has to be worked in here as well.
    panel->setLayoutPosition({5, 6});

    EXPECT_EQ(panel->getRect(), (CRect{5, 6, 400, 300}));
    EXPECT_EQ(panel->getTopPanel()->getRect(), (CRect{-10, 0, 1000, 20}));
    // The content's y is the header's height less the scroll position, 20 - 30 = -10.
    EXPECT_EQ(panel->getContentPanel()->getRect(), (CRect{-10, -10, 1000, 1000}));
    const Lines lines = log().take();
    // Stops the test on an empty log, as back() must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    // The bars come last, once the sub-panels have their final places.
    EXPECT_EQ(lines.back(), "scroll updateScrollBars");
}

TEST_F(ScrollPanel, aFactoryOfAnotherInterfaceIsACastErrorAndLeavesNoCore)
{
    struct SCase {
        const char* key;
        const char* failing;
    };
    for (const SCase& c : {SCase{coreScrollPanelFactoryKey, "scroll"}, SCase{coreScrollTopPanelFactoryKey, "top"},
                           SCase{coreScrollContentPanelFactoryKey, "content"}}) {
        SCOPED_TRACE(c.key);
        const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
        const String key = String::fromLatin1Literal(c.key);
        // The ready factory has to go before the foreign one is added under the same key, so that
        // the key leads to the foreign one.
        odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
        odd->addCoreWindowFactory(key, adopt<IBase>(new CForeignFactory));
        const P<CScrollPanel> panel = newPanel();
        panel->setWindowSystem(odd.get());
        EXPECT_THROW(frame->addChild(panel.get(), nullptr), CCastError);
        // The search covers the panel's children and not the panel itself, so it finds nothing for
        // "scroll", and the next line falls back to the panel.
        const P<IWindow> failing = panel->findChildByID(String::fromLatin1Literal(c.failing), false);
        EXPECT_FALSE((failing ? failing.get() : static_cast<IWindow*>(panel.get()))->hasCore());
        // Without this, a panel still held by the shared frame would outlive the window system of
        // its round.
        panel->removeFromParent();
    }
}

TEST_F(ScrollPanel, destructionReleasesTheCallbacksTargets)
{
    Lines heard;
    const P<CScrollWatcher> watcher = adopt(new CScrollWatcher("watcher", heard));
    P<CScrollPanel> panel = newPanel();
    CCallbackRecord record = makeMethodCallback(watcher.get(), &CScrollWatcher::scrolled);
    record.bHoldsReference = true;
    addCallback(panel->getScrollCallbacks(), record);
    // One reference is the test's own and the other belongs to the record, which was told to hold
    // one.
    EXPECT_EQ(watcher->getReferenceCount(), 2);
    panel = nullptr;
    EXPECT_EQ(watcher->getReferenceCount(), 1);
}

// Guards the fault that a sub-panel kept past its scroll panel answered a
// pointer to the destroyed panel.
TEST_F(ScrollPanel, aSubPanelOutlivingItsPanelAnswersNoPanel)
{
    P<CScrollPanel> panel = newPanel();
    // These references keep the sub-panels alive past the panel, so their link back to it has to
    // be cleared when it goes.
    const P<IScrollContentPanel> content = panel->getContentPanel();
    const P<IScrollTopPanel> top = panel->getTopPanel();
    panel = nullptr;
    EXPECT_EQ(content->getScrollPanel(), nullptr);
    EXPECT_EQ(top->getScrollPanelConst(), nullptr);
}

TEST_F(ScrollPanel, theParentFormJoinsTheParent)
{
    // Given a parent, the constructor does the joining itself, and all three cores exist by the
    // time it returns.
    const P<CScrollPanel> panel = adopt(new CScrollPanel(frame.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(panel->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_TRUE(panel->hasCore());
    EXPECT_TRUE(panel->getContentPanel()->hasCore());
    EXPECT_TRUE(panel->getTopPanel()->hasCore());
}

}
