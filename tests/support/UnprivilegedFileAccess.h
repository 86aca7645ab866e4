// File access as an ordinary user for a test that runs as root, where every
// permission check passes: a folder that takes no new file from its users
// would take one from root. While the object lives, the calling thread's
// file-system identity is the unprivileged user "nobody" (setfsuid and
// setfsgid change it for the calling thread alone, and the kernel drops the
// capabilities that pass the checks with it); the identity comes back when
// the object goes. A process that does not run as root keeps its own.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

class ScopedUnprivilegedFileAccess {
public:
    static constexpr uid_t unprivilegedUser = 65534;
    static constexpr gid_t unprivilegedGroup = 65534;

    ScopedUnprivilegedFileAccess()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(unprivilegedGroup);
        ::setfsuid(unprivilegedUser);
        // setfsuid answers the identity it found; asked to change to an
        // invalid one, it changes nothing.
        m_switched = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(unprivilegedUser);
    }
    ~ScopedUnprivilegedFileAccess()
    {
        if (::geteuid() != 0)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    ScopedUnprivilegedFileAccess(const ScopedUnprivilegedFileAccess&) = delete;
    ScopedUnprivilegedFileAccess& operator=(const ScopedUnprivilegedFileAccess&) = delete;

    // False when root could not become the unprivileged user (a user
    // namespace without it): permissions are then not checked.
    bool checksPermissions() const { return ::geteuid() != 0 || m_switched; }

private:
    bool m_switched = false;
};

}
