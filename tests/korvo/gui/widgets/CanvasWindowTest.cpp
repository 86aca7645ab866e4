/*
 * Exercises a canvas window as a front object that stores its own double-buffer flag and painter,
 * against a recording core in a fake window system. A canvas gets its core when it is added to the
 * frame; the new core reads the stored state, and later setter calls are passed on to it. Painting
 * runs the other way: the test fires a paint on the core, which ends in the painter or in a
 * background fill. The log is shared and take() empties it, so setup lines must be drained before
 * a test compares what follows. Reference counts show who holds the painter.
 */
#include "korvo/gui/widgets/CCanvasWindow.h"

#include "korvo/Errors.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingCanvasCore.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// Remembers each paint: the window and the draw it was given.
class CPaintRecorder : public CObject, public ICanvasWindowPainter {
public:
    // The two pointers hold no reference. The tests only compare them for identity, so they need
    // not stay valid for use after the paint.
    struct SPaint {
        ICanvasWindow* window;
        IDraw* draw;
        CColor color;
    };
    std::vector<SPaint> paints;

    void paint(ICanvasWindow* window, IDraw* draw) override
    {
        // The colour is copied while the paint runs, so it shows what had been set on the draw
        // before the painter was called.
        paints.push_back({window, draw, draw->getColor()});
        // This fill leaves its own entry in the draw's call list. A background fill made by the
        // core would show up as a second one.
        draw->fillRect({1, 2, 3, 4});
    }
};

class CanvasWindow : public FakeWindowSystemTest {
protected:
    // The canvas has no parent and therefore no core yet. Its ID becomes the first word of the log
    // lines the tests look for.
    static P<CCanvasWindow> newCanvas()
    {
        const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(nullptr, nullptr));
        canvas->setID(String::fromLatin1Literal("canvas"));
        return canvas;
    }
    // Gives null when the core is of another kind. The result holds no reference, so it is good
    // only while the window keeps this core and must be fetched again after releaseCore() and
    // ensureCore().
    static CRecordingCanvasCore* canvasCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingCanvasCore*>(window->getPlatformCore().get());
    }
    // A canvas in the frame, with its core.
    P<CCanvasWindow> shownCanvas()
    {
        const P<CCanvasWindow> canvas = newCanvas();
        // Joining the frame is what creates the core.
        frame->addChild(canvas.get(), nullptr);
        // Drains the lines from creation, so that a test's first take() returns just what the test
        // itself caused.
        log().take();
        return canvas;
    }
    // Takes the object by reference rather than as a P, since a counting pointer would change the
    // number being read.
    static int32_t referencesOf(const CObject& object) { return object.getReferenceCount(); }

    // The fixture's own hold is the one reference that remains in every count below: 1 means that
    // neither window nor core holds the painter.
    const P<CPaintRecorder> painter = adopt(new CPaintRecorder);
};

TEST_F(CanvasWindow, aNewCanvasIsUnbufferedWithoutPainter)
{
    const P<CCanvasWindow> canvas = newCanvas();
    EXPECT_FALSE(canvas->isDoubleBuffered());
    EXPECT_FALSE(canvas->getPainter());
    EXPECT_FALSE(canvas->hasCore());
}

// The setters run while there is no core, so the new core has to fetch the flag and the painter
// itself. The log proves the direction: it has the create line and no setter lines.
TEST_F(CanvasWindow, aNewCoreReadsTheStateSetBeforeIt)
{
    struct SCase {
        const char* name;
        bool kept;
    };
    for (const SCase& c : {SCase{"kept painter", true}, SCase{"frail painter", false}}) {
        SCOPED_TRACE(c.name);
        const P<CCanvasWindow> canvas = newCanvas();
        canvas->setDoubleBuffered(true);
        if (c.kept)
            canvas->setKeptPainter(painter.get());
        else
            canvas->setPainter(painter.get());
        frame->addChild(canvas.get(), nullptr);

        const CRecordingCanvasCore* core = canvasCoreOf(canvas.get());
        ASSERT_NE(core, nullptr);
        EXPECT_TRUE(core->doubleBuffered);
        EXPECT_EQ(core->painter.get(), painter.get());
        // The core must take over the kind of hold as well as the pointer: a kept painter is held
        // by reference, a frail one is not.
        EXPECT_EQ(core->painter.holdsReference(), c.kept);
        EXPECT_EQ(log().take("canvas"), (Lines{"canvas create by native"})) << "nothing is pushed";
        // Both rounds use the same frame and the same log, so the first canvas leaves and its
        // lines are drained before the second round.
        canvas->removeFromParent();
        log().take();
    }
}

// With a core present, each of these setter calls gives one log line, in call order, and a null
// painter is passed on like any other value.
TEST_F(CanvasWindow, settersReachTheCoreAndGettersAnswerFromTheFront)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvas->setDoubleBuffered(true);
    canvas->setKeptPainter(painter.get());
    canvas->setPainter(nullptr);
    canvas->setPainter(painter.get());
    EXPECT_EQ(log().take(),
              (Lines{"canvas setDoubleBuffered true", "canvas setKeptPainter set", "canvas setPainter null",
                     "canvas setPainter set"}));
    EXPECT_TRUE(canvas->isDoubleBuffered());
    EXPECT_EQ(canvas->getPainter().get(), painter.get());
    // The core counts the questions it is asked. No entry for getPainter means that the window
    // answered from its own field.
    EXPECT_EQ(canvasCoreOf(canvas.get())->queries.count("getPainter"), 0u);
}

// A new canvas is unbuffered, so setting false changes nothing and stays silent. Of the two calls
// with true, only the first is a change.
TEST_F(CanvasWindow, anUnchangedDoubleBufferFlagDoesNotReachTheCore)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvas->setDoubleBuffered(false);
    EXPECT_TRUE(log().take().empty());
    canvas->setDoubleBuffered(true);
    canvas->setDoubleBuffered(true);
    EXPECT_EQ(log().take(), (Lines{"canvas setDoubleBuffered true"}));
}

TEST_F(CanvasWindow, getPainterHoldsAReferenceOnlyForAKeptPainter)
{
    const P<CCanvasWindow> canvas = newCanvas();
    canvas->setKeptPainter(painter.get());
    {
        // The inner block ends the life of this copy, and with it the third reference, before the
        // painter is set again as a frail one.
        const PFrail<ICanvasWindowPainter> got = canvas->getPainter();
        EXPECT_TRUE(got.holdsReference());
        EXPECT_EQ(referencesOf(*painter), 3) << "ours, the window's and the copy's";
    }
    canvas->setPainter(painter.get());
    const PFrail<ICanvasWindowPainter> got = canvas->getPainter();
    EXPECT_FALSE(got.holdsReference());
    // Changing from kept to frail drops the window's reference, and the frail copy adds none, so 1
    // is left from the 3 counted above.
    EXPECT_EQ(referencesOf(*painter), 1);
}

// The counts catch both a missing and a surplus release. Replacing the kept painter takes its
// count from 3 to 1, as window and core both let go.
TEST_F(CanvasWindow, aKeptPainterIsReleasedExactlyOnceAndAFrailOneNever)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvas->setKeptPainter(painter.get());
    EXPECT_EQ(referencesOf(*painter), 3) << "ours, the window's and the core's";
    const P<CPaintRecorder> other = adopt(new CPaintRecorder);
    canvas->setPainter(other.get());
    EXPECT_EQ(referencesOf(*painter), 1);
    EXPECT_EQ(referencesOf(*other), 1);
    // The painter being replaced here is frail. Releasing it would take its count from 1 to 0 and
    // destroy an object that the test still holds.
    canvas->setKeptPainter(nullptr);
    EXPECT_EQ(referencesOf(*other), 1);
    EXPECT_FALSE(canvas->getPainter());
    EXPECT_FALSE(canvasCoreOf(canvas.get())->painter);
}

// There is no core here, so 2 is the fixture's reference plus the window's. A second hold without
// a release of the first would give 3.
TEST_F(CanvasWindow, keepingTheSamePainterAgainHoldsItOnce)
{
    const P<CCanvasWindow> canvas = newCanvas();
    canvas->setKeptPainter(painter.get());
    canvas->setKeptPainter(painter.get());
    EXPECT_EQ(referencesOf(*painter), 2);
}

TEST_F(CanvasWindow, destructionDropsAKeptPainter)
{
    P<CCanvasWindow> canvas = shownCanvas();
    canvas->setKeptPainter(painter.get());
    canvas->removeFromParent();
    canvas = nullptr;
    // Back to the fixture's reference alone: the window's hold and the core's hold are both gone.
    EXPECT_EQ(referencesOf(*painter), 1);
}

// The core sets the text colour on the draw before it calls the painter, which is why the recorder
// can read it there. The lowest byte of a colour value is logged first, so 0x0000FF appears as
// #FF0000.
TEST_F(CanvasWindow, thePainterPaintsWithTheDrawAndTheTextColour)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvas->setTextColor(CColor(0x0000FF));
    canvas->setKeptPainter(painter.get());
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    canvasCoreOf(canvas.get())->firePaint(draw.get());

    ASSERT_EQ(painter->paints.size(), 1u);
    EXPECT_EQ(painter->paints[0].window, static_cast<ICanvasWindow*>(canvas.get()));
    EXPECT_EQ(painter->paints[0].draw, static_cast<IDraw*>(draw.get()));
    EXPECT_EQ(painter->paints[0].color, CColor(0x0000FF));
    EXPECT_EQ(draw->calls, (Lines{"setColor #FF0000", "fillRect 1,2,3,4"})) << "no background under a painter";
}

TEST_F(CanvasWindow, withoutPainterTheCoreFillsTheBackground)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    // Setting a painter and clearing it again checks that the canvas returns to filling its
    // background, not just that a fresh one does so.
    canvas->setKeptPainter(painter.get());
    canvas->setKeptPainter(nullptr);
    canvas->setBackColor(CColor(0x00FF00));
    const P<CRecordingDraw> draw = adopt(new CRecordingDraw);
    // The fill covers the draw's clip rectangle, so these odd numbers must come back unchanged in
    // the fillRect line.
    draw->clipRect = {5, 6, 7, 8};
    canvasCoreOf(canvas.get())->firePaint(draw.get());
    EXPECT_TRUE(painter->paints.empty());
    EXPECT_EQ(draw->calls, (Lines{"setColor #00FF00", "fillRect 5,6,7,8"}));
}

// The flag and the painter live in the window, so a second core can be given the same state. The
// count goes from 3 to 2 when the first core is released.
TEST_F(CanvasWindow, theStateSurvivesANewCore)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvas->setDoubleBuffered(true);
    canvas->setKeptPainter(painter.get());
    canvas->releaseCore();
    EXPECT_FALSE(canvas->hasCore());
    EXPECT_EQ(referencesOf(*painter), 2) << "the released core let go of it";
    canvas->ensureCore();

    const CRecordingCanvasCore* core = canvasCoreOf(canvas.get());
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->doubleBuffered);
    EXPECT_EQ(core->painter.get(), painter.get());
    EXPECT_TRUE(core->painter.holdsReference());
}

// The text is entered at the core and not through the window's setter, so it must have reached the
// window by the time the core is gone.
TEST_F(CanvasWindow, releasingTheCoreKeepsItsText)
{
    const P<CCanvasWindow> canvas = shownCanvas();
    canvasCoreOf(canvas.get())->typeText(String::fromLatin1Literal("typed"));
    canvas->releaseCore();
    EXPECT_EQ(utf8(canvas->getText()), "typed");
}

// The registered factory is taken out first, so that the foreign one is what the key finds. The
// error comes out of addChild(), where the core is made, and the canvas must not be left with half
// a core.
TEST_F(CanvasWindow, aFactoryOfAnotherInterfaceIsACastErrorAndLeavesNoCore)
{
    const String key = String::fromLatin1Literal(coreCanvasWindowFactoryKey);
    native->removeCoreWindowFactory(key, native->findCoreWindowFactory(key).get());
    native->addCoreWindowFactory(key, adopt<IBase>(new CForeignFactory));
    const P<CCanvasWindow> canvas = newCanvas();
    EXPECT_THROW(frame->addChild(canvas.get(), nullptr), CCastError);
    EXPECT_FALSE(canvas->hasCore());
}

// Without a replacement under the key the lookup itself fails, which is a different error from
// that of a factory with the wrong interface.
TEST_F(CanvasWindow, aMissingFactoryLeavesNoCore)
{
    const String key = String::fromLatin1Literal(coreCanvasWindowFactoryKey);
    native->removeCoreWindowFactory(key, native->findCoreWindowFactory(key).get());
    const P<CCanvasWindow> canvas = newCanvas();
    EXPECT_THROW(frame->addChild(canvas.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(canvas->hasCore());
}

// This constructor joins the parent itself, so the core exists as soon as it returns, without an
// addChild() call. The null text reads back as an empty string.
TEST_F(CanvasWindow, theParentFormJoinsTheParent)
{
    const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(frame.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(canvas->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_TRUE(canvas->hasCore());
    EXPECT_EQ(utf8(canvas->getText()), "");
}

}
