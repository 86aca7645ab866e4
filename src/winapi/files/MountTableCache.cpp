// The process's mount table, parsed again only after it changed.
//
// A descriptor of /proc/self/mountinfo stays open: poll() on it reports
// POLLPRI|POLLERR once for every change of the mount namespace since the
// previous poll. A forked child and a process that moved to another mount
// namespace open their own: one shared with the parent would take the
// parent's reports, and one of the old namespace tells nothing of the new.
#include "winapi/files/MountTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi {

namespace {

// The mount namespace of the process; 0 when /proc does not tell.
ino_t currentMountNamespace()
{
    struct stat status {};
    return stat("/proc/self/ns/mnt", &status) == 0 ? status.st_ino : 0;
}

class MountInfoFile {
public:
    // Whether the table may have changed since the previous call: always on
    // first use, in a new process or namespace, and while the file cannot
    // be opened.
    bool changed()
    {
        const pid_t process = getpid();
        const ino_t mountNamespace = currentMountNamespace();
        if (m_descriptor >= 0 && m_process == process && m_namespace == mountNamespace) {
            pollfd watch{m_descriptor, POLLPRI, 0};
            if (poll(&watch, 1, 0) == 0)
                return false;
            if ((watch.revents & POLLNVAL) == 0)
                return true;
            m_descriptor = -1; // closed by someone else
        }
        // A descriptor inherited from the parent is the parent's to close.
        if (m_descriptor >= 0 && m_process == process)
            close(m_descriptor);
        m_descriptor = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_process = process;
        m_namespace = mountNamespace;
        return true;
    }

    // The whole text; empty when it cannot be read.
    std::string read() const
    {
        std::string text;
        if (m_descriptor < 0 || lseek(m_descriptor, 0, SEEK_SET) != 0)
            return text;
        char buffer[16384];
        for (;;) {
            const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
            if (count > 0)
                text.append(buffer, static_cast<size_t>(count));
            else if (count == 0 || errno != EINTR)
                return text;
        }
    }

private:
    int m_descriptor = -1;
    pid_t m_process = 0;
    ino_t m_namespace = 0;
};

struct MountTableCache {
    std::mutex lock;
    MountInfoFile file;
    // Set by the test hook; parsed instead of the file.
    std::optional<std::string> mountInfoOverride;
    bool overrideChanged = false;
    // The home folder the snapshot was parsed with.
    std::string home;
    std::shared_ptr<const std::vector<MountEntry>> snapshot;
};

MountTableCache cache;

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    char resolved[PATH_MAX];
    if (realpath(home, resolved))
        return resolved;
    return normalizeAbsolutePath(home);
}

}

std::shared_ptr<const std::vector<MountEntry>> mountTableSnapshot()
{
    std::string home = homeFolder();
    std::lock_guard<std::mutex> guard(cache.lock);
    const bool fileChanged = !cache.mountInfoOverride && cache.file.changed();
    if (!fileChanged && !cache.overrideChanged && cache.snapshot && cache.home == home)
        return cache.snapshot;
    cache.snapshot = std::make_shared<const std::vector<MountEntry>>(
        cache.mountInfoOverride ? parseMountTable(*cache.mountInfoOverride, home)
                                : parseMountTable(cache.file.read(), home));
    cache.home = std::move(home);
    cache.overrideChanged = false;
    return cache.snapshot;
}

std::vector<MountEntry> readMountTable()
{
    return *mountTableSnapshot();
}

void setMountInfoOverride(std::optional<std::string> text)
{
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.mountInfoOverride = std::move(text);
    cache.overrideChanged = true;
}

}
