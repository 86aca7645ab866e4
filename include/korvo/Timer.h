// Framework timers: one-shot or periodic timers that call a callback list on
// the main thread. Timers come from the timer manager the platform package
// publishes in ITimerManager::global; a timer keeps its manager alive.
//
//     P<ITimer> timer = createTimer();
//     addCallback(timer->getCallbacks(), makeMethodCallback(this, &CView::onBlink));
//     timer->setInterval(500);
//     timer->startRepeating();
//
// Callbacks get the timer's ITimer face as the sender. Main thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

struct CCallbackRecord;

class ITimer : public virtual IBase {
public:
    // Milliseconds, taken without a range test; a running timer is
    // rescheduled from now.
    virtual void setInterval(int32_t milliseconds) = 0;
    virtual int32_t getInterval() = 0;
    // The timer's callback list; edit it with addCallback and removeCallback.
    virtual CCallbackRecord*& getCallbacks() = 0;
    // On a running timer these only change whether it fires once or on.
    virtual void startOnce() = 0;
    virtual void startRepeating() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
};

class ITimerManager : public virtual IBase {
public:
    // A new stopped timer: interval 100 ms, no callbacks.
    virtual P<ITimer> createTimer() = 0;

    // Set while the platform package provides the service; null otherwise.
    static P<ITimerManager> global;
    // The name under which packages require and release the global.
    static constexpr const char* globalName = "korvo::ITimerManager::global";
};

// createTimer of ITimerManager::global; throws CError while it is null.
P<ITimer> createTimer();

}
