/*
 * Applies Windows share modes among the files this process has open, and closes each descriptor
 * when its FileObject goes. A table under one mutex lists the open objects by device and inode, so
 * different paths to one file meet in the same entry. adopt checks a new open against that entry
 * and joins it, and the destructor leaves it again. The table holds plain pointers and keeps no
 * object alive.
 */
#include "winapi/files/FileObject.h"

#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace winapi {

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

struct OpenFiles {
    std::mutex mutex;
    std::map<FileIdentity, std::vector<const FileObject*>> byIdentity;
};

OpenFiles& openFiles()
{
    static OpenFiles files;
    return files;
}

bool wantsRead(DWORD access)
{
    return (access & GENERIC_READ) != 0;
}
bool wantsWrite(DWORD access)
{
    return (access & GENERIC_WRITE) != 0;
}

}

std::shared_ptr<FileObject> FileObject::adopt(int descriptor, DWORD access, DWORD shareMode)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        const int error = errno;
        ::close(descriptor);
        setLastErrorFromErrno(error);
        return nullptr;
    }
    OpenFiles& files = openFiles();
    // Held over both the check and the insertion, or two conflicting opens could each pass before
    // the other is listed.
    std::lock_guard lock(files.mutex);
    auto& opens = files.byIdentity[{info.st_dev, info.st_ino}];
    const bool conflict = std::any_of(
        opens.begin(), opens.end(), [&](const FileObject* open) { return open->conflictsWith(access, shareMode); });
    if (conflict) {
        ::close(descriptor);
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    std::shared_ptr<FileObject> file(new FileObject(descriptor, access, shareMode, info.st_dev, info.st_ino));
    opens.push_back(file.get());
    return file;
}

FileObject::FileObject(int descriptor, DWORD access, DWORD shareMode, dev_t device, ino_t inode)
    : KernelObject(ObjectKind::file)
    , m_descriptor(descriptor)
    , m_access(access)
    , m_shareMode(shareMode)
    , m_device(device)
    , m_inode(inode)
{
}

FileObject::~FileObject()
{
    OpenFiles& files = openFiles();
    {
        // Waiting for the mutex keeps a check in adopt from meeting a destroyed object. The
        // descriptor is closed only after the removal, so the inode number cannot pass to another
        // file while it is still listed.
        std::lock_guard lock(files.mutex);
        const auto entry = files.byIdentity.find({m_device, m_inode});
        if (entry != files.byIdentity.end()) {
            std::erase(entry->second, this);
            if (entry->second.empty())
                files.byIdentity.erase(entry);
        }
    }
    ::close(m_descriptor);
}

bool FileObject::canRead() const
{
    return wantsRead(m_access);
}

bool FileObject::canWrite() const
{
    return wantsWrite(m_access);
}

bool FileObject::conflictsWith(DWORD access, DWORD shareMode) const
{
    // Each side must allow what the other does. A file open for reading with only FILE_SHARE_READ
    // refuses a later GENERIC_WRITE, whatever the newcomer shares.
    return (wantsRead(access) && !(m_shareMode & FILE_SHARE_READ))
        || (wantsWrite(access) && !(m_shareMode & FILE_SHARE_WRITE))
        || (wantsRead(m_access) && !(shareMode & FILE_SHARE_READ))
        || (wantsWrite(m_access) && !(shareMode & FILE_SHARE_WRITE));
}

int writeAll(int descriptor, const void* bytes, size_t size, size_t& written)
{
    const auto* data = static_cast<const char*>(bytes);
    written = 0;
    while (written < size) {
        const ssize_t count = ::write(descriptor, data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes could repeat forever, so it ends as ENOSPC; written still
        // holds what went out before.
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        written += static_cast<size_t>(count);
    }
    return 0;
}

}
