/*
 * Gathers everything a thread can receive and hands it out one message at a time. Other threads
 * store their entry under m_mutex and then write to the eventfd. The owning thread runs next(),
 * which answers sent messages, then tries posted messages, input, the quit flag, paints and due
 * timers, and sleeps in wait() when nothing fits. Paints and timer ticks are not stored as
 * messages but made at retrieval from window and timer state. A registry maps thread ids to
 * queues, so that one thread can find another's.
 */
#include "winapi/windowing/MessageQueue.h"

#include "winapi/windowing/InputRouting.h"
#include "winapi/windowing/Painting.h"
#include "winapi/windowing/WindowTable.h"
#include "winapi/winmm.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

#include <sys/eventfd.h>

namespace winapi {

namespace {

struct QueueRegistry {
    std::mutex mutex;
    // Weak references, so that an entry does not keep a queue alive; a lookup must lock the
    // pointer and expect null.
    std::unordered_map<DWORD, std::weak_ptr<MessageQueue>> queues;
};

// Lets the source add its descriptors; the smaller time-out wins.
void prepareSource(WaitSource& source, std::vector<pollfd>& fds, int& timeoutMs)
{
    int sourceTimeout = -1;
    source.prepare(fds, sourceTimeout);
    // A negative time-out means no limit, so a source's 20 replaces -1 or 50 but not 0: a poll
    // that must not block stays that way.
    if (sourceTimeout >= 0 && (timeoutMs < 0 || sourceTimeout < timeoutMs))
        timeoutMs = sourceTimeout;
}

QueueRegistry& registry()
{
    // Never destroyed: threads may still end while statics are torn down.
    static auto* queues = new QueueRegistry;
    return *queues;
}

// Forgets the thread's queue in the registry when the thread ends; windows
// may keep the queue itself alive a while longer.
struct ThreadQueue {
    std::shared_ptr<MessageQueue> queue;

    ~ThreadQueue()
    {
        if (!queue)
            return;
        auto& queues = registry();
        std::lock_guard lock(queues.mutex);
        const auto entry = queues.queues.find(queue->threadId());
        // A thread id can be used again, so the entry is erased only if it still names this queue
        // and not a newer thread's.
        if (entry != queues.queues.end() && entry->second.lock() == queue)
            queues.queues.erase(entry);
    }
};

thread_local ThreadQueue threadQueue;

}

bool MessageFilter::acceptsNumber(UINT message) const
{
    // Only two zeros together lift the limit, and both ends count: 5 to 7 takes 5, 6 and 7, while
    // 5 to 0 takes nothing.
    return (minimum == 0 && maximum == 0) || (minimum <= message && message <= maximum);
}

bool MessageFilter::acceptsWindow(HWND target) const
{
    if (window == nullptr)
        return true;
    // Needs its own test, because thread messages carry a null target, which would not equal the
    // marker below.
    if (window == threadMessagesOnly())
        return target == nullptr;
    return target == window;
}

MessageQueue::MessageQueue(DWORD threadId) : m_threadId(threadId)
{
    // Non-blocking, so that clearWakeups() returns at once when the counter is already zero.
    m_eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_eventFd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

MessageQueue::~MessageQueue()
{
    close(m_eventFd);
}

void MessageQueue::post(const MSG& message)
{
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(message);
    }
    // Written after the message is stored and the lock released, so the woken thread finds the
    // message and need not wait for the lock.
    wake();
}

void MessageQueue::send(const std::shared_ptr<SentMessage>& message)
{
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back(message);
    }
    wake();
}

void MessageQueue::wakeForPaint()
{
    wake();
}

void MessageQueue::postInput(const InputMessage& message)
{
    m_input.push_back(message);
    wake();
}

void MessageQueue::serveSentMessages()
{
    // Takes one message per turn, so those that arrive while a procedure runs are still answered
    // in this call, in order of arrival.
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(m_mutex);
            if (m_sent.empty())
                return;
            sent = m_sent.front();
            m_sent.pop_front();
        }
        // Called without the lock, because the procedure may post to this same queue and m_mutex
        // cannot be locked twice. Setting the answer releases the sender blocked in SendMessageW.
        sent->answer.set_value(callProcedure(sent->window, sent->message, sent->wParam, sent->lParam));
    }
}

void MessageQueue::postQuit(int exitCode)
{
    {
        std::lock_guard lock(m_mutex);
        // A flag and not a queued message, so WM_QUIT comes after matching posted messages, even
        // those posted later. A second call before retrieval just replaces the exit code.
        m_quit = true;
        m_exitCode = exitCode;
    }
    wake();
}

void MessageQueue::setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure)
{
    const auto due = MonotonicClock::now() + std::chrono::milliseconds(interval);
    {
        std::lock_guard lock(m_mutex);
        // Window and id together name a timer; setting an existing one replaces its interval and
        // procedure and restarts its deadline.
        const auto timer = std::find_if(m_timers.begin(), m_timers.end(),
                                        [&](const Timer& t) { return t.window == window && t.id == id; });
        if (timer != m_timers.end())
            *timer = Timer{window, id, interval, procedure, due};
        else
            m_timers.push_back(Timer{window, id, interval, procedure, due});
    }
    // A thread blocked on a later deadline must see the new one.
    wake();
}

bool MessageQueue::killTimer(HWND window, UINT_PTR id)
{
    std::lock_guard lock(m_mutex);
    // A due timer is not queued as a message, so erasing it also cancels a tick that was due but
    // not yet retrieved.
    return std::erase_if(m_timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void MessageQueue::forgetWindow(HWND window)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
    std::erase_if(m_posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(m_input, [&](const InputMessage& m) { return m.message.hwnd == window; });
    std::erase_if(m_sent, [&](const std::shared_ptr<SentMessage>& m) {
        if (m->window != window)
            return false;
        // The sender is blocked on this answer; 0 lets it go on although the procedure will not
        // run.
        m->answer.set_value(0);
        return true;
    });
}

bool MessageQueue::next(MSG& message, const MessageFilter& filter, Removal removal, Blocking blocking)
{
    bool sourcesPolled = false;
    // Each turn starts again from the sent messages, because a wait or a source's dispatch may
    // have added something that ranks before paints and timers. Even a call that must not block
    // polls the sources once, with time-out 0, before it gives up.
    for (;;) {
        serveSentMessages();
        if (takePosted(message, filter, removal) || takeInput(message, filter, removal)
            || takeQuit(message, filter, removal))
            return true;
        if (!sourcesPolled) {
            // Ready sources come before paints and timers and may post
            // messages.
            wait(Blocking::no, filter);
            sourcesPolled = true;
            continue;
        }
        if (takePaint(message, filter) || takeDueTimer(message, filter, removal))
            return true;
        if (blocking == Blocking::no)
            return false;
        // The filter goes along so that a due timer it refuses does not end the wait at once and
        // make this loop spin.
        wait(Blocking::yes, filter);
    }
}

bool MessageQueue::takePosted(MSG& message, const MessageFilter& filter, Removal removal)
{
    std::lock_guard lock(m_mutex);
    // Finds the oldest match; messages the filter refuses keep their place for a later call.
    const auto found = std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& m) {
        return filter.acceptsWindow(m.hwnd) && filter.acceptsNumber(m.message);
    });
    if (found == m_posted.end())
        return false;
    message = *found;
    if (removal == Removal::remove)
        m_posted.erase(found);
    return true;
}

bool MessageQueue::takeInput(MSG& message, const MessageFilter& filter, Removal removal)
{
    const auto found = std::find_if(m_input.begin(), m_input.end(), [&](const InputMessage& m) {
        return filter.acceptsWindow(m.message.hwnd) && filter.acceptsNumber(m.message.message);
    });
    if (found == m_input.end())
        return false;
    message = found->message;
    if (removal == Removal::remove) {
        // Copied first, because the erase ends the life of the element. The input is reported as
        // retrieved on removal, not when it is merely peeked at.
        const InputMessage taken = *found;
        m_input.erase(found);
        inputMessageRetrieved(taken);
    }
    return true;
}

bool MessageQueue::takePaint(MSG& message, const MessageFilter& filter)
{
    const HWND window = windowNeedingPaint(filter);
    if (!window)
        return false;
    // Stays until the window is painted.
    message = MSG{window, WM_PAINT, 0, 0, messageTime(), {}};
    return true;
}

bool MessageQueue::takeQuit(MSG& message, const MessageFilter& filter, Removal removal)
{
    std::lock_guard lock(m_mutex);
    // The window part of the filter is not asked, so a retrieval for a single window still sees
    // the quit.
    if (!m_quit || !filter.acceptsNumber(WM_QUIT))
        return false;
    // The cast through intptr_t keeps the sign, so an exit code of -1 sets all bits of wParam.
    message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(static_cast<intptr_t>(m_exitCode)), 0, messageTime(), {}};
    if (removal == Removal::remove)
        m_quit = false;
    return true;
}

bool MessageQueue::takeDueTimer(MSG& message, const MessageFilter& filter, Removal removal)
{
    if (!filter.acceptsNumber(WM_TIMER))
        return false;
    const auto now = MonotonicClock::now();
    std::lock_guard lock(m_mutex);
    Timer* earliest = nullptr;
    // The longest overdue timer goes first. Each removal moves a timer's deadline forward, so one
    // with a short interval cannot starve the others.
    for (Timer& timer : m_timers) {
        if (timer.due <= now && filter.acceptsWindow(timer.window) && (!earliest || timer.due < earliest->due))
            earliest = &timer;
    }
    if (!earliest)
        return false;
    // lParam carries the procedure to DispatchMessageW. The next deadline counts from now, so
    // missed ticks are not made up: a timer with interval 10, due at 100 and taken at 135, is due
    // again at 145.
    message = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->procedure),
                  messageTime(),    {}};
    // At least 1 ms, so that an interval of 0 cannot keep the timer due.
    if (removal == Removal::remove)
        earliest->due = now + std::chrono::milliseconds(std::max<UINT>(earliest->interval, 1));
    return true;
}

void MessageQueue::clearWakeups()
{
    uint64_t wakeups = 0;
    // One read returns the whole count and resets it to zero, however many wakeups came. On a zero
    // counter it fails with EAGAIN, which ends the loop just as success does.
    while (read(m_eventFd, &wakeups, sizeof wakeups) < 0 && errno == EINTR) {
    }
}

bool MessageQueue::hasMessagesBesideQuit()
{
    const MessageFilter everything{nullptr, 0, 0};
    {
        std::lock_guard lock(m_mutex);
        if (!m_posted.empty() || !m_sent.empty())
            return true;
        const auto now = MonotonicClock::now();
        if (std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.due <= now; }))
            return true;
    }
    // Asked after m_mutex is released, because windowNeedingPaint() takes the window table's lock;
    // the two are not held together here.
    return !m_input.empty() || windowNeedingPaint(everything) != nullptr;
}

int MessageQueue::millisecondsToNearestTimer()
{
    return millisecondsToNearestTimer(MessageFilter{nullptr, 0, 0});
}

void MessageQueue::sourceDescriptors(std::vector<pollfd>& fds, int& timeoutMs, const WaitSource* except)
{
    // Loops over a copy, so that a source's prepare() may add or remove sources.
    for (WaitSource* source : std::vector<WaitSource*>(m_sources)) {
        if (source != except)
            prepareSource(*source, fds, timeoutMs);
    }
}

int MessageQueue::millisecondsToNearestTimer(const MessageFilter& filter)
{
    if (!filter.acceptsNumber(WM_TIMER))
        return -1;
    std::lock_guard lock(m_mutex);
    std::optional<MonotonicClock::time_point> nearest;
    for (const Timer& timer : m_timers) {
        if (filter.acceptsWindow(timer.window) && (!nearest || timer.due < *nearest))
            nearest = timer.due;
    }
    if (!nearest)
        return -1;
    const auto remaining = *nearest - MonotonicClock::now();
    // A deadline in the past must give 0, since a negative time-out would make poll wait without
    // limit.
    if (remaining <= MonotonicClock::duration::zero())
        return 0;
    // Rounded up, so the wait never ends just before the deadline.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    // 1.2 ms left give 2. The cap matters because an interval can exceed INT_MAX, and the cast
    // could then turn it negative.
    return static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, INT_MAX));
}

void MessageQueue::wait(Blocking blocking, const MessageFilter& filter)
{
    std::vector<pollfd> fds{pollfd{m_eventFd, POLLIN, 0}};
    int timeout = blocking == Blocking::yes ? millisecondsToNearestTimer(filter) : 0;

    // A copy, since a dispatch below may change m_sources.
    const std::vector<WaitSource*> sources = m_sources;
    // starts[i] and starts[i + 1] bound the descriptors of source i. Offsets stay valid when fds
    // reallocates. With the eventfd at 0, sources that add two and one descriptors give 1, 3, 4.
    std::vector<size_t> starts;
    starts.reserve(sources.size() + 1);
    for (WaitSource* source : sources) {
        starts.push_back(fds.size());
        prepareSource(*source, fds, timeout);
    }
    starts.push_back(fds.size());

    if (poll(fds.data(), fds.size(), timeout) < 0) {
        // Interrupted: report nothing ready; the caller looks again.
        for (pollfd& fd : fds)
            fd.revents = 0;
    }

    // Cleared before the caller looks at the queue again: a message stored before this read is
    // found by that look, and one stored later makes the eventfd readable again.
    clearWakeups();

    for (size_t i = 0; i < sources.size(); ++i) {
        // A source removed by an earlier dispatch is not called.
        if (std::find(m_sources.begin(), m_sources.end(), sources[i]) == m_sources.end())
            continue;
        // Called even when none of its descriptors is ready, as its time-out may have ended the
        // poll.
        sources[i]->dispatch(fds.data() + starts[i], starts[i + 1] - starts[i]);
    }
}

void MessageQueue::wake()
{
    const uint64_t one = 1;
    // If the counter is full the write fails, but the descriptor is then readable anyway, so the
    // thread still wakes.
    while (write(m_eventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void MessageQueue::addSource(WaitSource* source)
{
    // A source listed twice would be dispatched twice per wait. The queue does not own the
    // pointer, which must stay valid until it is removed.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void MessageQueue::removeSource(WaitSource* source)
{
    std::erase(m_sources, source);
}

std::shared_ptr<MessageQueue> currentQueue()
{
    if (!threadQueue.queue) {
        const DWORD threadId = GetCurrentThreadId();
        auto queue = std::make_shared<MessageQueue>(threadId);
        auto& queues = registry();
        std::lock_guard lock(queues.mutex);
        queues.queues[threadId] = queue;
        threadQueue.queue = std::move(queue);
    }
    return threadQueue.queue;
}

std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId)
{
    auto& queues = registry();
    std::lock_guard lock(queues.mutex);
    const auto entry = queues.queues.find(threadId);
    // Null both for a thread that has made no queue and for one whose queue is gone.
    return entry == queues.queues.end() ? nullptr : entry->second.lock();
}

std::shared_ptr<MessageQueue> queueOfWindowOrThread(HWND window)
{
    return window ? routeOfWindow(window).queue : currentQueue();
}

DWORD messageTime()
{
    return timeGetTime();
}

void addWaitSource(WaitSource* source)
{
    currentQueue()->addSource(source);
}

void removeWaitSource(WaitSource* source)
{
    currentQueue()->removeSource(source);
}

}
