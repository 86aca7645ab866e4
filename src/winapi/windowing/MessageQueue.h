// The message queue of one thread: posted messages, the quit flag, timers
// and the wait sources, with the one wait that blocks the thread.
//
// A queue is made the first time its thread needs one and lives while the
// thread or one of its windows holds it. Posting and timer changes may come
// from any thread (under the queue's lock, then a write to its eventfd);
// retrieval, the wait and the sources belong to the owning thread.
#pragma once

#include "winapi/linux.h"
#include "winapi/user32.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace winapi {

using MonotonicClock = std::chrono::steady_clock;

// The filter window that takes only messages posted to no window.
inline HWND threadMessagesOnly()
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
}

// Which messages a retrieval takes.
struct MessageFilter {
    HWND window;
    UINT minimum;
    UINT maximum;

    bool acceptsNumber(UINT message) const;
    // `window` is the message's target; null for a thread message.
    bool acceptsWindow(HWND target) const;
};

enum class Removal { keep, remove };
enum class Blocking { no, yes };

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    DWORD threadId() const { return m_threadId; }

    // Any thread.
    void post(const MSG& message);
    void postQuit(int exitCode);
    void setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);
    bool killTimer(HWND window, UINT_PTR id);
    // Drops the timers and posted messages of a destroyed window.
    void forgetWindow(HWND window);

    // Owning thread: the next message in the documented order, waiting in
    // the one wait when asked to block; false when none came.
    bool next(MSG& message, const MessageFilter& filter, Removal removal, Blocking blocking);

    void addSource(WaitSource* source);
    void removeSource(WaitSource* source);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT interval;
        TIMERPROC procedure;
        MonotonicClock::time_point due;
    };

    bool takePosted(MSG& message, const MessageFilter& filter, Removal removal);
    bool takeQuit(MSG& message, const MessageFilter& filter, Removal removal);
    bool takeDueTimer(MSG& message, const MessageFilter& filter, Removal removal);
    // The one wait: polls the eventfd, the sources and the nearest timer
    // deadline, then lets the sources dispatch.
    void wait(Blocking blocking, const MessageFilter& filter);
    // To the earliest timer the filter takes; -1 when there is none.
    int millisecondsToNearestTimer(const MessageFilter& filter);
    void wake();

    const DWORD m_threadId;
    int m_eventFd = -1;
    std::mutex m_mutex;
    std::deque<MSG> m_posted;
    bool m_quit = false;
    int m_exitCode = 0;
    std::vector<Timer> m_timers;
    std::vector<WaitSource*> m_sources;
};

// The calling thread's queue, made on first use.
std::shared_ptr<MessageQueue> currentQueue();
// The queue of a thread that has one.
std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId);

// Supplied by the window table.
struct WindowRoute {
    std::shared_ptr<MessageQueue> queue;
    WNDPROC procedure;
};
// The queue and procedure of a live window; no queue (and
// ERROR_INVALID_WINDOW_HANDLE) otherwise.
WindowRoute routeOfWindow(HWND window);

// The queue of a live window, or the calling thread's for a null window;
// null (with ERROR_INVALID_WINDOW_HANDLE) for a window that is not live.
std::shared_ptr<MessageQueue> queueOfWindowOrThread(HWND window);

DWORD messageTime();

}
