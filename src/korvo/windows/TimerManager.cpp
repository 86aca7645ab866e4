/*
 * Runs many timers on a single Win32 timer of one window. The scheduled timers stand in a linked
 * list sorted by due time, and the window's timer is armed for the first entry only. Its WM_TIMER
 * message leads to expire, which calls the callbacks of the timers that are due and arms again for
 * the new first entry. Each CTimer holds a reference to the manager and unschedules itself when it
 * is destroyed while running.
 */
#include "korvo/windows/TimerManager.h"

#include "korvo/Errors.h"
#include "korvo/System.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace korvo::win32 {

namespace {

int64_t nowMillis()
{
    return requireSystem()->getTimeMillis();
}

}

CTimerManager::CTimerManager()
{
    window.listeners.add(this);
}

CTimerManager::~CTimerManager()
{
    // Timers hold the manager, so none can still be scheduled.
    assert(!entries);
    while (SEntry* entry = entries) {
        entries = entry->next;
        delete entry;
    }
    window.listeners.remove(this);
    if (timerID != 0)
        KillTimer(window.hwnd, timerID);
    timerID = 0;
}

P<ITimer> CTimerManager::createTimer()
{
    return adopt<ITimer>(new CTimer(P<CTimerManager>(this)));
}

void CTimerManager::onMessage(UINT message, WPARAM, LPARAM)
{
    if (message == WM_TIMER && timerID != 0)
        expire();
}

bool CTimerManager::insert(SEntry* entry)
{
    SEntry** link = &entries;
    // Passing entries with an equal due time keeps timers that are due together in the order in
    // which they were inserted.
    while (*link && (*link)->dueTime <= entry->dueTime)
        link = &(*link)->next;
    entry->next = *link;
    *link = entry;
    // True when the entry became the first one: the window's timer is then set for a later time
    // and must be armed again.
    return link == &entries;
}

CTimerManager::SEntry* CTimerManager::unlink(CTimer* timer)
{
    for (SEntry** link = &entries; *link; link = &(*link)->next) {
        if ((*link)->timer == timer) {
            SEntry* entry = *link;
            *link = entry->next;
            entry->next = nullptr;
            return entry;
        }
    }
    return nullptr;
}

void CTimerManager::schedule(CTimer* timer)
{
    const int64_t now = nowMillis();
    auto* entry = new SEntry{now + timer->interval, timer, nullptr};
    if (insert(entry))
        arm(now);
}

void CTimerManager::unschedule(CTimer* timer)
{
    // The window's timer stays armed even if the first entry goes. A tick that finds nothing due
    // calls no one and arms for what is left.
    delete unlink(timer);
}

void CTimerManager::reschedule(CTimer* timer)
{
    // Asked before the entry is unlinked: when the first entry moves back, the window's timer no
    // longer fits the list, even though insert answers false.
    const bool wasFirst = entries && entries->timer == timer;
    SEntry* entry = unlink(timer);
    if (!entry) {
        schedule(timer);
        return;
    }
    const int64_t now = nowMillis();
    entry->dueTime = now + timer->interval;
    if (insert(entry) || wasFirst)
        arm(now);
}

void CTimerManager::arm(int64_t now)
{
    if (timerID != 0) {
        KillTimer(window.hwnd, timerID);
        timerID = 0;
    }
    if (!entries)
        return;
    // An overdue entry gives a negative delay, and -5 cast to UINT would wait 4294967291 ms, so
    // the delay is raised to the minimum.
    const int64_t delay =
        std::clamp<int64_t>(entries->dueTime - now, minimumDelayMillis, std::numeric_limits<int32_t>::max());
    m_armedDelay = delay;
    timerID = SetTimer(window.hwnd, managerTimerId, static_cast<UINT>(delay), nullptr);
}

void CTimerManager::expire()
{
    const int64_t now = nowMillis();
    const int64_t dueLimit = now + earlyMillis;
    // Keeps the timer, and through it this manager, alive while a callback drops the last other
    // reference. It is let go only after arm, the last use of the members.
    P<CTimer> timer;
    while (entries && entries->dueTime <= dueLimit) {
        SEntry* entry = entries;
        entries = entry->next;
        entry->next = nullptr;
        timer = entry->timer;
        if (timer->singleShot) {
            delete entry;
            // Cleared before the callbacks run, so that a callback can start the timer again and
            // have it scheduled.
            timer->running = false;
        } else {
            // At least 1 ms on: a due time that does not move would keep the
            // entry due and the pass would never end.
            const int64_t step = std::max<int64_t>(timer->interval, 1);
            // Missed ticks are not all made up for. With an interval of 10, a due time of 100 and
            // a limit of 175, the entry moves to 175, is called once more in this pass, and then
            // moves to 185.
            entry->dueTime = std::max(entry->dueTime + step, dueLimit);
            // Back in the list before the callbacks run, so that a callback can stop the timer or
            // change its interval.
            insert(entry);
        }
        callCallbacks(timer->callbacks, static_cast<ITimer*>(timer.get()));
    }
    arm(now);
    timer = nullptr;
}

CTimer::CTimer(P<CTimerManager> owner) : manager(std::move(owner))
{
}

CTimer::~CTimer()
{
    if (running)
        manager->unschedule(this);
    clearCallbacks(callbacks);
}

void CTimer::setInterval(int32_t milliseconds)
{
    // A running timer counts the new interval from now, not from its last tick.
    interval = milliseconds;
    if (running)
        manager->reschedule(this);
}

int32_t CTimer::getInterval()
{
    return interval;
}

CCallbackRecord*& CTimer::getCallbacks()
{
    return callbacks;
}

void CTimer::start(bool once)
{
    singleShot = once;
    // Starting a running timer changes only whether it repeats; its due time stays.
    if (!running) {
        running = true;
        manager->schedule(this);
    }
}

void CTimer::startOnce()
{
    start(true);
}

void CTimer::startRepeating()
{
    start(false);
}

void CTimer::stop()
{
    if (running) {
        manager->unschedule(this);
        running = false;
    }
}

bool CTimer::isRunning()
{
    return running;
}

}
