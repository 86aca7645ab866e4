/*
 * Checks how a trigger is built from a comma-separated list of key combinations and how the
 * manager matches pressed keys against it over time. Key reports and calls of work() make the
 * manager evaluate its triggers; one that fires calls its callback, and CFiringListener appends
 * the trigger's name to a log string that the tests compare. Time comes from the test system and
 * moves only when a test sets it, so the time-out cases are exact. The fixture installs the mutex
 * factory, system and keyboard manager before a test body creates triggers or managers.
 */
#include "korvo/KeyTrigger.h"
#include "KeyTestSupport.h"
#include "LiveObjectCounter.h"
#include "korvo/Cast.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "korvo/KeyTriggerManager.h"
#include "support/ScopedMutexFactory.h"
#include "support/TestKeyboardManager.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace korvo;
using korvotest::asciiOf;
using korvotest::keysOf;
using testsupport::CTestKeyboardManager;
using testsupport::CTestSystem;

namespace {

constexpr int32_t controlKey = CTestKeyboardManager::control;
constexpr int32_t shiftKey = CTestKeyboardManager::shift;
constexpr int32_t f1Key = CTestKeyboardManager::f1;

// Logs the names of the triggers that call it, separated by blanks, then
// runs its action.
class CFiringListener : public korvotest::CCounted {
public:
    // The log is held by reference and must outlive the listener.
    explicit CFiringListener(std::string& log) : m_log(log) {}

    void onFired(IBase* sender)
    {
        // The sender of the callback is the trigger itself, which is how one listener can serve
        // several triggers.
        IKeyTrigger* trigger = mustCast<IKeyTrigger>(sender);
        if (!m_log.empty())
            m_log += ' ';
        // The name is logged before the action runs, so whatever the action causes to fire appears
        // after it.
        m_log += asciiOf(trigger->getName());
        if (action)
            action(trigger);
    }

    // Optional; while it is empty the listener only logs.
    std::function<void(IKeyTrigger*)> action;

private:
    std::string& m_log;
};

// The order of the members matters: the system exists before it is installed, and the log before
// the listener that refers to it. They are destroyed in reverse, so the listener goes before its
// log.
class KeyTrigger : public testing::Test {
protected:
    // Key names are matched through the case mappings.

    P<CKeyTrigger> makeTrigger(const char* name, const char* text)
    {
        // The callback names m_listener, a fixture member, which therefore outlives the triggers a
        // test body holds.
        return adopt(new CKeyTrigger(makeMethodCallback(m_listener.get(), &CFiringListener::onFired), name, text));
    }

    testsupport::ScopedMutexFactory m_mutexes;
    P<CTestSystem> m_system = adopt(new CTestSystem);
    testsupport::ScopedGlobalSystem m_systemScope{m_system};
    testsupport::ScopedGlobalKeyboardManager m_keyboard{adopt<IKeyboardManager>(new CTestKeyboardManager)};
    std::string m_log;
    P<CFiringListener> m_listener = adopt(new CFiringListener(m_log));
};

TEST_F(KeyTrigger, triggerSplitsItsTextIntoCombinations)
{
    struct Case {
        const char* text;
        std::vector<std::vector<int32_t>> combinations;
    };
    // An empty text gives a trigger without combinations, although CKeyCombination rejects an
    // empty text. The escaped comma in the last row does not split the text, so both keys land in
    // one combination.
    const Case cases[] = {
        {"", {}},
        {"F1", {{f1Key}}},
        {"Control+k,Control+c", {{controlKey, 'k'}, {controlKey, 'c'}}},
        {"Control+k, Shift + c ,s", {{controlKey, 'k'}, {shiftKey, 'c'}, {'s'}}},
        {"&#44;+Control", {{',', controlKey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CKeyTrigger> trigger = makeTrigger("t", c.text);
        std::vector<std::vector<int32_t>> combinations;
        for (int32_t i = 0; i < trigger->getKeyCombinationCount(); ++i)
            combinations.push_back(keysOf(*trigger->getKeyCombination(i)));
        EXPECT_EQ(combinations, c.combinations);
    }
}

TEST_F(KeyTrigger, triggerPassesParseErrorsOn)
{
    // A comma at either end leaves an empty piece, which is an error once there is a comma at all.
    // In the last row the text is split first, so the first piece ends in "&#44" without its
    // semicolon.
    const std::pair<const char*, const char*> cases[] = {
        {"Control+k,", "Error parsing key combination: empty key id."},
        {",Control+k", "Error parsing key combination: empty key id."},
        {"Control+k,Ctrl+c", "Error parsing key combination: invalid key id."},
        {"Control+&#44,c", "Error parsing key combination: invalid escape sequence."},
    };
    for (const auto& [text, description] : cases) {
        SCOPED_TRACE(text);
        try {
            makeTrigger("t", text);
            // Reached only when the constructor accepts the text; without this line such a row
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CParseError& error) {
            EXPECT_EQ(asciiOf(error.getDescription()), description);
        }
    }
}

TEST_F(KeyTrigger, triggerStartsEnabledWithTheDefaultTimeout)
{
    const P<CKeyTrigger> trigger = makeTrigger("save", "Control+s");
    EXPECT_EQ(asciiOf(trigger->getName()), "save");
    EXPECT_TRUE(trigger->isEnabled());
    // In milliseconds; the rows with pauses of 2500 and 2501 in managerMatchesKeysOverTime rely on
    // this value.
    EXPECT_EQ(trigger->getTimeout(), 2500);
    trigger->setEnabled(false);
    EXPECT_FALSE(trigger->isEnabled());
    // The text holds one combination, so 0 is the only valid index; one past it throws instead of
    // returning null.
    EXPECT_THROW(trigger->getKeyCombination(1), CInvalidArgError);
}

TEST_F(KeyTrigger, triggerAddsOnlyACallbackThatNamesSomething)
{
    // A default record names no target, and the trigger then keeps no callback entry at all rather
    // than an empty one.
    const P<CKeyTrigger> without = adopt(new CKeyTrigger(CCallbackRecord{}, "t", "F1"));
    EXPECT_EQ(without->getCallbacks(), nullptr);
    const P<CKeyTrigger> with = makeTrigger("t", "F1");
    ASSERT_NE(with->getCallbacks(), nullptr);
    EXPECT_EQ(with->getCallbacks()->object, static_cast<void*>(m_listener.get()));
}

TEST_F(KeyTrigger, triggerReleasesItsCallbackTargets)
{
    // The fixture's own listener is counted too, so the checks compare with this starting value
    // and not with zero.
    const int alive = korvotest::CCounted::alive;
    std::string log;
    P<CFiringListener> listener = adopt(new CFiringListener(log));
    CCallbackRecord record = makeMethodCallback(listener.get(), &CFiringListener::onFired);
    // With this flag set the trigger's callback keeps the listener alive.
    record.bHoldsReference = true;
    P<CKeyTrigger> trigger = adopt(new CKeyTrigger(record, "t", "F1"));
    listener = nullptr;
    // The local pointer is gone, so the one extra object is held through the callback.
    EXPECT_EQ(korvotest::CCounted::alive, alive + 1);
    trigger = nullptr;
    // Destroying the trigger gives up that reference, and the count returns to its starting value.
    EXPECT_EQ(korvotest::CCounted::alive, alive);
}

// The actions a scripted case can take; managerMatchesKeysOverTime carries them out one by one.
enum class EStep { down, up, at, work, releaseAll, disable, enable };

struct Step {
    EStep kind;
    // A key code for down and up, a clock time for at, an index into the case's triggers for
    // disable and enable, and unused otherwise. It is 64 bits wide because of the times.
    int64_t value;
};

Step down(int32_t key)
{
    return {EStep::down, key};
}
Step up(int32_t key)
{
    return {EStep::up, key};
}
// Sets the clock to an absolute time and does not evaluate anything: at(2000) followed by at(4000)
// ends at 4000, not 6000.
Step at(int64_t millis)
{
    return {EStep::at, millis};
}
// Evaluates the triggers without a change of keys, as a periodic call would.
Step work()
{
    return {EStep::work, 0};
}
Step releaseAll()
{
    return {EStep::releaseAll, 0};
}
// Of the trigger at that place in the case's list.
Step disable(int32_t trigger)
{
    return {EStep::disable, trigger};
}
Step enable(int32_t trigger)
{
    return {EStep::enable, trigger};
}

struct TriggerText {
    const char* name;
    const char* text;
};

const TriggerText saveKeys{"save", "Control+s"};
const TriggerText sequenceKeys{"sequence", "Control+k,Control+c"};
// The same combination twice, to see whether one press can satisfy both steps.
const TriggerText twiceKeys{"twice", "Control+k,Control+k"};
const TriggerText helpKeys{"help", "F1"};
const TriggerText letterKeys{"letter", "s"};
const TriggerText noKeys{"none", ""};

// One scenario: the triggers are added in list order, then the steps run in order, and the log
// must match exactly. An empty log means that nothing may fire.
struct ScriptCase {
    const char* title;
    std::vector<TriggerText> triggers;
    std::vector<Step> steps;
    // The fired triggers' names in the order of their callbacks.
    const char* log;
};

TEST_F(KeyTrigger, managerMatchesKeysOverTime)
{
    // The pause is measured from the last evaluation that still saw the previous combination held.
    // With work() at 2000 and 4000, "c" at 6000 comes 2000 ms later and fires. Without those calls
    // the count runs from the match at 0, and at 4000 the release of "k" is already beyond 2500.
    // Where a trigger is disabled and enabled again, the work() in between lets the manager
    // evaluate it while it is disabled.
    const ScriptCase cases[] = {
        {"fires once while the keys stay down",
         {saveKeys},
         {down(controlKey), down('s'), down('s'), work(), down('s')},
         "save"},
        {"fires again when s is pressed anew",
         {saveKeys},
         {down(controlKey), down('s'), up('s'), down('s')},
         "save save"},
        {"fires again when Control is pressed anew",
         {saveKeys},
         {down(controlKey), down('s'), up(controlKey), down(controlKey)},
         "save save"},
        {"other held keys do not matter", {saveKeys}, {down(shiftKey), down(controlKey), down('s')}, "save"},
        {"the order of the presses does not matter", {saveKeys}, {down('s'), down(controlKey)}, "save"},
        {"a key that is no part of the combination does not re-arm it",
         {saveKeys},
         {down(controlKey), down(shiftKey), down('s'), up(shiftKey), work()},
         "save"},
        {"a sequence fires on its last combination",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), down('c')},
         "sequence"},
        {"the first combination alone does not fire a sequence",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), up(controlKey), work()},
         ""},
        {"a sequence may release every key between the steps",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), up(controlKey), at(2000), down(controlKey), down('c')},
         "sequence"},
        {"a pause of exactly the time-out still counts",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), up(controlKey), at(2500), down(controlKey), down('c')},
         "sequence"},
        {"a pause beyond the time-out starts the sequence over",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), up(controlKey), at(2501), down(controlKey), down('c')},
         ""},
        {"the time-out runs from the last evaluation that saw the previous combination held",
         {sequenceKeys},
         {down(controlKey), down('k'), at(2000), work(), at(4000), work(), up('k'), at(6000), down('c')},
         "sequence"},
        {"without evaluations the time-out runs from the match",
         {sequenceKeys},
         {down(controlKey), down('k'), at(4000), up('k'), at(6000), down('c')},
         ""},
        {"a held combination counts for the next step at once", {twiceKeys}, {down(controlKey), down('k')}, "twice"},
        {"other keys between the steps do not break a sequence",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), down('x'), up('x'), down('c')},
         "sequence"},
        {"releasing all keys starts a sequence over",
         {sequenceKeys},
         {down(controlKey), down('k'), releaseAll(), down(controlKey), down('c')},
         ""},
        {"releasing all keys forgets the held keys", {saveKeys}, {down(controlKey), releaseAll(), down('s')}, ""},
        {"releasing all keys re-arms a fired trigger",
         {saveKeys},
         {down(controlKey), down('s'), releaseAll(), down(controlKey), down('s')},
         "save save"},
        {"a disabled trigger never fires",
         {helpKeys},
         {disable(0), down(f1Key), up(f1Key), down(f1Key), work()},
         ""},
        {"enabling a trigger while its keys are held fires at the next evaluation",
         {helpKeys},
         {disable(0), down(f1Key), enable(0), work()},
         "help"},
        {"disabling re-arms a fired trigger",
         {helpKeys},
         {down(f1Key), disable(0), work(), enable(0), work()},
         "help help"},
        {"disabling starts a sequence over",
         {sequenceKeys},
         {down(controlKey), down('k'), up('k'), disable(0), work(), enable(0), down('c')},
         ""},
        {"triggers that fire together are called the last fired first",
         {saveKeys, letterKeys},
         {down(controlKey), down('s')},
         "letter save"},
        {"a trigger without combinations never fires", {noKeys}, {down(controlKey), down('s'), work()}, ""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_log.clear();
        // Set before the manager is created, so that the times in a script count from zero.
        m_system->setTimeMillis(0);
        // A new manager for each case, so no held keys or half-finished sequences carry over.
        const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
        // Keeps the order of the case's list, because disable and enable address a trigger by its
        // place in it.
        std::vector<P<CKeyTrigger>> triggers;
        for (const TriggerText& text : c.triggers) {
            triggers.push_back(makeTrigger(text.name, text.text));
            manager->addTrigger(triggers.back());
        }
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case EStep::down:
                manager->keyDown(static_cast<int32_t>(step.value));
                break;
            case EStep::up:
                manager->keyUp(static_cast<int32_t>(step.value));
                break;
            case EStep::at:
                m_system->setTimeMillis(step.value);
                break;
            case EStep::work:
                manager->work();
                break;
            case EStep::releaseAll:
                manager->releaseAllKeys();
                break;
            case EStep::disable:
            case EStep::enable:
                // Changes the trigger directly without telling the manager, which notices at its
                // next evaluation. at() throws on an index outside the list.
                triggers.at(static_cast<size_t>(step.value))->setEnabled(step.kind == EStep::enable);
                break;
            }
        }
        EXPECT_EQ(m_log, c.log);
    }
}

TEST_F(KeyTrigger, managerRegistersATriggerAsOftenAsItIsAdded)
{
    const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
    const P<CKeyTrigger> trigger = makeTrigger("help", "F1");
    const P<CKeyTrigger> other = makeTrigger("other", "F10");
    manager->addTrigger(trigger);
    manager->addTrigger(trigger);
    // Removing a trigger that was never added must leave the other registrations alone.
    manager->removeTrigger(other.get());
    // Releases the key again, so the triggers are re-armed for the next call, and returns only
    // what this press logged.
    const auto press = [&] {
        m_log.clear();
        manager->keyDown(f1Key);
        manager->keyUp(f1Key);
        return m_log;
    };
    // Each registration is matched on its own, so one press calls the callback twice.
    EXPECT_EQ(press(), "help help");
    manager->removeTrigger(trigger.get());
    EXPECT_EQ(press(), "help");
    manager->removeTrigger(trigger.get());
    EXPECT_EQ(press(), "");
}

TEST_F(KeyTrigger, managerRemovesTheLastRegistration)
{
    const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
    const P<CKeyTrigger> trigger = makeTrigger("sequence", "Control+k,Control+c");
    manager->addTrigger(trigger);
    manager->keyDown(controlKey);
    manager->keyDown('k');
    // The second registration waits for Control+k; the first already saw it.
    manager->addTrigger(trigger);
    // Takes away the newer registration, so the older one keeps its progress.
    manager->removeTrigger(trigger.get());
    manager->keyUp('k');
    manager->keyDown('c');
    // Control is still held, so "c" completes the older registration's sequence. Had that one been
    // removed, the other would still be waiting for Control+k and the log would be empty.
    EXPECT_EQ(m_log, "sequence");
}

TEST_F(KeyTrigger, callbacksMayRemoveTriggersThatFiredWithThem)
{
    const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
    // Taken before the remover exists, so it covers only the fixture's listener.
    const int alive = korvotest::CCounted::alive;
    std::string log;
    // Has its own log, so the checks can tell which of the two callbacks ran.
    const P<CFiringListener> remover = adopt(new CFiringListener(log));
    // Only the manager holds these triggers.
    IKeyTrigger* first = nullptr;
    IKeyTrigger* second = nullptr;
    {
        // The local references end with this block, so a removal by the manager gives up the last
        // lasting reference to each trigger.
        const P<CKeyTrigger> a = makeTrigger("first", "Control+s");
        const P<CKeyTrigger> b =
            adopt(new CKeyTrigger(makeMethodCallback(remover.get(), &CFiringListener::onFired), "second", "s"));
        manager->addTrigger(a);
        manager->addTrigger(b);
        first = a.get();
        second = b.get();
    }
    // Runs inside the callback of "second", which is called before "first". It removes both
    // triggers, one of them while it is being called and the other while its call is still due.
    // The raw pointers are not used after this.
    remover->action = [&](IKeyTrigger*) {
        manager->removeTrigger(first);
        manager->removeTrigger(second);
    };
    manager->keyDown(controlKey);
    manager->keyDown('s');
    EXPECT_EQ(log, "second");
    // Both had fired in the same evaluation, so the callback of "first" still runs although the
    // trigger was removed before its turn.
    EXPECT_EQ(m_log, "first");
    m_log.clear();
    log.clear();
    // Pressing "s" anew would re-arm and fire both triggers if they were still registered.
    manager->keyUp('s');
    manager->keyDown('s');
    EXPECT_EQ(log + m_log, "");
    // The extra object is the remover itself: the removals must not have released the listener as
    // well.
    EXPECT_EQ(korvotest::CCounted::alive, alive + 1);
}

TEST_F(KeyTrigger, callbacksMayReportKeys)
{
    const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
    const P<CKeyTrigger> saveTrigger = makeTrigger("save", "Control+s");
    const P<CKeyTrigger> helpTrigger = makeTrigger("help", "F1");
    manager->addTrigger(saveTrigger);
    manager->addTrigger(helpTrigger);
    // Calls keyDown while the manager is still inside the keyDown for "s", so the manager must
    // accept key reports during its callbacks. The test on the trigger ends the recursion, since
    // "help" uses the same listener.
    m_listener->action = [&](IKeyTrigger* trigger) {
        if (trigger == saveTrigger.get())
            manager->keyDown(f1Key);
    };
    manager->keyDown(controlKey);
    manager->keyDown('s');
    EXPECT_EQ(m_log, "save help");
}

TEST_F(KeyTrigger, managerIsAWorkerOnTheSystemClock)
{
    m_system->setTimeMillis(1000);
    const P<CKeyTriggerManager> manager = CKeyTriggerManager::create();
    EXPECT_EQ(manager->getWorkInterval(), 50);
    // Creation alone already sets the last work time from the clock; work() has not run yet.
    EXPECT_EQ(manager->getLastWorkTime(), 1000);
    m_system->setTimeMillis(1700);
    manager->work();
    EXPECT_EQ(manager->getLastWorkTime(), 1700);
}

// Stands outside the fixture because the fixture would install a system.
TEST(KeyTriggerManagerWithoutSystem, creationNeedsTheSystemClock)
{
    // Mutexes are available here, which leaves the absent system as the reason for the failure.
    testsupport::ScopedMutexFactory mutexes;
    ASSERT_FALSE(ISystem::global);
    EXPECT_THROW(CKeyTriggerManager::create(), CError);
}

}
