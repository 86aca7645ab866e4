// The interfaces through which the program reaches files, folders, shell
// places and volumes.
//
// A file system serves some URI schemes and some volume ids. Callers never use
// a file system directly: they go through the file-system manager
// (IFileSystemManager::global), which hands each call to the file system that
// serves the URI or volume id. Results are new references, null where no
// object is returned.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>

namespace korvo {

class IFileSystem;

// Told when a volume arrives or goes; the argument is the file system on which
// the change happened, as the notifier sees it.
class IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void volumeAdded(IFileSystem* fileSystem) = 0;
    virtual void volumeRemoved(IFileSystem* fileSystem) = 0;
};

// One entry of a file system: a file, a folder, a shell item, the desktop.
// Times are framework times (microseconds since 1900-01-01 UTC), -1 when not
// available.
class IFileObject : public virtual IBase {
public:
    // Attribute bits.
    static constexpr uint32_t attributeHidden = 1;
    static constexpr uint32_t attributeReadOnly = 2;

    virtual bool isContainer() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    virtual bool mayHaveSubFolders() = 0;
    // The object is or contains objects of the disk file system.
    virtual bool isFileSystemAncestor() = 0;
    // The name shown for the object.
    virtual String getName() = 0;
    // Bytes, -1 when not available.
    virtual int64_t getSize() = 0;
    virtual int64_t getAccessTime() = 0;
    virtual int64_t getModificationTime() = 0;
    virtual int64_t getCreationTime() = 0;
    virtual void setCreationTime(int64_t time) = 0;
    virtual uint32_t getAttributes() = 0;
    // Writes both attribute bits.
    virtual void setAttributes(uint32_t attributes) = 0;
    virtual P<IURI> getURI() = 0;
    // The URI of the small icon, in its open-folder form when asked; null
    // when there is none.
    virtual P<IURI> getIcon(bool opened) = 0;
};

// Runs over the entries of one folder and is itself the IFileObject of its
// current entry. A new cursor stands before the first entry.
class IFileObjectCursor : public IFileObject, public virtual IBase {
public:
    // Moves to the next entry; false when there is none.
    virtual bool next() = 0;
    // A new cursor over the contents of the current entry.
    virtual P<IFileObjectCursor> getFolderCursor() = 0;
};

class IFileSystemVolume : public virtual IBase {
public:
    virtual String getID() = 0;
    virtual String getLabel() = 0;
    // The URIs of the volume's root folders.
    virtual P<IConstEnum> getRootObjects() = 0;
    // Free bytes for all users.
    virtual uint64_t getFreeSpace() = 0;
    // Empty when no device stands behind the volume.
    virtual String getDeviceName() = 0;
};

class IFileSystem : public virtual IBase {
public:
    virtual bool supportsURI(const IURI* uri) = 0;
    virtual bool supportsVolumeID(const String& volumeID) = 0;
    // The volume that holds the object.
    virtual P<IFileSystemVolume> getVolumeOfURI(const IURI* uri) = 0;
    virtual P<IFileSystemVolume> getVolume(const String& volumeID) = 0;
    // The volume-id Strings; a file system lists its volumes when the scheme
    // filter is the null string or its own scheme, else nothing.
    virtual P<IConstEnum> getVolumes(const String& schemeFilter) = 0;
    // Registers the listener without a reference.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Registers the listener holding one reference.
    virtual void addOwnedVolumeListener(P<IFileSystemVolumeListener> listener) = 0;
    // False when the listener was not registered.
    virtual bool removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Free bytes on the volume that holds the object.
    virtual uint64_t getFreeSpace(const IURI* uri) = 0;
    // The URIs of the top-level objects.
    virtual P<IConstEnum> getRootObjects() = 0;
    // The URIs from the top level down to the object.
    virtual P<IConstEnum> getObjectPath(const IURI* uri) = 0;
    virtual P<IFileObjectCursor> getFolderCursor(const IURI* folder) = 0;
    // The entries of the folder as the desktop shell shows them.
    virtual P<IFileObjectCursor> getShellFolderCursor(const IURI* folder) = 0;
    virtual P<IFileObject> getFileObject(const IURI* uri) = 0;
};

class IFileSystemManager : public IFileSystem, public virtual IBase {
public:
    // Keeps one reference to the file system.
    virtual void addFileSystem(P<IFileSystem> fileSystem) = 0;
    // False when the file system was not registered.
    virtual bool removeFileSystem(IFileSystem* fileSystem) = 0;

    // The process's manager, set while the core package runs.
    static P<IFileSystemManager> global;
};

}
