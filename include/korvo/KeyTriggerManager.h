// Matches the keys a window holds against registered key triggers.
//
// The window reports key-down and key-up events and calls releaseAllKeys
// when it gains or loses the focus. After each report, and on each work pass
// when a worker manager drives it, the manager evaluates its registrations:
//
//   waiting (next 0) --combination held--> partway (next 1..k-1, step time set)
//   partway --last combination held--> fired (next 0, fired flag set)
//   fired --first combination released--> waiting
//   time-out, disabling, releaseAllKeys --> waiting
//
// The step time follows the previous combination while it is held, so the
// time-out runs from its release. Times come from ISystem::global.
//
// The manager holds one reference per registration. Every operation takes
// its recursive mutex; keyDown and keyUp keep it while the callbacks run,
// work does not. Callbacks run after all registrations were walked, so they
// may add or remove triggers and report keys.
#pragma once

#include "korvo/KeyTrigger.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/Workers.h"

#include <cstdint>

namespace korvo {

class CKeyTriggerManager : public CObject, public IWorker {
public:
    struct TriggerData {
        P<IKeyTrigger> trigger;
        // The combination to match next; 0 at the start of the sequence.
        int32_t nextIndex = 0;
        // Set when the trigger fired, cleared when its first combination is
        // no longer held: no repeat while the keys stay down.
        bool bFired = false;
        // Milliseconds of the last matched step.
        int64_t stepTime = 0;
    };

    struct DownKey {
        int32_t keyID;
    };

    static constexpr int32_t workInterval = 50;

    // Needs the global mutex factory and system service.
    static P<CKeyTriggerManager> create();

    ~CKeyTriggerManager() override;
    CKeyTriggerManager(const CKeyTriggerManager&) = delete;
    CKeyTriggerManager& operator=(const CKeyTriggerManager&) = delete;

    // A trigger added twice is registered twice.
    void addTrigger(P<IKeyTrigger> trigger);
    // Removes the last registration of the trigger; nothing when it has none.
    void removeTrigger(IKeyTrigger* trigger);
    // A key that is already held is ignored, so key repeat does nothing.
    void keyDown(int32_t keyID);
    void keyUp(int32_t keyID);
    // Forgets the held keys and sends every registration back to the start,
    // without evaluating.
    void releaseAllKeys();

    void work() override;
    int64_t getLastWorkTime() override;
    int32_t getWorkInterval() override;
    // The manager does not track who drives it.
    void addWorkerManager(IWorkerManager* manager) override;
    bool removeWorkerManager(IWorkerManager* manager) override;

private:
    CKeyTriggerManager();

    // Matches the registrations against the held keys, then calls the
    // callbacks of the triggers that fired, the last fired first.
    void evaluate();
    bool isHeld(const IKeyCombination& combination) const;
    int32_t indexOfHeldKey(int32_t keyID) const;

    TSimpleArray<TriggerData*> m_triggers;
    P<IMutex> m_lock;
    int64_t m_lastWorkTime;
    TSimpleArray<DownKey> m_heldKeys;
};

}
