/*
 * Keeps a mount monitor for a thread from the creation of its first top-level window until the
 * last one is destroyed. The monitor is a source of the thread's message queue: it hands its
 * descriptor to the queue's poll, and when that signals, it compares a fresh set of volume mount
 * points with the remembered one. Differences go straight to the window procedures as
 * WM_DEVICECHANGE. checkMountChanges runs the same comparison without waiting for a signal. The
 * count and the monitor are thread_local, so they need no lock.
 */
#include "winapi/windowing/DeviceBroadcast.h"

#include "winapi/windowing/MessageQueue.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace winapi {

namespace {

std::set<std::string> volumeMountPoints()
{
    std::set<std::string> points;
    for (const MountEntry& entry : readMountTable()) {
        if (entry.volume)
            points.insert(entry.mountPoint);
    }
    return points;
}

void sendVolumeChange(WPARAM event)
{
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    for (HWND window : topLevelWindowsOfThread()) {
        // Looked up just before each call, since an earlier procedure may have destroyed this
        // window; a window without a procedure is skipped.
        if (const WindowRoute route = routeOfWindow(window); route.procedure)
            route.procedure(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
    }
}

// Polls /proc/self/mountinfo, which reports a change of the mount table as
// an exceptional condition.
class MountMonitor final : public WaitSource {
public:
    MountMonitor() : m_queue(currentQueue()), m_volumes(volumeMountPoints())
    {
        m_fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_queue->addSource(this);
    }

    ~MountMonitor() override
    {
        // Unregistered before the close, so the queue never polls a closed descriptor.
        m_queue->removeSource(this);
        if (m_fd >= 0)
            close(m_fd);
    }

    MountMonitor(const MountMonitor&) = delete;
    MountMonitor& operator=(const MountMonitor&) = delete;

    void prepare(std::vector<pollfd>& fds, int&) override
    {
        if (m_fd >= 0)
            fds.push_back(pollfd{m_fd, POLLPRI, 0});
    }

    void dispatch(const pollfd* fds, size_t count) override
    {
        if (count == 1 && (fds[0].revents & (POLLPRI | POLLERR)) != 0)
            check();
    }

    // Tells the windows about every volume that came or went since the
    // last look.
    void check()
    {
        std::set<std::string> now = volumeMountPoints();
        const bool arrived = std::any_of(now.begin(), now.end(),
                                         [&](const std::string& point) { return !m_volumes.contains(point); });
        const bool removed = std::any_of(m_volumes.begin(), m_volumes.end(),
                                         [&](const std::string& point) { return !now.contains(point); });
        // Stored before anything is sent: a procedure that triggers another check then compares
        // with the new set and does not announce the same change twice.
        m_volumes = std::move(now);
        if (removed)
            sendVolumeChange(DBT_DEVICEREMOVECOMPLETE);
        if (arrived)
            sendVolumeChange(DBT_DEVICEARRIVAL);
    }

private:
    std::shared_ptr<MessageQueue> m_queue;
    std::set<std::string> m_volumes;
    int m_fd = -1;
};

struct ThreadMonitor {
    int topLevelWindows = 0;
    std::unique_ptr<MountMonitor> monitor;
};

thread_local ThreadMonitor threadMonitor;

}

void topLevelWindowCreated()
{
    if (threadMonitor.topLevelWindows++ == 0)
        threadMonitor.monitor = std::make_unique<MountMonitor>();
}

void topLevelWindowDestroyed()
{
    // The test for a positive count keeps an unmatched call from driving it below zero, which
    // would upset the next start.
    if (threadMonitor.topLevelWindows > 0 && --threadMonitor.topLevelWindows == 0)
        threadMonitor.monitor.reset();
}

void checkMountChanges()
{
    if (threadMonitor.monitor)
        threadMonitor.monitor->check();
}

}
