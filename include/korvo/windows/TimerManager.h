// CTimerManager: the framework's timer service. Any number of CTimer objects
// share one Win32 timer on the manager's message window, always set to the
// earliest due time; a WM_TIMER runs the expiry pass, which calls the due
// timers' callbacks and sets the Win32 timer again.
//
//     entries -> [due 1200, A] -> [due 1200, B] -> [due 1500, C] -> null
//
// Entries are sorted by due time (milliseconds of ISystem::getTimeMillis),
// equal ones in the order they were scheduled; a running timer has exactly
// one entry, a stopped one none. Entries hold no reference: a timer holds its
// manager and removes its entry when it dies. Main thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Timer.h"
#include "korvo/windows/MessageWindow.h"

#include <cstdint>

namespace korvo::win32 {

class CTimer;

class CTimerManager : public CObject, public ITimerManager, public CMessageWindow::IMessageListener {
public:
    struct SEntry {
        int64_t dueTime = 0;
        CTimer* timer = nullptr;
        SEntry* next = nullptr;
    };

    static constexpr UINT_PTR managerTimerId = 17;
    // Due times this close ahead count as due.
    static constexpr int64_t earlyMillis = 5;
    // The shortest delay the Win32 timer is set to.
    static constexpr int64_t minimumDelayMillis = 10;

    CTimerManager();
    ~CTimerManager() override;

    P<ITimer> createTimer() override;
    // WM_TIMER while the Win32 timer is set runs the expiry pass.
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // For CTimer.
    void schedule(CTimer* timer);
    void unschedule(CTimer* timer);
    void reschedule(CTimer* timer);

    // The delay the Win32 timer was last set to; -1 before the first time.
    int64_t getArmedDelay() const { return m_armedDelay; }

    SEntry* entries = nullptr;
    UINT_PTR timerID = 0;
    CMessageWindow window;

private:
    // Links the entry before the first later one; true when it is first.
    bool insert(SEntry* entry);
    // Unlinks the timer's entry; null when it has none.
    SEntry* unlink(CTimer* timer);
    void arm(int64_t now);
    void expire();

    int64_t m_armedDelay = -1;
};

class CTimer : public CObject, public ITimer {
public:
    explicit CTimer(P<CTimerManager> owner);
    ~CTimer() override;

    void setInterval(int32_t milliseconds) override;
    int32_t getInterval() override;
    CCallbackRecord*& getCallbacks() override;
    void startOnce() override;
    void startRepeating() override;
    void stop() override;
    bool isRunning() override;

    P<CTimerManager> manager;
    int32_t interval = 100;
    bool singleShot = false;
    bool running = false;
    CCallbackRecord* callbacks = nullptr;

private:
    // Sets the kind; schedules the timer when it is not running yet.
    void start(bool once);
};

}
