// One disk volume of the platform's file system.
//
// A volume object holds only its root (a mount point ending with "/");
// every query asks the system again. Its id is "osfs:" followed by the
// volume GUID path where the system has one, else by the root. Made and
// used by one thread at a time; the file system makes a new one per call.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/String.h"
#include "korvo/windows/VolumeManager.h"

#include <cstdint>

namespace korvo::win32 {

// The Windows side of a volume: the free space the current user may use.
class IWin32FileSystemVolume : public IFileSystemVolume, public virtual IBase {
public:
    virtual uint64_t getDiskSpace() = 0;
};

class CFileSystemVolume : public CObject, public IWin32FileSystemVolume {
public:
    // An id ("osfs:" and a root, a separator added when missing) or a root.
    explicit CFileSystemVolume(const String& idOrRoot);

    String getID() override;
    String getLabel() override;
    // The "file" URIs of the folders where the volume is mounted.
    P<IConstEnum> getRootObjects() override;
    uint64_t getFreeSpace() override;
    // Empty: the device tree is not available.
    String getDeviceName() override;
    uint64_t getDiskSpace() override;

    const String& getRoot() const { return m_root; }

    static constexpr const char* idPrefix = "osfs:";

private:
    String m_root;
    CVolumeManager m_volumeManager;
};

}
