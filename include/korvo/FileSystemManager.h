// The file-system manager: the one IFileSystem the rest of the program calls.
//
// It keeps the registered file systems (one reference each, in registration
// order) and hands every URI call to the one registered last that claims the
// URI, so a later file system overrides earlier ones for its URIs. Volume ids
// go the same way. getVolumes and getRootObjects join the enumerations of all
// file systems in registration order.
//
// While it has volume listeners the manager is registered, without a
// reference, as a volume listener with every file system; it relays their
// notifications to its own listeners, newest first, passing itself as the
// file system. With no listeners it is registered nowhere.
//
// One recursive lock guards everything and is held during the calls into file
// systems and listeners, so a listener may call the manager again on the same
// thread. Any thread may call.
#pragma once

#include "korvo/Array.h"
#include "korvo/FileSystem.h"
#include "korvo/FrailArray.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"

namespace korvo {

class CFileSystemManager : public CObject, public IFileSystemManager, public IFileSystemVolumeListener {
public:
    CFileSystemManager();
    ~CFileSystemManager() override;
    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;

    // IFileSystemManager
    void addFileSystem(P<IFileSystem> fileSystem) override;
    bool removeFileSystem(IFileSystem* fileSystem) override;

    // IFileSystem
    bool supportsURI(const IURI* uri) override;
    bool supportsVolumeID(const String& volumeID) override;
    P<IFileSystemVolume> getVolumeOfURI(const IURI* uri) override;
    P<IFileSystemVolume> getVolume(const String& volumeID) override;
    P<IConstEnum> getVolumes(const String& schemeFilter) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(P<IFileSystemVolumeListener> listener) override;
    bool removeVolumeListener(IFileSystemVolumeListener* listener) override;
    uint64_t getFreeSpace(const IURI* uri) override;
    P<IConstEnum> getRootObjects() override;
    P<IConstEnum> getObjectPath(const IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(const IURI* folder) override;
    P<IFileObjectCursor> getShellFolderCursor(const IURI* folder) override;
    P<IFileObject> getFileObject(const IURI* uri) override;

    // IFileSystemVolumeListener: relayed with the manager as the file system.
    void volumeAdded(IFileSystem* fileSystem) override;
    void volumeRemoved(IFileSystem* fileSystem) override;

private:
    IFileSystem* fileSystemAt(int32_t index);
    // The file system registered last that claims the URI or volume id, or
    // null. Called under the lock.
    IFileSystem* newestWithURI(const IURI* uri);
    IFileSystem* newestWithVolumeID(const String& volumeID);
    // newestWithURI, throwing CURITypeNotSupportedError when none claims it.
    IFileSystem* fileSystemOf(const IURI* uri);
    // Registers the manager with, or unregisters it from, every file system,
    // last registered first. Called under the lock.
    void registerWithFileSystems();
    void unregisterFromFileSystems();
    template <class Enumerate>
    P<IConstEnum> joinEnumerations(Enumerate&& enumerate);

    P<IMutex> m_lock;
    P<IArray> m_fileSystems;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
};

}
