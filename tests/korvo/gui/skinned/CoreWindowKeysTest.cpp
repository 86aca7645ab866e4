// Keys handed to a skinned core by its host: the event passed up to the
// parent and to the key callbacks, key triggers, and Tab moving the focus
// along the window sequence.
#include "CoreWindowTestSupport.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/gui/window/KeyEvent.h"
#include "support/TestKeyboardManager.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;
using testsupport::utf8;

namespace {

// Only Shift can be reported as down, and only while the flag is set, so the real keyboard has no
// influence.
class CShiftKeyboard : public testsupport::CTestKeyboardManager {
public:
    bool isKeyDown(int32_t key) override { return shiftDown && key == shift; }

    bool shiftDown = false;
};

// A window sequence that fails the test instead of running forever.
class CCountingSequence : public CObject, public IWindowSequence {
public:
    explicit CCountingSequence(P<CCycleWindowSequence> ring) : m_ring(std::move(ring)) {}

    P<IWindow> getFirst() override { return m_ring->getFirst(); }
    PC<IWindow> getNextConst(const IWindow* window) const override { return m_ring->getNextConst(window); }
    // Only this call and getPrevious count as steps. The const variants and getFirst pass straight
    // through to the ring.
    P<IWindow> getNext(IWindow* window) override { return step(m_ring->getNext(window)); }
    PC<IWindow> getPreviousConst(const IWindow* window) const override { return m_ring->getPreviousConst(window); }
    P<IWindow> getPrevious(IWindow* window) override { return step(m_ring->getPrevious(window)); }
    bool contains(const IWindow* window) const override { return m_ring->contains(window); }

    int32_t steps = 0;

private:
    P<IWindow> step(P<IWindow> window)
    {
        // The 101st step throws, which turns an endless walk into a failed test.
        if (++steps > 100)
            throw std::runtime_error("the focus went round the sequence without end");
        return window;
    }

    P<CCycleWindowSequence> m_ring;
};

class CKeyRecorder : public CObject {
public:
    void heard(IBase* event)
    {
        const auto* key = cast<IKeyEvent>(event);
        // The form is action, key code and the ID of the event's source, for example "0 97 from
        // first".
        keys.push_back(std::to_string(key->getAction()) + " " + std::to_string(key->getKey()) + " from "
                       + utf8(cast<IWindow>(key->getSource().get())->getID()));
    }

    std::vector<std::string> keys;
};

class CFireCounter : public CObject {
public:
    void fire(IBase*) { ++count; }

    int32_t count = 0;
};

class SkinnedCoreKeys : public SkinnedCoreTest {
protected:
    // Puts three sibling controls into one ring. The cores get the counting wrapper and not the
    // ring itself; otherwise their steps would go unseen.
    SkinnedCoreKeys()
    {
        for (const char* id : {"first", "second", "third"})
            controls.push_back(addControl(id, nullptr, virtualEventFocus));
        const P<IArray> members = newArray();
        for (const P<CSkinnedTestWindow>& control : controls)
            members->add(P<IBase>(static_cast<IWindow*>(control.get())));
        ring->addWindows(members->getEnum().get());
        for (const P<CSkinnedTestWindow>& control : controls)
            control->core()->setWindowSequence(sequence.get());
    }

    // The event is created with the panel as its source, as the host would do it, and handed to
    // the control's core.
    void key(CSkinnedTestWindow& control, int32_t action, int32_t code)
    {
        const auto event = adopt(new CKeyEvent(panel.get(), action, code));
        static_cast<IVirtualWindow*>(control.core())->processKeyEvent(event.get());
    }
    // Joins the IDs of all controls that have the focus. Two at once would read "firstsecond" and
    // none gives an empty string, so comparing with one ID also rules out both.
    std::string focused() const
    {
        std::string ids;
        for (const P<CSkinnedTestWindow>& control : controls)
            ids += control->hasFocus() ? utf8(control->getID()) : "";
        return ids;
    }

    // The order of these members matters: the global keyboard is initialised from this one, and
    // the sequence further down from the ring.
    P<CShiftKeyboard> keyboard = adopt(new CShiftKeyboard);
    testsupport::ScopedGlobalKeyboardManager globalKeyboard{keyboard};
    std::vector<P<CSkinnedTestWindow>> controls;
    P<CCycleWindowSequence> ring = adopt(new CCycleWindowSequence);
    P<CCountingSequence> sequence = adopt(new CCountingSequence(ring));
};

TEST_F(SkinnedCoreKeys, aKeyGoesToTheParentAndTheCallbacksFromTheControl)
{
    CSkinnedTestWindow& first = *controls[0];
    const P<CKeyRecorder> recorder = adopt(new CKeyRecorder);
    addCallback(first.getKeyCallbacks(), makeMethodCallback(recorder.get(), &CKeyRecorder::heard));
    // Empties the log of what the setup wrote, so that only the two keys remain to be compared.
    log().take();
    key(first, keyDown, 'a');
    key(first, keyUp, 'a');
    // Although the event started out with the panel as its source, the callback sees the control.
    // 97 is the code of 'a', with 0 for down and 1 for up.
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"0 97 from first", "1 97 from first"}));
    EXPECT_EQ(log().take(), (std::vector<std::string>{"panel processKeyEvent 0 97", "panel processKeyEvent 1 97"}));
    removeCallback(first.getKeyCallbacks(), recorder.get(), &CKeyRecorder::heard);
}

// Which control gets the focus from a Tab in "first": the controls that
// may not take it, and whether Shift is down.
TEST_F(SkinnedCoreKeys, tabMovesTheFocusToTheNextWindowThatCanTakeIt)
{
    struct Case {
        bool secondEnabled;
        bool thirdVisible;
        bool shift;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, false, "second"}, {false, true, false, "third"},  {true, true, true, "third"},
        {true, false, true, "second"}, {false, false, false, "first"}, {false, false, true, "first"},
    };
    // Each round sets the states first and then puts the focus back on "first". With the second
    // disabled, Tab skips to the third; with Shift, the walk goes backwards and wraps round to the
    // third, or to the second if the third is hidden. When neither can take it, the focus stays.
    for (const Case& test : cases) {
        controls[1]->setEnabled(test.secondEnabled);
        controls[2]->setVisible(test.thirdVisible);
        keyboard->shiftDown = test.shift;
        controls[0]->setFocus();
        key(*controls[0], keyDown, testsupport::CTestKeyboardManager::tab);
        EXPECT_EQ(focused(), test.expected) << test.secondEnabled << test.thirdVisible << test.shift;
    }
}

// Guards against going round a sequence without end when no member can
// take the focus.
TEST_F(SkinnedCoreKeys, focusCyclingStopsAfterOneRound)
{
    for (const P<CSkinnedTestWindow>& control : controls)
        control->setEnabled(false);
    host->take();
    // Goes round once in each direction while no member can take the focus.
    controls[0]->core()->cycle(false);
    controls[0]->core()->cycle(true);
    // Three members and two calls allow at most 3 * 2 = 6 steps.
    EXPECT_LE(sequence->steps, 6);
    EXPECT_EQ(host->take(), std::vector<std::string>{}) << "no window was given the focus";
}

TEST_F(SkinnedCoreKeys, tabUpAndOtherKeysLeaveTheFocus)
{
    key(*controls[0], keyUp, testsupport::CTestKeyboardManager::tab);
    key(*controls[0], keyDown, 'x');
    // No steps means that the sequence was not even asked, neither on Tab's release nor for
    // another key.
    EXPECT_EQ(sequence->steps, 0);
    // Without a sequence a pressed Tab has nowhere to go and must be passed over without an error.
    controls[0]->core()->setWindowSequence(nullptr);
    key(*controls[0], keyDown, testsupport::CTestKeyboardManager::tab);
    EXPECT_EQ(sequence->steps, 0);
}

TEST_F(SkinnedCoreKeys, aTriggerOfTheControlFiresOnItsKeys)
{
    const testsupport::ScopedGlobalSystem system{adopt(new testsupport::CTestSystem)};
    const P<CFireCounter> counter = adopt(new CFireCounter);
    const P<CKeyTrigger> trigger =
        adopt(new CKeyTrigger(makeMethodCallback(counter.get(), &CFireCounter::fire),
                              String::fromLatin1Literal("go"), String::fromLatin1Literal("F1")));
    // A reference, so each check reads the current count.
    const int32_t& fired = counter->count;
    CTestCore& core = *controls[0]->core();
    EXPECT_FALSE(core.removeKeyTrigger(trigger.get())) << "no trigger manager yet";
    core.addKeyTrigger(trigger.get());
    key(*controls[0], keyDown, testsupport::CTestKeyboardManager::f1);
    key(*controls[0], keyUp, testsupport::CTestKeyboardManager::f1);
    // The press fires the trigger and the release does not, so the pair counts once.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(core.removeKeyTrigger(trigger.get()));
    // Once the trigger is removed, the same key leaves the count at 1.
    key(*controls[0], keyDown, testsupport::CTestKeyboardManager::f1);
    EXPECT_EQ(fired, 1);
}

}
