/*
 * Checks how a window keeps, calls and releases its listeners, key triggers, drop target and
 * callbacks. Some listener families are registered with the core window as well and hear input
 * played through it; visibility, display link and destruct listeners stay with the window, called
 * the front here. Journal listeners write into one shared list, so the order of calls across
 * listeners can be compared. The fixture's log separately shows what reached the core and is
 * drained after setup.
 */
#include "korvo/gui/window/CWindow.h"

#include "korvo/CURI.h"
#include "korvo/KeyTrigger.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

class WindowListeners : public FakeWindowSystemTest {
protected:
    // The window has its core when this returns, because the frame has one. Tests of the state
    // before a core use makeWindow instead and add the window later.
    P<CTestWindow> addTo(IWindow* parent, const char* id)
    {
        P<CTestWindow> child = makeWindow(id);
        parent->addChild(child.get(), nullptr);
        return child;
    }
};

// One listener of every kind; each call writes "<label> <operation>" into
// the shared journal.
class CJournalListener : public CObject,
                         public IMouseCrossListener,
                         public IMouseMoveListener,
                         public IMouseDragListener,
                         public IMouseButtonListener,
                         public IFileDropListener,
                         public IWindowFocusListener,
                         public IWindowRectListener,
                         public IWindowVisibilityListener,
                         public IWindowDisplayLinkListener,
                         public IObjectDestructListener {
public:
    // Listeners of one test share a journal and differ by label, which makes the order between
    // them visible.
    CJournalListener(Lines& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}

    // Run once, at the listener's next call.
    std::function<void()> onNextCall;

    void mouseCrossed(IMouseCrossEvent*) override { note("mouseCrossed"); }
    void mouseMoved(IMouseMoveEvent*) override { note("mouseMoved"); }
    void dragStarted(IMouseDragEvent*) override { note("dragStarted"); }
    void dragMoved(IMouseDragEvent*) override { note("dragMoved"); }
    void dragEnded(IMouseDragEvent*) override { note("dragEnded"); }
    void mouseButton(IMouseButtonEvent*) override { note("mouseButton"); }
    void filesDropped(IFileDropEvent*) override { note("filesDropped"); }
    void focusChanged(IWindow*) override { note("focusChanged"); }
    void rectChanged(IWindow*) override { note("rectChanged"); }
    void visibilityChanged(IWindow*) override { note("visibilityChanged"); }
    void windowLinked(IWindow*) override { note("windowLinked"); }
    void windowUnlinked(IWindow*) override { note("windowUnlinked"); }
    void objectDestroyed(IBase*) override { note("objectDestroyed"); }

private:
    // The entry is written before the action runs, so what the action adds to the journal comes
    // after it. The exchange empties onNextCall first and keeps the action in a local variable, so
    // a nested call does not run it again and the action may replace onNextCall while it runs.
    void note(const std::string& call)
    {
        m_journal.push_back(m_label + " " + call);
        if (const std::function<void()> action = std::exchange(onNextCall, nullptr))
            action();
    }

    // Held by reference, so the journal has to outlive the listener; the tests declare it first.
    Lines& m_journal;
    std::string m_label;
};

// A listener family of the window, its input played through the core.
struct SFamily {
    const char* name;
    std::function<void(IWindow*, CJournalListener*)> add;
    // Differs from add in ownership: the window holds a reference to a listener added this way.
    std::function<void(IWindow*, CJournalListener*)> addKept;
    // Tells whether the window's own list held the listener, whatever the core knew of it.
    std::function<bool(IWindow*, CJournalListener*)> remove;
    std::function<void(CRecordingCoreWindow*)> fire;
    const char* heard;
};

// Rows for the families that a window registers with its core too. The tests loop over this table,
// so a new family of this kind needs only a row. The fire function plays input that leads to
// exactly one call, the one named last; for drags that is the started phase.
const SFamily coreFamilies[] = {
    {"mouse cross", [](IWindow* w, CJournalListener* l) { w->addMouseCrossListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptMouseCrossListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeMouseCrossListener(l); },
     [](CRecordingCoreWindow* core) { core->fireMouseCross(mouseEntered); }, "mouseCrossed"},
    {"mouse move", [](IWindow* w, CJournalListener* l) { w->addMouseMoveListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptMouseMoveListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeMouseMoveListener(l); },
     [](CRecordingCoreWindow* core) {
         core->fireMouseMove({1, 2});
     },
     "mouseMoved"},
    {"mouse drag", [](IWindow* w, CJournalListener* l) { w->addMouseDragListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptMouseDragListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeMouseDragListener(l); },
     [](CRecordingCoreWindow* core) {
         core->fireDrag(EDragPhase::started, {1, 1}, {2, 2}, mouseButtonLeft);
     },
     "dragStarted"},
    {"mouse button", [](IWindow* w, CJournalListener* l) { w->addMouseButtonListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptMouseButtonListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeMouseButtonListener(l); },
     [](CRecordingCoreWindow* core) {
         core->fireMouseButton(mouseButtonLeft, mouseButtonDown, {1, 2});
     },
     "mouseButton"},
    {"file drop", [](IWindow* w, CJournalListener* l) { w->addFileDropListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptFileDropListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeFileDropListener(l); },
     [](CRecordingCoreWindow* core) {
         // An empty list of files still counts as a drop and has to reach the listeners.
         core->fireFilesDropped({-1, -1}, {});
     },
     "filesDropped"},
    {"focus", [](IWindow* w, CJournalListener* l) { w->addFocusListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptFocusListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeFocusListener(l); },
     [](CRecordingCoreWindow* core) { core->fireFocus(true); }, "focusChanged"},
    {"rect", [](IWindow* w, CJournalListener* l) { w->addRectListener(l); },
     [](IWindow* w, CJournalListener* l) { w->addKeptRectListener(l); },
     [](IWindow* w, CJournalListener* l) { return w->removeRectListener(l); },
     [](CRecordingCoreWindow* core) {
         core->fireRectChanged({0, 0, 5, 5});
     },
     "rectChanged"},
};

// Notes what it was called with: "wheel <delta>" or "key <key>".
class CCallbackTarget : public CObject {
public:
    Lines events;
    // One handler serves both kinds of callback, so it finds out by cast which event it got; any
    // other event leaves no entry. The delta is cut to a whole number, so -1.0 reads "wheel -1",
    // while a fraction such as -0.5 would read "wheel 0".
    void onEvent(IBase* event)
    {
        if (const auto* wheel = cast<IMouseWheelEvent>(event))
            events.push_back("wheel " + std::to_string(static_cast<int>(wheel->getDelta())));
        else if (const auto* key = cast<IKeyEvent>(event))
            events.push_back("key " + std::to_string(key->getKey()));
    }
};

// The triggers it makes have the same content, so a test with two of them shows that removal goes
// by object and not by equal content.
P<IKeyTrigger> newTrigger()
{
    return adopt<IKeyTrigger>(
        new CKeyTrigger(CCallbackRecord(), String::fromLatin1Literal("t"), String::fromLatin1Literal("")));
}

// Accepts copying and ignores the events. The tests look only at which target is set and how many
// references it has.
class CTarget : public CObject, public IDragDropTarget {
public:
    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return dropEffectCopy; }
    void dragEnter(IDragDropTargetEvent*) override {}
    void dragOver(IDragDropTargetEvent*) override {}
    void dragLeave(IDragDropTargetEvent*) override {}
    void drop(IDragDropTargetEvent*) override {}
};

}

TEST_F(WindowListeners, aListenerAddedBeforeTheCoreIsCalledByTheNewCore)
{
    for (const SFamily& family : coreFamilies) {
        Lines journal;
        const P<CTestWindow> window = makeWindow("w");
        const P<CJournalListener> early = adopt(new CJournalListener(journal, "early"));
        // Added while the window has no core, so this listener can hear the core's input only if
        // the new core is given the listeners already in the window's list.
        family.add(window.get(), early.get());
        frame->addChild(window.get(), nullptr);
        const P<CJournalListener> late = adopt(new CJournalListener(journal, "late"));
        // The core's creation and the hand-over of the early listener are logged by now. Draining
        // them leaves the late registration as the one entry to count.
        log().take();
        family.addKept(window.get(), late.get());
        EXPECT_EQ(log().take().size(), 1u) << family.name << ": registered with the core too";

        family.fire(coreOf(window.get()));
        // The listener added last is called first, also across the two ways of registering.
        EXPECT_EQ(journal, (Lines{std::string("late ") + family.heard, std::string("early ") + family.heard}))
            << family.name;
        frame->removeChild(window.get());
    }
}

TEST_F(WindowListeners, removeAnswersForTheFrontsOwnListAndStillTellsTheCore)
{
    for (const SFamily& family : coreFamilies) {
        Lines journal;
        const P<CTestWindow> window = addTo(frame.get(), "w");
        const P<CJournalListener> listener = adopt(new CJournalListener(journal, "l"));
        log().take();
        // The listener was never added, so the answer is false, yet the removal is still passed on
        // and logged once by the core.
        EXPECT_FALSE(family.remove(window.get(), listener.get())) << family.name;
        EXPECT_EQ(log().take().size(), 1u) << family.name;
        family.add(window.get(), listener.get());
        EXPECT_TRUE(family.remove(window.get(), listener.get())) << family.name;
        // Shows that the removal took effect in the core as well: input played through it no
        // longer reaches the listener.
        family.fire(coreOf(window.get()));
        EXPECT_TRUE(journal.empty()) << family.name;
        frame->removeChild(window.get());
    }
}

TEST_F(WindowListeners, keptListenersLiveWhileRegisteredAndPlainOnesAreNotHeld)
{
    Lines journal;
    const P<CJournalListener> plain = adopt(new CJournalListener(journal, "plain"));
    const P<CJournalListener> kept = adopt(new CJournalListener(journal, "kept"));
    // Stays without a core, so the counts below show the references of the window alone.
    const P<CTestWindow> window = makeWindow("w");
    window->addMouseButtonListener(plain.get());
    window->addKeptMouseButtonListener(kept.get());
    window->addVisibilityListener(plain.get());
    window->addKeptVisibilityListener(kept.get());
    window->addDestructListener(plain.get());
    window->addKeptDestructListener(kept.get());
    window->addDisplayLinkListener(plain.get());
    window->addKeptDisplayLinkListener(kept.get());
    // Plain registration adds no reference, which leaves the one of the local P. The kept listener
    // has that one and four more, one for each family it was added to: 1 + 4 = 5. Removing it from
    // one family gives one back.
    EXPECT_EQ(plain->getReferenceCount(), 1);
    EXPECT_EQ(kept->getReferenceCount(), 5);
    EXPECT_TRUE(window->removeMouseButtonListener(kept.get()));
    EXPECT_EQ(kept->getReferenceCount(), 4);
    EXPECT_EQ(window->enumVisibilityListeners()->getCount(), 2);
}

TEST_F(WindowListeners, theFrontsOwnListsStayWithTheFront)
{
    Lines journal;
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CJournalListener> listener = adopt(new CJournalListener(journal, "l"));
    log().take();
    window->addVisibilityListener(listener.get());
    window->addDestructListener(listener.get());
    window->addDisplayLinkListener(listener.get());
    EXPECT_TRUE(window->removeVisibilityListener(listener.get()));
    EXPECT_TRUE(window->removeDestructListener(listener.get()));
    // A second removal finds nothing and says so, instead of repeating the first answer.
    EXPECT_FALSE(window->removeDestructListener(listener.get()));
    EXPECT_TRUE(window->removeDisplayLinkListener(listener.get()));
    // Neither the additions nor the removals above may show up at the core.
    EXPECT_TRUE(log().take().empty());
}

// Guards the fault that a walk skipped or repeated listeners, or read past
// the list, when a listener removed itself or another one during the walk.
TEST_F(WindowListeners, walksGoNewestFirstAndSurviveListenersThatRemoveListeners)
{
    // Like SFamily, but the walk is started through the window itself, which also covers the
    // families the core never hears of.
    struct SWalk {
        const char* name;
        std::function<void(IWindow*, CJournalListener*)> add;
        std::function<void(IWindow*, CJournalListener*)> remove;
        std::function<void(IWindow*)> trigger;
        const char* heard;
    };
    // Each trigger has to bring about a real notification: the visibility is flipped rather than
    // set to a fixed value, and the rectangle moves to 3,3. The destruct walk is run by dispose,
    // while the test still holds the window.
    const SWalk walks[] = {
        {"visibility", [](IWindow* w, CJournalListener* l) { w->addVisibilityListener(l); },
         [](IWindow* w, CJournalListener* l) { w->removeVisibilityListener(l); },
         [](IWindow* w) { w->setVisible(!w->isVisible()); }, "visibilityChanged"},
        {"rect", [](IWindow* w, CJournalListener* l) { w->addRectListener(l); },
         [](IWindow* w, CJournalListener* l) { w->removeRectListener(l); },
         [](IWindow* w) {
             w->setPosition({3, 3});
         },
         "rectChanged"},
        {"display link", [](IWindow* w, CJournalListener* l) { w->addDisplayLinkListener(l); },
         [](IWindow* w, CJournalListener* l) { w->removeDisplayLinkListener(l); },
         [](IWindow* w) { w->releaseCore(); }, "windowUnlinked"},
        {"destruct", [](IWindow* w, CJournalListener* l) { w->addDestructListener(l); },
         [](IWindow* w, CJournalListener* l) { w->removeDestructListener(l); },
         [](IWindow* w) { dynamic_cast<CWindow*>(w)->dispose(); }, "objectDestroyed"},
    };
    for (const SWalk& walk : walks) {
        Lines journal;
        const P<CTestWindow> window = addTo(frame.get(), "w");
        // Plain registration holds no reference, so this vector keeps the listeners alive through
        // the walk. The indexes 0 to 3 stand for a to d.
        std::vector<P<CJournalListener>> listeners;
        for (const char* label : {"a", "b", "c", "d"}) {
            listeners.push_back(adopt(new CJournalListener(journal, label)));
            walk.add(window.get(), listeners.back().get());
        }
        // d takes itself and b out; c takes a out.
        listeners[3]->onNextCall = [&] {
            walk.remove(window.get(), listeners[3].get());
            walk.remove(window.get(), listeners[1].get());
        };
        listeners[2]->onNextCall = [&] { walk.remove(window.get(), listeners[0].get()); };

        // With the list a, b, c, d the walk starts at d. Its action leaves a and c, so a plain
        // step from index 3 to index 2 would already be past the end. The walk must still find c,
        // whose action takes a out, and then stop.
        walk.trigger(window.get());
        const std::string heard = walk.heard;
        EXPECT_EQ(journal, (Lines{"d " + heard, "c " + heard})) << walk.name;
        frame->removeChild(window.get());
    }
}

// Guards the fault that a walk went on over a window that a listener had let
// go: the later listeners got a dangling window.
TEST_F(WindowListeners, aListenerMayDropTheLastReferenceToTheWindowItListensTo)
{
    Lines journal;
    // The raw pointer takes over the only reference. The frame adds its own in addChild, so after
    // the release below the frame alone keeps the window alive.
    CTestWindow* window = makeWindow("w").detach();
    frame->addChild(window, nullptr);
    window->release();
    const P<CJournalListener> older = adopt(new CJournalListener(journal, "older"));
    const P<CJournalListener> remover = adopt(new CJournalListener(journal, "remover"));
    window->addRectListener(older.get());
    window->addRectListener(remover.get());
    // The newest listener is called first, so the last reference is gone before the older one gets
    // its turn. The older one then reads the window's ID, which works only if the walk itself
    // holds the window until it ends.
    remover->onNextCall = [&] { frame->removeChild(window); };
    older->onNextCall = [&] { journal.push_back("older sees " + utf8(window->getID())); };

    window->setSize({4, 4});
    EXPECT_EQ(journal, (Lines{"remover rectChanged", "older rectChanged", "older sees w"}));
    // The destroy entry is the last one: the window goes only after the walk is over. The test
    // must not use its raw pointer from here on.
    EXPECT_EQ(log().take().back(), "w destroy");
    EXPECT_EQ(frame->getItemCount(), 0);
}

TEST_F(WindowListeners, setHasFocusKeepsTheFlagAndTellsTheParent)
{
    const P<CTestWindow> loose = makeWindow("loose");
    // Without a parent there is nobody to tell, but the flag has to be kept all the same.
    loose->setHasFocus(true);
    EXPECT_TRUE(loose->hasFocus());

    const P<CTestWindow> window = addTo(frame.get(), "w");
    log().take();
    window->setHasFocus(true);
    EXPECT_TRUE(window->hasFocus());
    EXPECT_EQ(log().take(), (Lines{"frame childFocusChanged w"}));
    window->setHasFocus(false);
    EXPECT_FALSE(window->hasFocus());
    // Gaining and losing the focus give the same entry. It names the child and not the new state.
    EXPECT_EQ(log().take(), (Lines{"frame childFocusChanged w"}));
}

TEST_F(WindowListeners, keyEventsAndFocusChangesOfChildrenGoToTheCore)
{
    const P<CTestWindow> window = makeWindow("w");
    const P<CKeyEvent> event = adopt(new CKeyEvent(window.get(), keyDown, 9));
    window->processKeyEvent(event.get());
    // The frame serves here only as some window with an ID; it is not a child of this one.
    window->childFocusChanged(frame.get());
    EXPECT_TRUE(log().take().empty()) << "nothing without a core";
    frame->addChild(window.get(), nullptr);
    log().take();
    window->processKeyEvent(event.get());
    window->childFocusChanged(frame.get());
    EXPECT_EQ(log().take(), (Lines{"w processKeyEvent 0 9", "w childFocusChanged frame"}));
}

TEST_F(WindowListeners, keyTriggersAnswerFromTheArrayWithoutACoreAndFromTheCoreWithOne)
{
    const P<CTestWindow> window = makeWindow("w");
    const P<IKeyTrigger> trigger = newTrigger();
    const P<IKeyTrigger> other = newTrigger();
    EXPECT_TRUE(window->addKeyTrigger(trigger.get()));
    // The other trigger was not added, so removing it fails although its content equals that of
    // the added one.
    EXPECT_FALSE(window->removeKeyTrigger(other.get()));
    EXPECT_EQ(window->enumKeyTriggers()->getCount(), 1);

    frame->addChild(window.get(), nullptr);
    EXPECT_EQ(coreOf(window.get())->keyTriggers.size(), 1u) << "the new core takes them over";
    EXPECT_TRUE(window->addKeyTrigger(other.get()));
    EXPECT_EQ(coreOf(window.get())->keyTriggers.size(), 2u);
    EXPECT_TRUE(window->removeKeyTrigger(trigger.get()));
    // Brings the two lists apart on purpose: the window's array still has the other trigger, the
    // core does not. The removal then answers false, as the core does, but still takes the trigger
    // out of the array, so the count below is 0.
    coreOf(window.get())->keyTriggers.clear();
    EXPECT_FALSE(window->removeKeyTrigger(other.get())) << "the core's answer counts";
    EXPECT_EQ(window->enumKeyTriggers()->getCount(), 0);
}

TEST_F(WindowListeners, replacingAnOwnedDropTargetByAFrailOneReleasesTheOwnedOne)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CTarget> owned = adopt(new CTarget);
    const P<CTarget> frail = adopt(new CTarget);
    log().take();
    window->setOwnedDragDropTarget(owned.get());
    // One reference is the local P; the other two are named in the message. After the replacement
    // both must be gone, which leaves 1.
    EXPECT_EQ(owned->getReferenceCount(), 3) << "held by the front and by the core";
    EXPECT_TRUE(window->getDragDropTarget().holdsReference());
    window->setDragDropTarget(frail.get());
    EXPECT_EQ(owned->getReferenceCount(), 1);
    // A frail target is held by neither side, so whoever sets one has to keep it alive.
    EXPECT_EQ(frail->getReferenceCount(), 1);
    EXPECT_EQ(window->getDragDropTarget().get(), static_cast<IDragDropTarget*>(frail.get()));
    EXPECT_FALSE(window->getDragDropTarget().holdsReference());
    // Each setter makes a single call to the core; no clearing call comes between the owned and
    // the frail target.
    EXPECT_EQ(log().take(), (Lines{"w setOwnedDragDropTarget set", "w setDragDropTarget set"}));
}

TEST_F(WindowListeners, coresCallTheWheelAndKeyCallbacksWithTheirEvents)
{
    const P<CTestWindow> window = addTo(frame.get(), "w");
    const P<CCallbackTarget> target = adopt(new CCallbackTarget);
    // Both callback lists get the same method, so the order in the target's events is the order in
    // which the core fired.
    addCallback(window->getMouseWheelCallbacks(), makeMethodCallback(target.get(), &CCallbackTarget::onEvent));
    addCallback(window->getKeyCallbacks(), makeMethodCallback(target.get(), &CCallbackTarget::onEvent));

    coreOf(window.get())->fireWheel(-1.0, {5, 6});
    coreOf(window.get())->fireKey(keyUp, 9);
    EXPECT_EQ(target->events, (Lines{"wheel -1", "key 9"}));
    // The target alone is enough to find the callback; the last argument may be null.
    EXPECT_TRUE(removeCallback(window->getKeyCallbacks(), target.get(), nullptr));
}
