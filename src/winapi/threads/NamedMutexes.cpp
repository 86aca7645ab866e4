// Named mutexes over lock files: an open file description that holds an
// exclusive flock is the owner; the lock ends with the description, so it
// ends with the process too.
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/HandleTable.h"
#include "winapi/support/NamedObjects.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Owns the descriptor of the lock file. Closing it in the destructor is what gives up the lock, so
// the object must live as long as the mutex is to be held.
class MutexObject : public winapi::KernelObject {
public:
    explicit MutexObject(int descriptor) : KernelObject(winapi::ObjectKind::mutex), m_descriptor(descriptor) {}
    ~MutexObject() override { close(m_descriptor); }

private:
    int m_descriptor;
};

}

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name)
{
    const std::optional<std::string> path = winapi::namedObjectPath(name, ".lock");
    if (!path)
        return nullptr;
    // Close-on-exec keeps a started program from holding the description, and with it the lock,
    // beyond this process. A link in place of the file makes the open fail.
    const int descriptor = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return nullptr;
    }
    int locked = 0;
    // The attempt does not wait: a lock held through another description, even one of this same
    // process, fails with EWOULDBLOCK.
    do
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    const bool existed = locked != 0;
    if (existed && errno != EWOULDBLOCK) {
        winapi::setLastErrorFromErrno(errno, *path);
        close(descriptor);
        return nullptr;
    }
    std::shared_ptr<MutexObject> mutex;
    try {
        mutex = std::make_shared<MutexObject>(descriptor);
    } catch (const std::bad_alloc&) {
        // No object owns the descriptor yet, so it is closed by hand here.
        close(descriptor);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HANDLE handle = winapi::insertHandle(std::move(mutex));
    // Set last, and on success too, since callers tell a new mutex from an existing one only by
    // the last error.
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
