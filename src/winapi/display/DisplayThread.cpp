// Starting GTK on the display thread, and GLib's main context hosted in
// that thread's message wait.
//
// Our wait is the only loop: the GLib host below is one wait source, which
// runs GLib's prepare and query before the wait (its descriptors join our
// poll, the smaller time-out wins) and check and dispatch after it. When
// GTK or a dialog runs a nested GLib loop instead, the bridge source keeps
// our queue served from inside it: it polls our eventfd and the other wait
// sources, takes our nearest timer as its time-out, and dispatches one
// non-blocking pass of our messages. It stays quiet while our own wait runs
// GLib's prepare and check, so that messages are never taken behind the
// back of a GetMessageW that is about to return.
#include "winapi/display/HostedWidgets.h"
#include "winapi/windowing/Display.h"

#include "winapi/linux.h"
#include "winapi/windowing/MessageQueue.h"

#include <atomic>
#include <cstdlib>
#include <gtk/gtk.h>
#include <mutex>
#include <vector>

namespace winapi::display {

namespace {

// Messages one pass of the bridge dispatches at most, so that GLib's own
// sources get their turn.
constexpr int bridgePassLimit = 64;

std::mutex startMutex;
std::atomic<DWORD> displayThread{0};
bool startFailed = false;

std::mutex screenMutex;
RECT cachedScreen{};
RECT cachedWorkArea{};
bool screenKnown = false;

// True while our own wait runs GLib's prepare or check.
thread_local bool ourWaitPolls = false;

class WaitPolling {
public:
    WaitPolling() { ourWaitPolls = true; }
    ~WaitPolling() { ourWaitPolls = false; }
    WaitPolling(const WaitPolling&) = delete;
    WaitPolling& operator=(const WaitPolling&) = delete;
};

void handleEvent(GdkEvent* event, gpointer);

class GlibHost final : public WaitSource {
public:
    GlibHost() : m_context(g_main_context_default()) {}

    void prepare(std::vector<pollfd>& fds, int& timeoutMs) override
    {
        const WaitPolling polling;
        // Another toolkit's event loop on this thread may have put GTK's own
        // handler back (the general GUI library does when it yields).
        gdk_event_handler_set(handleEvent, nullptr, nullptr);
        m_generations.push_back(++m_latestGeneration);
        gint priority = 0;
        const bool ready = g_main_context_prepare(m_context, &priority);
        gint glibTimeout = -1;
        gint count = 0;
        for (;;) {
            count = g_main_context_query(m_context, priority, &glibTimeout, m_glibFds.data(),
                                         static_cast<gint>(m_glibFds.size()));
            if (count <= static_cast<gint>(m_glibFds.size()))
                break;
            m_glibFds.resize(static_cast<size_t>(count));
        }
        m_glibFds.resize(static_cast<size_t>(count));
        m_priority = priority;
        for (const GPollFD& fd : m_glibFds)
            fds.push_back(pollfd{fd.fd, static_cast<short>(fd.events), 0});
        if (ready)
            timeoutMs = 0;
        else if (glibTimeout >= 0)
            timeoutMs = glibTimeout;
    }

    void dispatch(const pollfd* fds, size_t count) override
    {
        const unsigned generation = m_generations.empty() ? 0 : m_generations.back();
        if (!m_generations.empty())
            m_generations.pop_back();
        // A nested wait prepared the context again since: its state is gone.
        if (generation != m_latestGeneration || count != m_glibFds.size())
            return;
        for (size_t i = 0; i < count; ++i)
            m_glibFds[i].revents = static_cast<gushort>(fds[i].revents);
        bool dispatchable = false;
        {
            const WaitPolling polling;
            dispatchable =
                g_main_context_check(m_context, m_priority, m_glibFds.data(), static_cast<gint>(m_glibFds.size()));
        }
        if (dispatchable)
            g_main_context_dispatch(m_context);
    }

private:
    GMainContext* m_context;
    std::vector<GPollFD> m_glibFds;
    gint m_priority = 0;
    std::vector<unsigned> m_generations;
    unsigned m_latestGeneration = 0;
};

struct BridgeSource {
    GSource source;
    MessageQueue* queue;
    WaitSource* host;
    std::vector<pollfd>* polled;
    std::vector<gpointer>* tags;
};

// Registers the descriptors to poll when they differ from those of the last
// pass.
void syncDescriptors(BridgeSource& bridge, std::vector<pollfd> wanted)
{
    const bool same = wanted.size() == bridge.polled->size()
        && std::equal(wanted.begin(), wanted.end(), bridge.polled->begin(),
                      [](const pollfd& a, const pollfd& b) { return a.fd == b.fd && a.events == b.events; });
    if (same)
        return;
    for (gpointer tag : *bridge.tags)
        g_source_remove_unix_fd(&bridge.source, tag);
    bridge.tags->clear();
    for (const pollfd& fd : wanted)
        bridge.tags->push_back(g_source_add_unix_fd(&bridge.source, fd.fd, static_cast<GIOCondition>(fd.events)));
    *bridge.polled = std::move(wanted);
}

gboolean bridgePrepare(GSource* source, gint* timeout)
{
    auto& bridge = *reinterpret_cast<BridgeSource*>(source);
    *timeout = -1;
    if (ourWaitPolls) {
        // Our wait polls these itself; GLib would count a ready descriptor
        // as the bridge being ready and dispatch it behind our wait's back.
        syncDescriptors(bridge, {});
        return FALSE;
    }
    int timeoutMs = bridge.queue->millisecondsToNearestTimer();
    std::vector<pollfd> wanted{pollfd{bridge.queue->wakeupDescriptor(), POLLIN, 0}};
    bridge.queue->sourceDescriptors(wanted, timeoutMs, bridge.host);
    syncDescriptors(bridge, std::move(wanted));
    if (bridge.queue->hasMessagesBesideQuit()) {
        *timeout = 0;
        return TRUE;
    }
    *timeout = timeoutMs;
    return FALSE;
}

gboolean bridgeCheck(GSource* source)
{
    auto& bridge = *reinterpret_cast<BridgeSource*>(source);
    if (ourWaitPolls)
        return FALSE;
    for (gpointer tag : *bridge.tags) {
        if (g_source_query_unix_fd(source, tag) != 0)
            return TRUE;
    }
    return bridge.queue->hasMessagesBesideQuit();
}

// Takes the next message, leaving WM_QUIT for the loop outside.
bool takeMessageBesideQuit(MSG& message)
{
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    if (message.message != WM_QUIT)
        return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
    return PeekMessageW(&message, nullptr, 0, WM_QUIT - 1, PM_REMOVE)
        || PeekMessageW(&message, nullptr, WM_QUIT + 1, 0xFFFFFFFFu, PM_REMOVE);
}

gboolean bridgeDispatch(GSource* source, GSourceFunc, gpointer)
{
    auto& bridge = *reinterpret_cast<BridgeSource*>(source);
    bridge.queue->clearWakeups();
    MSG message{};
    for (int i = 0; i < bridgePassLimit && takeMessageBesideQuit(message); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return G_SOURCE_CONTINUE;
}

void bridgeFinalize(GSource* source)
{
    auto& bridge = *reinterpret_cast<BridgeSource*>(source);
    delete bridge.polled;
    delete bridge.tags;
}

GSourceFuncs bridgeFunctions = {bridgePrepare, bridgeCheck, bridgeDispatch, bridgeFinalize, nullptr, nullptr};

void attachBridge(MessageQueue& queue, WaitSource& host)
{
    GSource* source = g_source_new(&bridgeFunctions, sizeof(BridgeSource));
    auto& bridge = *reinterpret_cast<BridgeSource*>(source);
    bridge.queue = &queue;
    bridge.host = &host;
    bridge.polled = new std::vector<pollfd>;
    bridge.tags = new std::vector<gpointer>;
    g_source_set_can_recurse(source, TRUE);
    g_source_set_name(source, "winapi message queue");
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

// GTK 3 holds the last pointer motion back until a frame clock flushes the
// event queue, and asks for that flush only when the motion arrives alone
// in the queue: a move that came behind another event waited for the next
// frame, which may never come. Every event therefore asks its window's
// clock for a flush, which hands over what was held back.
void handleEvent(GdkEvent* event, gpointer)
{
    if (isForGtk(event))
        gtk_main_do_event(event);
    GdkWindow* window = event->any.window;
    if (!window || gdk_window_is_destroyed(window))
        return;
    if (GdkFrameClock* clock = gdk_window_get_frame_clock(window))
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
}

void readScreen()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return;
    GdkRectangle geometry;
    GdkRectangle workArea;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workArea);
    std::lock_guard lock(screenMutex);
    cachedScreen = RECT{geometry.x, geometry.y, geometry.x + geometry.width, geometry.y + geometry.height};
    cachedWorkArea = RECT{workArea.x, workArea.y, workArea.x + workArea.width, workArea.y + workArea.height};
    screenKnown = true;
}

}

bool startOnThisThread()
{
    const DWORD thread = GetCurrentThreadId();
    std::lock_guard lock(startMutex);
    if (displayThread != 0)
        return displayThread == thread;
    if (startFailed)
        return false;
    // The X11 backend unless the environment asks for another.
    setenv("GDK_BACKEND", "x11", 0);
    if (!gtk_init_check(nullptr, nullptr)) {
        startFailed = true;
        return false;
    }
    gdk_event_handler_set(handleEvent, nullptr, nullptr);
    g_main_context_acquire(g_main_context_default());
    std::shared_ptr<MessageQueue> queue = currentQueue();
    // Lives as long as the process: GTK cannot be started again.
    static GlibHost* host = new GlibHost;
    queue->addSource(host);
    attachBridge(*queue, *host);
    displayThread = thread;
    readScreen();
    return true;
}

bool isDisplayThread()
{
    return displayThread != 0 && displayThread == GetCurrentThreadId();
}

bool screenRects(RECT& screen, RECT& workArea)
{
    if (displayThread == 0)
        startOnThisThread();
    if (isDisplayThread())
        readScreen();
    std::lock_guard lock(screenMutex);
    if (!screenKnown)
        return false;
    screen = cachedScreen;
    workArea = cachedWorkArea;
    return true;
}

bool pointerPosition(POINT& point)
{
    if (!isDisplayThread())
        return false;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return false;
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    point = POINT{x, y};
    return true;
}

}
