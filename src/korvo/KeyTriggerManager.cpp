/*
 * Watches which keys are held and fires triggers whose combinations were matched in sequence. Key
 * events and the periodic work call lead to evaluate, which advances each trigger's progress and
 * then runs the callbacks of those that completed. Progress is kept per trigger: the next
 * combination to match, the time of the last step, and a flag that stops a held combination from
 * firing again.
 */
#include "korvo/KeyTriggerManager.h"

#include "korvo/Errors.h"
#include "korvo/System.h"

#include <memory>

namespace korvo {

namespace {

int64_t nowMillis()
{
    return requireSystem()->getTimeMillis();
}

}

P<CKeyTriggerManager> CKeyTriggerManager::create()
{
    return adopt(new CKeyTriggerManager);
}

CKeyTriggerManager::CKeyTriggerManager() : m_lock(createMutex()), m_lastWorkTime(nowMillis())
{
}

CKeyTriggerManager::~CKeyTriggerManager()
{
    for (int32_t i = 0; i < m_triggers.m_nSize; ++i)
        delete m_triggers.getAt(i);
    m_triggers.m_nSize = 0;
}

void CKeyTriggerManager::addTrigger(P<IKeyTrigger> trigger)
{
    if (!trigger)
        throw CInvalidArgError("trigger", "korvo::CKeyTriggerManager::addTrigger");
    CMutexLock lock(m_lock);
    auto data = std::make_unique<TriggerData>();
    data->trigger = std::move(trigger);
    data->stepTime = nowMillis();
    // The array stores a raw pointer, so the unique_ptr lets go only after add has succeeded; if
    // add throws, the data is still freed.
    m_triggers.add(data.get());
    data.release();
}

void CKeyTriggerManager::removeTrigger(IKeyTrigger* trigger)
{
    CMutexLock lock(m_lock);
    // Searches from the newest, so a trigger added twice loses only its later entry.
    for (int32_t i = m_triggers.m_nSize - 1; i >= 0; --i) {
        if (m_triggers.getAt(i)->trigger.get() == trigger) {
            // Out of the array first: the trigger's destructor may call back
            // into the manager.
            delete m_triggers.takeAt(i);
            return;
        }
    }
}

void CKeyTriggerManager::keyDown(int32_t keyID)
{
    // Still held when evaluate locks it again, so the mutex must let its owning thread re-enter.
    // Callbacks fired from here also run under it.
    CMutexLock lock(m_lock);
    // Repeated down events for a held key are ignored. The key is thus listed once, and one keyUp
    // removes it.
    if (indexOfHeldKey(keyID) >= 0)
        return;
    m_heldKeys.add(DownKey{keyID});
    evaluate();
}

void CKeyTriggerManager::keyUp(int32_t keyID)
{
    CMutexLock lock(m_lock);
    const int32_t index = indexOfHeldKey(keyID);
    if (index >= 0)
        m_heldKeys.takeAt(index);
    // A release has to be evaluated too: it is how a fired trigger sees its first combination let
    // go and can fire again.
    evaluate();
}

void CKeyTriggerManager::releaseAllKeys()
{
    CMutexLock lock(m_lock);
    m_heldKeys.m_nSize = 0;
    for (int32_t i = 0; i < m_triggers.m_nSize; ++i) {
        TriggerData* data = m_triggers.getAt(i);
        data->nextIndex = 0;
        data->bFired = false;
    }
}

void CKeyTriggerManager::work()
{
    evaluate();
    m_lastWorkTime = nowMillis();
}

int64_t CKeyTriggerManager::getLastWorkTime()
{
    return m_lastWorkTime;
}

int32_t CKeyTriggerManager::getWorkInterval()
{
    return workInterval;
}

void CKeyTriggerManager::addWorkerManager(IWorkerManager*)
{
}

bool CKeyTriggerManager::removeWorkerManager(IWorkerManager*)
{
    return false;
}

void CKeyTriggerManager::evaluate()
{
    // Held, so a callback that removes a trigger does not free it under us.
    TSimpleArray<P<IKeyTrigger>> fired;
    {
        CMutexLock lock(m_lock);
        const int64_t now = nowMillis();
        for (int32_t i = 0; i < m_triggers.m_nSize; ++i) {
            TriggerData& data = *m_triggers.getAt(i);
            if (!data.trigger->isEnabled()) {
                data.nextIndex = 0;
                data.bFired = false;
            } else if (now - data.stepTime > data.trigger->getTimeout()) {
                // The sequence starts over, but bFired stays, or a combination held past the
                // timeout would fire again. With a step at 5000 and a timeout of 1000, time 6000
                // is still in time and 6001 is not.
                data.nextIndex = 0;
            }
        }
        for (int32_t i = 0; i < m_triggers.m_nSize; ++i) {
            TriggerData& data = *m_triggers.getAt(i);
            IKeyTrigger& trigger = *data.trigger;
            const int32_t count = trigger.getKeyCombinationCount();
            if (!trigger.isEnabled() || count <= 0)
                continue;
            // Each matched step looks at the next combination at once, so
            // one that is already held counts in the same evaluation.
            for (;;) {
                // An index at the count has no combination either.
                if (data.nextIndex >= count)
                    data.nextIndex = 0;
                // For "A,B", holding A moves nextIndex from 0 to 1 and B is tested at once. When B
                // is held too, the index reaches the count of 2 and the trigger fires.
                if (isHeld(*trigger.getKeyCombination(data.nextIndex))) {
                    if (data.bFired)
                        break;
                    ++data.nextIndex;
                    data.stepTime = now;
                    if (data.nextIndex < count)
                        continue;
                    fired.add(data.trigger);
                    data.nextIndex = 0;
                    data.bFired = true;
                } else if (data.nextIndex == 0) {
                    data.bFired = false;
                } else if (isHeld(*trigger.getKeyCombination(data.nextIndex - 1))) {
                    // While the previous combination stays held the clock is pushed forward, so
                    // the timeout effectively runs from its release.
                    data.stepTime = now;
                }
                break;
            }
        }
    }
    // Runs after the scope above has given up its lock, with the last collected trigger first.
    for (int32_t i = fired.m_nSize - 1; i >= 0; --i) {
        IKeyTrigger* trigger = fired.getAt(i).get();
        callCallbacks(trigger->getCallbacks(), trigger);
    }
}

// Extra keys do not matter: with three keys down, a combination of two of them still counts as
// held.
bool CKeyTriggerManager::isHeld(const IKeyCombination& combination) const
{
    const int32_t count = combination.getKeyCount();
    for (int32_t k = 0; k < count; ++k) {
        if (indexOfHeldKey(combination.getKey(k)) < 0)
            return false;
    }
    return true;
}

int32_t CKeyTriggerManager::indexOfHeldKey(int32_t keyID) const
{
    for (int32_t i = 0; i < m_heldKeys.m_nSize; ++i) {
        if (m_heldKeys.getAt(i).keyID == keyID)
            return i;
    }
    return -1;
}

}
