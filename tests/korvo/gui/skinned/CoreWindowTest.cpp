// The skinned core's base: construction in its host, the state it takes
// over and keeps, hit-testing, and the event flags its listeners ask for.
#include "CoreWindowTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/window/MouseEvents.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;
using testsupport::utf8;

namespace {

// Checks a core from its construction to its removal from the host. Adding a front to the panel
// builds its core, which takes over the front's state and joins the recording host; the host notes
// what the core asks of it, and host->take() hands those notes over and empties them. Listeners
// added to the core decide the event flags it tells the host, and events fired at the panel's core
// travel through the host to those listeners. The listener here implements several event
// interfaces and writes down each call it gets.
class CMoveCounter : public CObject,
                     public IMouseMoveListener,
                     public IMouseButtonListener,
                     public IMouseCrossListener,
                     public IFileDropListener,
                     public IWindowFocusListener,
                     public IMouseDragListener {
public:
    void mouseMoved(IMouseMoveEvent*) override { heard.push_back("move"); }
    void mouseButton(IMouseButtonEvent*) override { heard.push_back("button"); }
    void mouseCrossed(IMouseCrossEvent*) override { heard.push_back("cross"); }
    void filesDropped(IFileDropEvent*) override { heard.push_back("drop"); }
    void focusChanged(IWindow* window) override { heard.push_back("focus " + utf8(window->getID())); }
    void dragStarted(IMouseDragEvent*) override { heard.push_back("dragStarted"); }
    void dragMoved(IMouseDragEvent*) override { heard.push_back("dragMoved"); }
    void dragEnded(IMouseDragEvent*) override { heard.push_back("dragEnded"); }

    // One list for the different events, so their order against each other can be checked too.
    std::vector<std::string> heard;
};

using SkinnedCoreConstruction = SkinnedCoreTest;

// Guards against an error that keeps the core it was thrown from, which
// is gone once its constructor has failed.
TEST_F(SkinnedCoreConstruction, failsWithoutParentWindowNamingTheFront)
{
    const P<CSkinnedTestWindow> orphan = adopt(new CSkinnedTestWindow);
    try {
        // Constructed directly, since going through addChild would give the front the parent it
        // must lack.
        CTestCore core(orphan.get(), 0);
        ADD_FAILURE() << "no error";
    } catch (const CInvalidObjectStateError& error) {
        EXPECT_EQ(error.getObject().get(), static_cast<IBase*>(static_cast<IWindow*>(orphan.get())));
        EXPECT_NE(utf8(error.getDescription()).find("must have a parent window."), std::string::npos);
    }
}

TEST_F(SkinnedCoreConstruction, failsWhenTheParentCoreHostsNoWindowlessChildren)
{
    // With no object under the key the constructor throws, and the error passes through addChild
    // to the caller.
    coreOf(panel.get())->objects.clear();
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    EXPECT_THROW(panel->addChild(control.get(), nullptr), CInvalidObjectStateError);
}

TEST_F(SkinnedCoreConstruction, failsWhenTheParentCoreOffersAnotherObject)
{
    // An object is found this time, but it is no IVirtualWindowParent, so the failure is a cast
    // error and not the state error of a missing host.
    coreOf(panel.get())->objects[virtualWindowParentKey] = P<IBase>(adopt(new CMoveCounter));
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    EXPECT_THROW(panel->addChild(control.get(), nullptr), CCastError);
}

TEST_F(SkinnedCoreConstruction, joinsTheHostAndLeavesItWithItsCore)
{
    const P<CSkinnedTestWindow> control = addControl("ok");
    ASSERT_TRUE(control->core());
    EXPECT_EQ(host->getChildCount(), 1);
    // Releasing the core is what takes the control out of the host; the front itself lives on.
    control->releaseCore();
    EXPECT_EQ(host->getChildCount(), 0);
}

TEST_F(SkinnedCoreConstruction, aFocusedFrontGivesTheControlTheHostsFocus)
{
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    // Set while the front has no core yet, so it is the core's construction that passes the focus
    // on to the host.
    control->setHasFocus(true);
    panel->addChild(control.get(), nullptr);
    // No setChildFlags appears, as a core without listeners has flags of 0 and nothing to report.
    EXPECT_EQ(host->take(), (std::vector<std::string>{"setFocusChild"}));
}

// Guards against a host that keeps a control whose construction failed.
TEST_F(SkinnedCoreConstruction, aFailureAfterJoiningTheHostLeavesItAgain)
{
    // The host throws from setFocusChild, a call the core makes while it is being constructed and
    // has already joined.
    host->failFocus = true;
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    control->setHasFocus(true);
    EXPECT_THROW(panel->addChild(control.get(), nullptr), CError);
    EXPECT_EQ(host->getChildCount(), 0);
}

TEST_F(SkinnedCoreConstruction, textFontAndStylesAreStoredWithoutRedrawing)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    host->take();
    core.setText(String::fromLatin1Literal("new"));
    core.setFont(adopt<IFont>(new testsupport::CMeasuringFont(5, 9)).get());
    core.setTextStyles(adopt(new CMoveCounter).get());
    EXPECT_TRUE(host->take().empty());
    EXPECT_EQ(utf8(core.getText()), "new");
}

TEST_F(SkinnedCoreConstruction, takesOverTheFrontState)
{
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    control->setText(String::fromLatin1Literal("Go"));
    control->setTextColor(CColor(0x123456));
    control->setEnabled(false);
    control->setRect({1, 2, 3, 4});
    const P<IFont> font = adopt<IFont>(new testsupport::CMeasuringFont(5, 9));
    control->setFont(font.get());
    // The front's values are set before this line, so the checks below see what the core took over
    // while being constructed.
    panel->addChild(control.get(), nullptr);

    CTestCore& core = *control->core();
    EXPECT_EQ(utf8(core.getText()), "Go");
    CColor color;
    ASSERT_TRUE(core.getTextColor(color));
    EXPECT_EQ(color.getValue(), 0x123456u);
    // The result tells whether a colour was set; no background was, so the core has none.
    EXPECT_FALSE(core.getBackColor(color));
    EXPECT_FALSE(core.isEnabled());
    EXPECT_TRUE(core.isVisible());
    EXPECT_EQ(core.getRect(), (CRect{1, 2, 3, 4}));
    EXPECT_EQ(core.getFont().get(), font.get());
}

TEST_F(SkinnedCoreConstruction, resetColourAfterSetAnswersNone)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    core.setBackColor(CColor(0x00FF00));
    core.resetBackColor();
    CColor color;
    EXPECT_FALSE(core.getBackColor(color));
    // There was no take() before, so the list also shows that adding the control asked nothing of
    // the host.
    EXPECT_EQ(host->take(), (std::vector<std::string>{"invalidateChild all", "invalidateChild all"}));
    core.resetBackColor();
    EXPECT_TRUE(host->take().empty());
}

TEST_F(SkinnedCoreConstruction, geometryChangesInvalidateTheOldAndTheNewRectangle)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    host->take();
    core.setPosition({50, 60});
    core.setSize({5, 6});
    core.setRect({1, 1, 2, 2});
    // Each pair starts from the rectangle the step before left: addControl's 10,20,40,30 moves to
    // 50,60, then shrinks to 5 by 6, then becomes 1,1,2,2.
    EXPECT_EQ(
        host->take(),
        (std::vector<std::string>{"invalidateRects 10,20,40,30 50,60,40,30", "invalidateRects 50,60,40,30 50,60,5,6",
                                  "invalidateRects 50,60,5,6 1,1,2,2"}));
    EXPECT_EQ(core.getClientRect(), (CRect{0, 0, 2, 2}));
}

TEST_F(SkinnedCoreConstruction, theParentWindowAnswersForPlatformCoreAndDefaultFont)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    EXPECT_EQ(core.getPlatformCore().get(), static_cast<ICoreWindow*>(coreOf(panel.get())));
    EXPECT_EQ(core.getHostCore().get(), static_cast<ICoreWindow*>(coreOf(panel.get())));
    EXPECT_EQ(core.getDefaultFont().get(), native->defaultFont.get());
    EXPECT_TRUE(core.isShowing());
    core.setVisible(false);
    EXPECT_FALSE(core.isShowing());
}

TEST_F(SkinnedCoreConstruction, handsItsChildHostOutUnderTheParentKey)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    const P<IBase> childHost = control->core()->queryObject(String::fromLatin1Literal(virtualWindowParentKey));
    EXPECT_TRUE(cast<IVirtualWindowParent>(childHost.get()));
    // The host handed out is the control's own for its children, not the one it is itself a child
    // of.
    EXPECT_NE(childHost.get(), static_cast<IBase*>(static_cast<IVirtualWindowParent*>(host.get())));
    EXPECT_FALSE(control->core()->queryObject(String::fromLatin1Literal("other")));
}

// The control covers x..x+w-1 and y..y+h-1, edges included.
TEST_F(SkinnedCoreConstruction, containsThePointsOfItsRectangleWithTheRightAndBottomEdge)
{
    struct Case {
        CRect rect;
        CPoint point;
        bool contained;
    };
    // With 10,20,40,30 the columns run from 10 to 10+40-1 = 49 and the rows from 20 to 20+30-1 =
    // 49, so 49,49 is inside while an x or y of 50 is not. Without width or height not even the
    // corner point counts.
    const Case cases[] = {
        {{10, 20, 40, 30}, {10, 20}, true},  {{10, 20, 40, 30}, {49, 49}, true}, {{10, 20, 40, 30}, {50, 49}, false},
        {{10, 20, 40, 30}, {49, 50}, false}, {{10, 20, 40, 30}, {9, 20}, false}, {{10, 20, 40, 30}, {10, 19}, false},
        {{10, 20, 0, 30}, {10, 20}, false},  {{10, 20, 40, 0}, {10, 20}, false},
    };
    const P<CSkinnedTestWindow> control = addControl("c");
    IVirtualWindow& child = *control->core();
    for (const Case& test : cases) {
        control->core()->setRect(test.rect);
        EXPECT_EQ(child.hitTest(test.point), test.contained)
            << test.point.x << "," << test.point.y << " in " << testsupport::recording::text(test.rect);
    }
}

using SkinnedCoreEventFlags = SkinnedCoreTest;

TEST_F(SkinnedCoreEventFlags, listenersOfTheFrontCountFromTheStart)
{
    const P<CMoveCounter> listener = adopt(new CMoveCounter);
    const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
    control->addMouseMoveListener(listener.get());
    control->addKeptMouseButtonListener(listener.get());
    panel->addChild(control.get(), nullptr);
    // Both listeners were on the front before the core existed, and the host hears of them in one
    // call.
    EXPECT_EQ(control->core()->toldEventFlags(), virtualEventMouseMove | virtualEventMouseButton);
    EXPECT_EQ(host->take(), (std::vector<std::string>{"setChildFlags 3"}));
    control->removeMouseMoveListener(listener.get());
}

TEST_F(SkinnedCoreEventFlags, areToldOnlyWhenAnUpdateFindsThemChanged)
{
    const P<CMoveCounter> listener = adopt(new CMoveCounter);
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    host->take();

    core.addMouseMoveListener(listener.get());
    core.addKeptFocusListener(listener.get());
    core.addMouseDragListener(listener.get());
    EXPECT_TRUE(host->take().empty()) << "plain adds recompute nothing";
    EXPECT_EQ(core.toldEventFlags(), 0u);

    // Adding a cross listener recomputes the flags, which picks up the earlier adds too: 1 for
    // move, 4 for cross and 32 for focus make 37, while the drag listener adds nothing.
    core.addMouseCrossListener(listener.get());
    EXPECT_EQ(host->take(), (std::vector<std::string>{"setChildFlags 37"}));

    EXPECT_FALSE(core.removeMouseButtonListener(listener.get()));
    EXPECT_TRUE(host->take().empty()) << "a remove that finds nothing";

    EXPECT_TRUE(core.removeMouseDragListener(listener.get()));
    EXPECT_TRUE(host->take().empty()) << "drags never count, so the flags stay";

    // One call results from the two steps: the file drop bit of 16 joins 37 to make 53.
    core.addFileDropListener(listener.get());
    core.setAcceptFiles(true);
    EXPECT_EQ(host->take(), (std::vector<std::string>{"setChildFlags 53"}));
    core.setAcceptFiles(true);
    EXPECT_TRUE(host->take().empty());

    EXPECT_TRUE(core.removeMouseMoveListener(listener.get()));
    EXPECT_TRUE(core.removeMouseCrossListener(listener.get()));
    EXPECT_TRUE(core.removeFileDropListener(listener.get()));
    EXPECT_TRUE(core.removeFocusListener(listener.get()));
    // Each removal takes its own bit off and is told at once: 53-1 = 52, 52-4 = 48, 48-16 = 32,
    // 32-32 = 0. The drop bit goes with its listener although files are still accepted.
    EXPECT_EQ(
        host->take(),
        (std::vector<std::string>{"setChildFlags 52", "setChildFlags 48", "setChildFlags 32", "setChildFlags 0"}));
}

TEST_F(SkinnedCoreEventFlags, routedEventsReachTheListenersNewestFirst)
{
    const P<CMoveCounter> older = adopt(new CMoveCounter);
    const P<CMoveCounter> newer = adopt(new CMoveCounter);
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    core.addMouseButtonListener(older.get());
    // Comes after a button listener because adding a cross listener recomputes the flags, so the
    // host learns of both.
    core.addMouseCrossListener(newer.get());
    core.addMouseButtonListener(newer.get());

    // The frame's pointer over the control at (15, 25), pressed.
    coreOf(panel.get())->fireMouseMove({15, 25});
    coreOf(panel.get())->fireMouseButton(0, 0, {15, 25});
    // The point 15,25 lies within 10,20,40,30, so the move brings the pointer in and gives the
    // cross before the press; no move is noted, as neither object listens for it.
    EXPECT_EQ(newer->heard, (std::vector<std::string>{"cross", "button"}));
    EXPECT_EQ(older->heard, (std::vector<std::string>{"button"}));
    core.removeMouseButtonListener(older.get());
    core.removeMouseButtonListener(newer.get());
    core.removeMouseCrossListener(newer.get());
}

TEST_F(SkinnedCoreEventFlags, focusFromTheHostReachesFrontAndListeners)
{
    const P<CMoveCounter> listener = adopt(new CMoveCounter);
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    core.addFocusListener(listener.get());
    // The cross listener hears nothing in this test; adding it makes the core recompute its flags,
    // with the focus listener's bit among them.
    core.addMouseCrossListener(listener.get());

    control->setFocus();
    EXPECT_TRUE(control->hasFocus());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"focus c"}));
    core.removeMouseCrossListener(listener.get());
    core.removeFocusListener(listener.get());
}

}
