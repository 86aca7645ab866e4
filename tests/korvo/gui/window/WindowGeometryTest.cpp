/*
 * Checks how a window's rectangle, size limits and layout steps pass between the window, its core
 * window and its layout. A window from makeWindow alone has no core and answers by itself; once
 * added to the fixture's frame it has a recording core, which the tests script through its fields.
 * The core's calls land in a log that log().take() returns and empties, so setup entries are
 * drained before the step under test. A recording layout keeps a separate list in its calls field,
 * cleared in the same way.
 */
#include "korvo/gui/window/CWindow.h"

#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

class WindowGeometry : public FakeWindowSystemTest {
protected:
    // A parent with a core gives the child its core during addChild, so coreOf can be used on the
    // result at once. The caller gets a reference of its own besides the parent's.
    P<CTestWindow> addTo(IWindow* parent, const char* id)
    {
        P<CTestWindow> child = makeWindow(id);
        parent->addChild(child.get(), nullptr);
        return child;
    }
};

class CRectChangeCounter : public CObject, public IWindowRectListener {
public:
    int calls = 0;
    void rectChanged(IWindow*) override { ++calls; }
};

// A fixed size, whatever the window.
class CFixedSize : public CObject, public IGUISize {
public:
    explicit CFixedSize(CSize size) : m_size(size) {}
    CSize getSize(IWindow*) override { return m_size; }

private:
    CSize m_size;
};

// Fills only the last of the four slots, which caps the window's size; the three empty handles set
// no limit. The P around the new CFixedSize ends with this statement, so the handle from fromP has
// to keep the size alive.
P<IGUISizeLimits> upperWindowLimit(CSize size)
{
    return adopt<IGUISizeLimits>(new CGUISizeLimits(PFrail<IGUISize>(), PFrail<IGUISize>(), PFrail<IGUISize>(),
                                                    PFrail<IGUISize>::fromP(adopt(new CFixedSize(size)).get())));
}

// A frame window made as makeWindow makes its windows.
class CTestFrameWindow : public CFrameWindow {
public:
    CTestFrameWindow(const IValueList* properties, IWindowSystem* windowSystem)
        : CFrameWindow(frameStyleNormal, String(), nullptr, properties, windowSystem)
    {
    }
};

}

TEST_F(WindowGeometry, rectangleSettersToldTheListenersAlwaysAndLayoutPlacementOnlyOnChange)
{
    // The layout size equals the rectangle's size, so a layout placement at 10,20 finds nothing to
    // change.
    const P<CTestWindow> window = addTo(frame.get(), "w");
    window->setRect({10, 20, 30, 40});
    window->setLayoutSize({30, 40, true, true});
    const P<CRectChangeCounter> listener = adopt(new CRectChangeCounter);
    window->addRectListener(listener.get());
    struct SCase {
        const char* call;
        std::function<void()> change;
        int told;
        CRect after;
    };
    // The cases share one window and run in order, each starting from the rectangle the one before
    // left. The setRect case moves the window back to 10,20, which is what makes the next layout
    // placement an unchanged one.
    const SCase cases[] = {
        {"setPosition unchanged",
         [&] {
             window->setPosition({10, 20});
         },
         1,
         {10, 20, 30, 40}},
        {"setPosition",
         [&] {
             window->setPosition({11, 21});
         },
         1,
         {11, 21, 30, 40}},
        {"setSize unchanged",
         [&] {
             window->setSize({30, 40});
         },
         1,
         {11, 21, 30, 40}},
        {"setRect",
         [&] {
             window->setRect({10, 20, 30, 40});
         },
         1,
         {10, 20, 30, 40}},
        {"setLayoutPosition unchanged",
         [&] {
             window->setLayoutPosition({10, 20});
         },
         0,
         {10, 20, 30, 40}},
        {"setLayoutPosition",
         [&] {
             window->setLayoutPosition({5, 6});
         },
         1,
         {5, 6, 30, 40}},
    };
    for (const SCase& test : cases) {
        listener->calls = 0;
        // Empties the log so that the single entry expected below can come only from this case's
        // change. That entry is due even where the listener is told nothing.
        log().take();
        test.change();
        EXPECT_EQ(listener->calls, test.told) << test.call;
        EXPECT_EQ(window->getRect(), test.after) << test.call;
        EXPECT_EQ(log().take().size(), 1u) << test.call << ": the core hears of it too";
    }
    EXPECT_TRUE(window->removeRectListener(listener.get()));
}

TEST_F(WindowGeometry, withoutACoreTheClientAreaIsTheWholeWindow)
{
    const P<CTestWindow> window = makeWindow("w");
    window->setRect({5, 6, 70, 80});
    // The client rectangle is relative to the window, so it starts at 0,0 and not at 5,6. With no
    // frame to add or take off, the sizes below come back as they went in.
    EXPECT_EQ(window->getClientRect(), (CRect{0, 0, 70, 80}));
    EXPECT_EQ(window->clientToWindowSize({10, 20}), (CSize{10, 20}));
    EXPECT_EQ(window->clientToWindowLimitSize({10, 20}), (CSize{10, 20}));
    EXPECT_EQ(window->windowToClientSize({10, 20}), (CSize{10, 20}));
    EXPECT_EQ(window->getFrameInset(), (CPoint{0, 0}));
    EXPECT_EQ(window->getClientOffset({5, 6}), (CPoint{5, 6}));
}

TEST_F(WindowGeometry, withACoreTheConversionsAreTheCores)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    CRecordingCoreWindow* core = coreOf(window.get());
    // The extent is what the frame takes from the whole size, the inset only its left and top
    // share. Client size: 70 - 8 = 62 and 80 - 30 = 50; the way back for 10x20 is 10 + 8 = 18 and
    // 20 + 30 = 50.
    core->frameExtent = {8, 30};
    core->frameInset = {4, 26};
    window->setRect({5, 6, 70, 80});
    EXPECT_EQ(window->getClientRect(), (CRect{0, 0, 62, 50}));
    EXPECT_EQ(window->clientToWindowSize({10, 20}), (CSize{18, 50}));
    EXPECT_EQ(window->clientToWindowLimitSize({10, 20}), (CSize{18, 50}));
    EXPECT_EQ(window->windowToClientSize({18, 50}), (CSize{10, 20}));
    EXPECT_EQ(window->getFrameInset(), (CPoint{4, 26}));
    EXPECT_EQ(window->getClientOffset({5, 6}), (CPoint{0, 0})) << "a native core";
    // The placement mode decides the offset: in host coordinates the children are placed from the
    // window's own position, otherwise from 0,0.
    core->childPlacement = EChildPlacement::hostCoordinates;
    EXPECT_EQ(window->getClientOffset({5, 6}), (CPoint{5, 6})) << "a skinned core";
}

TEST_F(WindowGeometry, aLayoutWorksInClientSizesWhileTheWindowIsSizedOutside)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    coreOf(window.get())->frameExtent = {10, 20};
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    window->setLayout(layout.get());
    // The layout answers in client sizes, so getSizeLimit adds the frame of 10x20: 100 + 10 = 110
    // and 50 + 20 = 70. The two flags pass through as they are. In the other direction
    // setLayoutSize takes the frame off before the layout sees the size.
    layout->sizeLimit = {100, 50, true, false};
    layout->calls.clear();

    window->setLayoutSize({110, 70, true, true});
    EXPECT_EQ(layout->calls, (Lines{"setSize 100x50"}));
    EXPECT_EQ(window->getSizeLimit(sizeTypePreferred), (SLayoutSize{110, 70, true, false}));
    window->setRect({0, 0, 60, 60});
    // With host coordinates the area handed to the layout starts at the window's position 7,8
    // instead of 0,0. Its size is the client size, 60 - 10 = 50 by 60 - 20 = 40.
    coreOf(window.get())->childPlacement = EChildPlacement::hostCoordinates;
    window->setPosition({7, 8});
    layout->calls.clear();
    window->doLayout();
    EXPECT_EQ(layout->calls, (Lines{"layout 7,8,50,40"}));
}

TEST_F(WindowGeometry, getSizeLimitMergesTheCoresAnswerIntoTheGroupsBeforeTheLimits)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    window->setLayout(layout.get());
    layout->sizeLimit = {80, 10, true, true};
    // The merge takes the larger value per dimension and keeps a flag only if both sides set it:
    // 80x10 with 50x20 gives 80x20, true and false.
    coreOf(window.get())->sizeLimitAnswers[sizeTypeMinimum] = {50, 20, true, false};
    EXPECT_EQ(window->getSizeLimit(sizeTypeMinimum), (SLayoutSize{80, 20, true, false}));

    // The cap of 60x15 cuts the merged 80x20 in both dimensions. Were it applied to the layout's
    // answer before the merge, the core's height of 20 would win again and give 60x20.
    window->setSizeLimits(sizeTypeMinimum, upperWindowLimit({60, 15}).get());
    EXPECT_EQ(window->getSizeLimit(sizeTypeMinimum), (SLayoutSize{60, 15, true, false}));
    EXPECT_EQ(window->getSizeLimit(sizeTypeMaximum), (SLayoutSize{80, 10, true, true})) << "other types unlimited";
}

TEST_F(WindowGeometry, sizeLimitsAreKeptPerTypeAndHandedToTheCore)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<IGUISizeLimits> limits = upperWindowLimit({1, 1});
    log().take();
    window->setSizeLimits(sizeTypeMaximum, limits.get());
    EXPECT_EQ(window->getSizeLimits(sizeTypeMaximum).get(), limits.get());
    EXPECT_FALSE(window->getSizeLimits(sizeTypePreferred));
    // The number in the entry is the size type, so the core learns which of the three limits was
    // set.
    EXPECT_EQ(log().take(), (Lines{"w setSizeLimits 2 set"}));
}

// Guards the fault that a size type other than 0, 1 or 2 read outside the
// window's three size-limit entries.
TEST_F(WindowGeometry, aSizeTypeOutsideTheThreeReadsNoLimits)
{
    const P<CTestWindow> window = makeWindow("w");
    for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred, sizeTypeMaximum})
        window->setSizeLimits(type, upperWindowLimit({0, 0}).get());
    // Takes the nearest values on both sides of the valid range and one far beyond. Asking for the
    // size limit is tolerated and yields 0x0 with both flags set, while the setter and the getter
    // of the limits throw.
    for (const int32_t type : {-1, 3, 1000}) {
        EXPECT_EQ(window->getSizeLimit(type), (SLayoutSize{0, 0, true, true})) << "type " << type;
        EXPECT_THROW(window->setSizeLimits(type, nullptr), CInvalidArgError) << "type " << type;
        EXPECT_THROW(window->getSizeLimits(type), CInvalidArgError) << "type " << type;
    }
}

TEST_F(WindowGeometry, layoutStepsAskTheCoreFirstAndThenTheGroup)
{
    const P<CTestWindow> panel = addTo(frame.get(), "panel");
    addTo(panel.get(), "child");
    // A queue of answers for updateLayout: the first call gets true, and once it is used up the
    // core answers false, as the last line of the test relies on.
    coreOf(panel.get())->layoutChanges = {true};
    log().take();
    EXPECT_TRUE(panel->updateLayout(true));
    panel->invalidateLayout();
    panel->resetLayout();
    panel->setLayoutSize({30, 40, false, true});
    // Each step reaches the panel's core before the child. The layout size stops at the panel, as
    // it has no layout to pass it on; the question mark shows the width's false flag.
    EXPECT_EQ(
        log().take(),
        (Lines{"panel updateLayout true", "child updateLayout true", "panel invalidateLayout",
               "child invalidateLayout", "panel resetLayout", "child resetLayout", "panel setLayoutSize 30?x40"}));
    EXPECT_EQ(panel->getLayoutSize(), (SLayoutSize{30, 40, false, true}));
    EXPECT_FALSE(panel->updateLayout(false));
}

TEST_F(WindowGeometry, isFlexibleAndFitSizeCombineTheCoreAndTheLayout)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CRecordingLayout> layout = adopt(new CRecordingLayout);
    EXPECT_FALSE(window->isFlexible());
    window->setLayout(layout.get());
    layout->flexible = true;
    EXPECT_TRUE(window->isFlexible());
    layout->flexible = false;
    coreOf(window.get())->flexible = true;
    EXPECT_TRUE(window->isFlexible());

    layout->fitGrowth = 3;
    // fitSize changes its argument in place. The layout adds 3 to each dimension first, so the
    // core is handed 13x13 and not 10x10.
    SLayoutSize size{10, 10, true, true};
    log().take();
    window->fitSize(size);
    EXPECT_EQ(size, (SLayoutSize{13, 13, true, true}));
    EXPECT_EQ(log().take(), (Lines{"w fitSize 13x13"})) << "the core fits what the layout fitted";
}

TEST_F(WindowGeometry, doLayoutWithoutALayoutRunsTheWindowsOwnSteps)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    window->setRect({1, 2, 30, 40});
    // One true answer makes doLayout call updateLayout a second time; the false that follows ends
    // the repetition. The size laid out and the final position come from the window's current
    // rectangle.
    coreOf(window.get())->layoutChanges = {true};
    log().take();
    window->doLayout();
    EXPECT_EQ(log().take(),
              (Lines{"w invalidateLayout", "w setLayoutSize 30x40", "w updateLayout false", "w updateLayout false",
                     "w setLayoutPosition 1,2"}));
}

TEST_F(WindowGeometry, raiseBringsTheWindowToTheTopOfItsParentAndOfThePlatform)
{
    const P<CTestWindow> first = addTo(frame.get(), "first");
    addTo(frame.get(), "second");
    log().take();
    first->raise();
    EXPECT_EQ(log().take(), (Lines{"first raise"}));
    const P<IConstEnum> order = frame->enumZOrderConst();
    // The order runs from bottom to top, so this skips "second", and the raised window has to come
    // next.
    order->next();
    EXPECT_EQ(nextAs<IWindow>(order).get(), static_cast<IWindow*>(first.get()));
}

TEST_F(WindowGeometry, getRectInFrameAddsTheAncestorsUpToTheFrameWindow)
{
    const P<CTestFrameWindow> outer = makeWindow<CTestFrameWindow>("outer");
    outer->setPosition({1000, 1000});
    // The outer window has no parent to give it a core, so it must make its own before the inner
    // windows are added.
    outer->ensureCore();
    const P<CTestFrameWindow> frameWindow = makeWindow<CTestFrameWindow>("frameWindow");
    outer->addChild(frameWindow.get(), nullptr);
    frameWindow->setPosition({100, 200});
    coreOf(frameWindow.get())->frameInset = {4, 30};
    const P<CTestWindow> panel = addTo(frameWindow.get(), "panel");
    panel->setPosition({10, 20});
    coreOf(panel.get())->frameInset = {1, 1};
    const P<CTestWindow> button = addTo(panel.get(), "button");
    button->setRect({3, 4, 50, 20});

    // Sums position and inset on the way up: x is 3 + 10 + 1 + 100 + 4 = 118 and y is 4 + 20 + 1 +
    // 200 + 30 = 255. The outer window's 1000,1000 must not be in it.
    EXPECT_EQ(button->getRectInFrame(), (CRect{118, 255, 50, 20})) << "stops after the frame window";
    EXPECT_EQ(frameWindow->getRectInFrame(), (CRect{100, 200, 0, 0})) << "a frame window's own rectangle";
    const P<CTestWindow> loose = makeWindow("loose");
    loose->setRect({3, 4, 5, 6});
    EXPECT_EQ(loose->getRectInFrame(), (CRect{3, 4, 5, 6}));
}
