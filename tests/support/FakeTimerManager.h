// A timer manager for tests: its timers never run by themselves; a test
// fires them with fire(). The manager lists the timers that are alive, in
// the order they were made, so a test sees when their holders drop them.
// ScopedTimerManager publishes one as ITimerManager::global for a scope.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Timer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

class CFakeTimerManager;

class CFakeTimer : public korvo::CObject, public korvo::ITimer {
public:
    explicit CFakeTimer(CFakeTimerManager* manager);
    ~CFakeTimer() override;
    CFakeTimer(const CFakeTimer&) = delete;
    CFakeTimer& operator=(const CFakeTimer&) = delete;

    bool repeating = false;

    // One expiry, as the manager would run it: the callbacks, newest first,
    // with the timer alive for the walk. A one-shot timer stops first.
    void fire()
    {
        const korvo::P<CFakeTimer> self(this);
        if (!repeating)
            m_running = false;
        korvo::callCallbacks(m_callbacks, static_cast<korvo::ITimer*>(this));
    }

    void setInterval(int32_t milliseconds) override { m_interval = milliseconds; }
    int32_t getInterval() override { return m_interval; }
    korvo::CCallbackRecord*& getCallbacks() override { return m_callbacks; }
    void startOnce() override
    {
        repeating = false;
        m_running = true;
    }
    void startRepeating() override
    {
        repeating = true;
        m_running = true;
    }
    void stop() override { m_running = false; }
    bool isRunning() override { return m_running; }

private:
    korvo::P<CFakeTimerManager> m_manager;
    int32_t m_interval = 100;
    bool m_running = false;
    korvo::CCallbackRecord* m_callbacks = nullptr;
};

class CFakeTimerManager : public korvo::CObject, public korvo::ITimerManager {
public:
    // Alive, oldest first; not owned.
    std::vector<CFakeTimer*> timers;

    korvo::P<korvo::ITimer> createTimer() override { return korvo::adopt<korvo::ITimer>(new CFakeTimer(this)); }
};

inline CFakeTimer::CFakeTimer(CFakeTimerManager* manager) : m_manager(manager)
{
    manager->timers.push_back(this);
}

inline CFakeTimer::~CFakeTimer()
{
    korvo::clearCallbacks(m_callbacks);
    auto& timers = m_manager->timers;
    timers.erase(std::find(timers.begin(), timers.end(), this));
}

class ScopedTimerManager {
public:
    ScopedTimerManager() : m_previous(korvo::ITimerManager::global) { korvo::ITimerManager::global = manager; }
    ~ScopedTimerManager() { korvo::ITimerManager::global = m_previous; }
    ScopedTimerManager(const ScopedTimerManager&) = delete;
    ScopedTimerManager& operator=(const ScopedTimerManager&) = delete;

    const korvo::P<CFakeTimerManager> manager = korvo::adopt(new CFakeTimerManager);

private:
    korvo::P<korvo::ITimerManager> m_previous;
};

}
