// The message queue of one thread: messages sent from other threads,
// posted messages, input messages, the quit flag, timers and the wait
// sources, with the one wait that blocks the thread.
//
// A queue is made the first time its thread needs one and lives while the
// thread or one of its windows holds it. Sending, posting and timer changes
// may come from any thread (under the queue's lock, then a write to its
// eventfd); retrieval, the wait and the sources belong to the owning
// thread.
#pragma once

#include "winapi/linux.h"
#include "winapi/user32.h"

#include <chrono>
#include <deque>
#include <future>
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

// A message made from the display's input, with the state it carries: the
// key it presses or releases and the character it makes, and the cursor's
// screen position (MSG::pt).
struct InputMessage {
    MSG message{};
    int virtualKey = 0;
    bool changesKey = false;
    bool keyDown = false;
    char32_t character = 0;
};

// A message sent from another thread; the sender waits for the answer.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::promise<LRESULT> answer;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    DWORD threadId() const { return m_threadId; }

    // Any thread.
    void post(const MSG& message);
    void send(const std::shared_ptr<SentMessage>& message);
    // Wakes the thread to look for windows to paint.
    void wakeForPaint();
    void postQuit(int exitCode);
    void setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);
    bool killTimer(HWND window, UINT_PTR id);
    // Drops the timers and posted messages of a destroyed window.
    void forgetWindow(HWND window);

    // Owning thread: the next message in the documented order, waiting in
    // the one wait when asked to block; false when none came.
    bool next(MSG& message, const MessageFilter& filter, Removal removal, Blocking blocking);

    // Owning thread: input from the display, after the posted messages.
    void postInput(const InputMessage& message);

    void addSource(WaitSource* source);
    void removeSource(WaitSource* source);

    // For a foreign main loop that runs in place of this queue's wait
    // (owning thread): the eventfd that wakes the queue, clearing it,
    // whether a message is waiting apart from WM_QUIT, the time to the
    // nearest timer (-1 for none), and the descriptors of the sources other
    // than `except`.
    int wakeupDescriptor() const { return m_eventFd; }
    void clearWakeups();
    bool hasMessagesBesideQuit();
    int millisecondsToNearestTimer();
    void sourceDescriptors(std::vector<pollfd>& fds, int& timeoutMs, const WaitSource* except);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT interval;
        TIMERPROC procedure;
        MonotonicClock::time_point due;
    };

    // Answers the messages other threads sent.
    void serveSentMessages();
    bool takePosted(MSG& message, const MessageFilter& filter, Removal removal);
    bool takeInput(MSG& message, const MessageFilter& filter, Removal removal);
    bool takePaint(MSG& message, const MessageFilter& filter);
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
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    // Owning thread only.
    std::deque<InputMessage> m_input;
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
