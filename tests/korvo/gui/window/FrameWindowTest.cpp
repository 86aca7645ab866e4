/*
 * Tests the frame window's front object against a recording platform core. The front keeps the
 * state, such as opacity, the normal rectangle and the listeners, and passes changes on, so many
 * tests look at both sides or release the core to see the front work alone. Log lines show what
 * reached the core, and take() empties the log, so it is drained before the step under test. The
 * fitting tests put one item of known size into a grow layout. The last two tests expect different
 * things by build: with NDEBUG the call returns, without it an assertion ends the process.
 */
#include "korvo/gui/window/CFrameWindow.h"

#include "korvo/CValueList.h"
#include "korvo/Errors.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/TestLayoutItem.h"
#include "support/StringText.h"
#include "support/TextShapeMask.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CTestLayoutItem;
using korvotest::makeItem;

namespace {

using Lines = std::vector<std::string>;

// Tells real changes of the rectangle from calls that change nothing, which must leave the count
// as it is.
class CCountingRectListener : public CObject, public IWindowRectListener {
public:
    int calls = 0;
    void rectChanged(IWindow*) override { ++calls; }
};

// Does nothing when run; the tests only compare its pointer.
class CAction : public CObject, public IAction {
public:
    void run() override {}
};

// Gives a fixed answer to each close request. All listeners of a test write to one shared list, so
// the order in which they are asked can be checked.
class CAnsweringListener : public CObject, public IFrameWindowListener {
public:
    CAnsweringListener(const char* name, bool agree, Lines& heard) : m_name(name), m_agree(agree), m_heard(heard) {}
    bool onFrameWindowCloseRequest(IFrameWindow*) override
    {
        m_heard.push_back(m_name + " request");
        return m_agree;
    }
    void onFrameWindowClose(IFrameWindow*) override { m_heard.push_back(m_name + " close"); }

private:
    std::string m_name;
    bool m_agree;
    // A reference, so the list must outlive the listener; the test declares it first for that
    // reason.
    Lines& m_heard;
};

class FrameWindow : public FakeWindowSystemTest {
protected:
    P<CFrameWindow> newFrame(const char* title = "Title", int32_t style = frameStyleNormal,
                             IAction* closeAction = nullptr, const IValueList* properties = nullptr)
    {
        return adopt(new CFrameWindow(style, String::fromLatin1Literal(title), closeAction, properties, nullptr));
    }
    static CRecordingFrameCore* frameCoreOf(IWindow* window)
    {
        // Null if the window's core is of another kind or absent. The pointer holds no reference,
        // so ask again after anything that makes the core anew, such as setOwner or recreateCore.
        return dynamic_cast<CRecordingFrameCore*>(window->getPlatformCore().get());
    }
    // A frame laid out by a vertical grow layout around one item.
    P<CFrameWindow> frameAround(ILayoutItem* item)
    {
        const P<CFrameWindow> made = newFrame();
        made->setLayout(createGrowLayout(growVertical).get());
        made->addItem(item, nullptr);
        return made;
    }
};

TEST_F(FrameWindow, aNewFrameIsHiddenResizableOpaqueAndHasACore)
{
    // The properties ask for a visible frame, but a new one must still be hidden, in the front and
    // in the core alike.
    const P<CValueList> properties = adopt(new CValueList(CValueList::ENameCase::sensitive));
    properties->setBool(String::fromLatin1Literal("visible"), true);
    const P<CAction> action = adopt(new CAction);
    const P<CFrameWindow> made = newFrame("Hello", frameStyleBlank, action.get(), properties.get());
    EXPECT_FALSE(made->isVisible());
    EXPECT_TRUE(made->isResizable());
    EXPECT_FALSE(made->isMaximized());
    EXPECT_EQ(made->getOpacity(), 1.0);
    EXPECT_FALSE(made->getFrameFlag());
    EXPECT_EQ(utf8(made->getText()), "Hello");
    EXPECT_EQ(made->getStyle(), frameStyleBlank);
    EXPECT_EQ(made->getCloseAction().get(), static_cast<IAction*>(action.get()));
    CRecordingFrameCore* const core = frameCoreOf(made.get());
    // ASSERT and not EXPECT, because the lines below follow the pointer.
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->visible);
    EXPECT_EQ(utf8(core->text), "Hello");
    EXPECT_EQ(core->style, frameStyleBlank);
    EXPECT_EQ(core->closeAction.get(), static_cast<IAction*>(action.get()));
    EXPECT_EQ(core->windowSystem.get(), static_cast<IWindowSystem*>(native.get()));
}

// Guards the fault that a frame without any window system was made without
// a core instead of failing.
TEST_F(FrameWindow, noWindowSystemIsNoSuchObject)
{
    ScopedDefaultWindowSystem none(nullptr);
    // Caught by hand rather than with EXPECT_THROW, so that the description can be compared too.
    try {
        newFrame();
        FAIL() << "no error";
    } catch (const CNoSuchObjectError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "No window system is available for this window.");
    }
}

TEST_F(FrameWindow, settersPassOnToTheCore)
{
    const P<CFrameWindow> made = newFrame();
    log().take();
    // Five calls give four log lines. The opacity is 1.0 already, so setting it again is not
    // passed on, while setResizable is passed on even though a new frame is resizable.
    made->setOpacity(1.0);
    made->setOpacity(0.5);
    made->setResizable(true);
    made->setFrameFlag(true);
    made->setCloseAction(nullptr);
    EXPECT_EQ(log().take(),
              (Lines{"window setOpacity 0.5", "window setResizable 1", "window setFrameFlag 1",
                     "window setCloseAction null"}));
    EXPECT_EQ(made->getOpacity(), 0.5);
    EXPECT_TRUE(made->getFrameFlag());
}

TEST_F(FrameWindow, maximizeAndRestoreWithoutACore)
{
    const P<CFrameWindow> made = newFrame();
    // From here the front alone keeps the maximized state.
    made->releaseCore();
    made->setRect({10, 20, 300, 200});
    const P<CCountingRectListener> listener = adopt(new CCountingRectListener);
    made->addRectListener(listener.get());
    made->setMaximized(true);
    EXPECT_TRUE(made->isMaximized());
    // Without a core the rectangle stays as it was when maximizing, but the listener still hears
    // of the change once.
    EXPECT_EQ(made->getRect(), (CRect{10, 20, 300, 200}));
    EXPECT_EQ(made->getNormalRect(), (CRect{10, 20, 300, 200}));
    EXPECT_EQ(listener->calls, 1);
    made->setMaximized(true);
    EXPECT_EQ(listener->calls, 1) << "a second maximize does nothing";
    // The new rectangle also becomes the normal one, so the maximize and restore below come back
    // to 0, 0, 50, 50 and not to the first rectangle.
    made->setRect({0, 0, 50, 50});
    EXPECT_FALSE(made->isMaximized()) << "sizing restores first";
    made->setMaximized(true);
    made->setMaximized(false);
    EXPECT_EQ(made->getRect(), (CRect{0, 0, 50, 50}));
    EXPECT_FALSE(made->isMaximized());
}

TEST_F(FrameWindow, aFrameMaximizedByItsCoreRestoresWhenMovedWithoutIt)
{
    const P<CFrameWindow> made = newFrame();
    made->setRect({10, 20, 300, 200});
    made->setMaximized(true);
    EXPECT_EQ(made->getRect(), (CRect{0, 0, 1024, 740})) << "the core fills the work area";
    EXPECT_EQ(made->getNormalRect(), (CRect{10, 20, 300, 200}));
    // Releasing the core changes neither the maximized state nor the rectangle it had set.
    made->releaseCore();
    EXPECT_TRUE(made->isMaximized());
    const P<CCountingRectListener> listener = adopt(new CCountingRectListener);
    made->addRectListener(listener.get());

    // These are the size and position the frame already has, as a layout pass may set them again.
    made->setLayoutSize({1024, 740, true, true});
    made->setLayoutPosition({0, 0});
    EXPECT_TRUE(made->isMaximized()) << "placing it where it is keeps it maximized";

    // The restore brings back the saved size of 300 by 200, and the new position replaces the
    // saved 10, 20. The listener hears two changes in all since it was added.
    made->setPosition({5, 6});
    EXPECT_FALSE(made->isMaximized());
    EXPECT_EQ(made->getRect(), (CRect{5, 6, 300, 200}));
    EXPECT_EQ(listener->calls, 2);
}

TEST_F(FrameWindow, setOwnerMakesTheCoresAgainEvenForTheSameOwner)
{
    const P<CFrameWindow> made = newFrame();
    const P<CTestWindow> child = makeWindow("child");
    made->addChild(child.get(), nullptr);
    log().take();
    // The frame has no owner yet, so this sets the same one again and must still make the cores
    // anew.
    made->setOwner(nullptr);
    Lines lifeLines;
    for (const std::string& line : log().take()) {
        // Keeps only the lines about cores coming and going. The order matters: the child's core
        // goes before its parent's and is made after it.
        if (line.find(" destroy") != std::string::npos || line.find(" create") != std::string::npos)
            lifeLines.push_back(line);
    }
    EXPECT_EQ(lifeLines,
              (Lines{"child destroy", "window destroy", "window create by native", "child create by native"}));
    made->setOwner(frame.get());
    // The core is fetched again, since setOwner has just replaced it.
    EXPECT_EQ(frameCoreOf(made.get())->owner.get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(made->getOwner().get(), static_cast<IWindow*>(frame.get()));
}

TEST_F(FrameWindow, aShapeMaskSizesTheFrame)
{
    const P<CFrameWindow> made = newFrame();
    made->setSize({100, 100});
    // A null mask leaves the size alone.
    made->setShapeMask(nullptr);
    EXPECT_EQ(made->getSize(), (CSize{100, 100}));
    // Two rows of three characters, so the frame becomes 3 wide and 2 high.
    const P<CTextShapeMask> mask = adopt(new CTextShapeMask({"##.", ".##"}));
    made->setShapeMask(mask.get());
    EXPECT_EQ(made->getSize(), (CSize{3, 2}));
    EXPECT_EQ(frameCoreOf(made.get())->shapeMask.get(), static_cast<IWindowShapeMask*>(mask.get()));
}

TEST_F(FrameWindow, listenersAreKeptByTheFrontAndAskedByTheCore)
{
    Lines heard;
    const P<CFrameWindow> made = newFrame();
    const P<CAnsweringListener> refusing = adopt(new CAnsweringListener("refusing", false, heard));
    const P<CAnsweringListener> agreeing = adopt(new CAnsweringListener("agreeing", true, heard));
    made->addFrameWindowListener(refusing.get());
    made->addKeptFrameWindowListener(agreeing.get());
    EXPECT_EQ(made->enumFrameWindowListeners()->getCount(), 2);
    // One refusal is enough to keep the frame open. The listener added last is asked first, and
    // the list has no close line because nobody is told of a close that does not happen.
    EXPECT_FALSE(frameCoreOf(made.get())->userClose());
    EXPECT_EQ(heard, (Lines{"agreeing request", "refusing request"}));
    heard.clear();

    // The second removal answers false, because the listener is no longer in the list.
    EXPECT_TRUE(made->removeFrameWindowListener(refusing.get()));
    EXPECT_FALSE(made->removeFrameWindowListener(refusing.get()));
    made->recreateCore();
    EXPECT_TRUE(frameCoreOf(made.get())->userClose()) << "a new core takes the listeners over";
    // With no one refusing, the request is followed by the close notice.
    EXPECT_EQ(heard, (Lines{"agreeing request", "agreeing close"}));
}

TEST_F(FrameWindow, centersOnAWindowOrTheScreen)
{
    const P<CFrameWindow> owner = newFrame("owner");
    owner->setRect({100, 100, 600, 400});
    const P<CFrameWindow> made = newFrame();
    made->setSize({200, 100});
    made->setOwner(owner.get());
    made->centerOnOwner();
    // Half the spare room is added to the owner's position: 100 + (600 - 200) / 2 = 300 across and
    // 100 + (400 - 100) / 2 = 250 down.
    EXPECT_EQ(made->getPosition(), (CPoint{300, 250}));

    const P<CTestWindow> panel = makeWindow("panel");
    owner->addChild(panel.get(), nullptr);
    panel->setRect({10, 20, 400, 300});
    made->centerOn(panel.get());
    // The panel's position is relative to its parent, so both offsets count: 100 + 10 + (400 -
    // 200) / 2 = 210 and 100 + 20 + (300 - 100) / 2 = 220.
    EXPECT_EQ(made->getPosition(), (CPoint{210, 220})) << "the owner's position is added";

    made->centerOn(nullptr);
    // Null means the screen, here the work area of 1024 by 740: (1024 - 200) / 2 = 412 and (740 -
    // 100) / 2 = 320.
    EXPECT_EQ(made->getPosition(), (CPoint{412, 320}));
    made->releaseCore();
    made->centerOn(nullptr);
    EXPECT_EQ(made->getPosition(), (CPoint{412, 320})) << "nothing without a core";
}

TEST_F(FrameWindow, fitSizeToContentKeepsTheFixedDimensions)
{
    struct SCase {
        const char* name;
        SLayoutSize fixed;
        CSize size;
    };
    // A fixed dimension counts only if its flag is set and its value is not 0. In the first row
    // the width stays 300 and the height comes from the content, 80. In the second the flag is
    // off, so the 300 is ignored and the width is the content's 120.
    const std::vector<SCase> cases = {
        {"fixed width", {300, 0, true, false}, {300, 80}},
        {"width not set", {300, 0, false, false}, {120, 80}},
        {"both free", {0, 0, true, true}, {120, 80}},
    };
    for (const SCase& fitCase : cases) {
        SCOPED_TRACE(fitCase.name);
        const P<CTestLayoutItem> content = makeItem("content", 120, 80);
        const P<CFrameWindow> made = frameAround(content.get());
        // The position 7, 8 must survive the fit; the size of 10 by 10 is smaller than the content
        // and must not.
        made->setRect({7, 8, 10, 10});
        made->fitSizeToContent(sizeTypeMinimum, &fitCase.fixed);
        EXPECT_EQ(made->getRect(), (CRect{7, 8, fitCase.size.width, fitCase.size.height}));
    }
    const P<CTestLayoutItem> content = makeItem("content", 120, 80);
    const P<CFrameWindow> made = frameAround(content.get());
    // Without fixed dimensions both come from the content, and the frame adds nothing of its own.
    made->fitSizeToContent(sizeTypeMinimum, nullptr);
    EXPECT_EQ(made->getSize(), (CSize{120, 80}));
}

TEST_F(FrameWindow, fitAspectRatioComesNearTheRatio)
{
    // The ratio is width to height, so the values cover a wide, a wider and a tall frame.
    for (const double ratio : {4.0 / 3.0, 2.0, 0.5}) {
        SCOPED_TRACE(ratio);
        const P<CTestLayoutItem> content = makeItem("content", 100, 100, 1, 1);
        const P<CFrameWindow> made = frameAround(content.get());
        made->fitAspectRatio(sizeTypeMinimum, ratio);
        const SLayoutSize size = made->getLayoutSize();
        EXPECT_TRUE(size.widthSet && size.heightSet);
        // The cast avoids integer division, which would turn 133 / 100 into 1. Sizes are whole
        // numbers, so the ratio is only met nearly: 133 by 100 gives 1.33 for 4 to 3, well within
        // the tolerance of 0.05.
        const double reached = double(size.width) / size.height;
        EXPECT_NEAR(reached / ratio, 1.0, 0.05);
        // The ratio has to be reached by growing, since neither dimension may fall below the
        // content's minimum.
        EXPECT_GE(size.width, 100);
        EXPECT_GE(size.height, 100);
    }
}

TEST_F(FrameWindow, fitAspectRatioOfFlatContentEndsWithBothDimensionsSet)
{
    // With a height of 0 the content has no ratio of its own. The test asks only that the fit ends
    // and leaves both dimensions set.
    const P<CTestLayoutItem> content = makeItem("content", 50, 0);
    const P<CFrameWindow> made = frameAround(content.get());
    made->fitAspectRatio(sizeTypeMinimum, 4.0 / 3.0);
    const SLayoutSize size = made->getLayoutSize();
    EXPECT_TRUE(size.widthSet && size.heightSet);
}

// Regression: ratios far past any size made sizes outside the integer
// range.
TEST_F(FrameWindow, fitAspectRatioOfAnExtremeRatioKeepsSizesWithinTheRange)
{
    for (const double ratio : {1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(ratio);
        const P<CTestLayoutItem> content = makeItem("content", 100, 100, 1, 1);
        const P<CFrameWindow> made = frameAround(content.get());
        made->fitAspectRatio(sizeTypeMinimum, ratio);
        const SLayoutSize size = made->getLayoutSize();
        EXPECT_TRUE(size.widthSet && size.heightSet);
        // The width wanted is far above what int32_t can hold, and converting such a double to an
        // integer is undefined in C++, so the width has to be limited to the largest value first.
        EXPECT_EQ(size.width, std::numeric_limits<int32_t>::max()) << "as wide as can be";
        EXPECT_GE(size.height, 0);
    }
}

// Guards the fault that a ratio of 0 or below divided by zero.
TEST_F(FrameWindow, fitAspectRatioRefusesARatioOfZeroOrBelow)
{
    const P<CTestLayoutItem> content = makeItem("content", 50, 50);
    const P<CFrameWindow> made = frameAround(content.get());
    made->setRect({0, 0, 10, 10});
#ifdef NDEBUG
    // In this build the call returns without any effect: the frame stays at 10 by 10, although the
    // content needs 50 by 50.
    made->fitAspectRatio(sizeTypeMinimum, 0);
    made->fitAspectRatio(sizeTypeMinimum, -1);
    EXPECT_EQ(made->getRect(), (CRect{0, 0, 10, 10}));
#else
    // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
    // so the test itself goes on.
    EXPECT_DEATH(made->fitAspectRatio(sizeTypeMinimum, 0), "the ratio must be above 0");
    EXPECT_DEATH(made->fitAspectRatio(sizeTypeMinimum, -1), "the ratio must be above 0");
#endif
}

// Guards the fault that fitSizeToContent looped for ever on content that
// keeps changing.
TEST_F(FrameWindow, fitSizeToContentGivesUpOnRestlessContent)
{
    const P<CTestLayoutItem> restless = makeItem("restless", 50, 50);
    // 100,000 entries, all true, make an item that goes on changing well past the point where the
    // fit gives up.
    restless->changes.assign(100000, true);
    const P<CFrameWindow> made = frameAround(restless.get());
#ifdef NDEBUG
    // Giving up still leaves the frame at the content's minimum size.
    made->fitSizeToContent(sizeTypeMinimum, nullptr);
    EXPECT_EQ(made->getSize(), (CSize{50, 50}));
#else
    EXPECT_DEATH(made->fitSizeToContent(sizeTypeMinimum, nullptr), "did not settle");
#endif
}

}
