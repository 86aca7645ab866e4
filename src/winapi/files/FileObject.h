// The kernel object behind a file handle: an open descriptor with the access
// it was opened for and the sharing it grants to later opens.
//
// Share modes are enforced among the opens of this process, keyed by device
// and inode; other processes are not restricted.
//
// Also the loop that writes a whole buffer to a descriptor.
#pragma once

#include "winapi/support/HandleTable.h"

#include <cstddef>
#include <memory>
#include <sys/types.h>

namespace winapi {

class FileObject : public KernelObject {
public:
    // Takes over `descriptor` when no open file of the process conflicts with
    // `access` and `shareMode`; otherwise closes it and answers null with
    // ERROR_SHARING_VIOLATION.
    static std::shared_ptr<FileObject> adopt(int descriptor, DWORD access, DWORD shareMode);

    ~FileObject() override;

    int descriptor() const { return m_descriptor; }
    bool canRead() const;
    bool canWrite() const;

private:
    FileObject(int descriptor, DWORD access, DWORD shareMode, dev_t device, ino_t inode);

    bool conflictsWith(DWORD access, DWORD shareMode) const;

    int m_descriptor;
    DWORD m_access;
    DWORD m_shareMode;
    dev_t m_device;
    ino_t m_inode;
};

// Writes all `size` bytes to `descriptor`, trying again after EINTR; 0, or
// an errno value (ENOSPC when a write takes nothing). `written` counts the
// bytes that went out either way.
int writeAll(int descriptor, const void* bytes, size_t size, size_t& written);

}
