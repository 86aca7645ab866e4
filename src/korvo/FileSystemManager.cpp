/*
 * Presents several file systems as one. A request with a URI or a volume id goes to the most
 * recently added file system that supports it, while enumerations join the answers of all of them.
 * The manager is also a volume listener of its own file systems, but subscribes only while it has
 * listeners itself, and passes events on with itself as the source. The public methods hold m_lock
 * throughout, also while they call into file systems and listeners.
 */
#include "korvo/FileSystemManager.h"

#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/corewin32/MutexImpl.h"

namespace korvo {

P<IFileSystemManager> IFileSystemManager::global;

CFileSystemManager::CFileSystemManager() : m_lock(win32::createMutex()), m_fileSystems(newArray())
{
}

CFileSystemManager::~CFileSystemManager()
{
    // A file system that outlives the manager must not keep calling it.
    if (m_listeners.getCount() == 0)
        return;
    for (int32_t index = m_fileSystems->getSize() - 1; index >= 0; --index) {
        try {
            fileSystemAt(index)->removeVolumeListener(this);
        } catch (const CException&) {
            // A destructor cannot pass it on; the other file systems still go.
        }
    }
}

void CFileSystemManager::addFileSystem(P<IFileSystem> fileSystem)
{
    if (!fileSystem)
        throw CInvalidArgError("fileSystem is null", "addFileSystem");
    CMutexLock lock(m_lock);
    m_fileSystems->add(fileSystem);
    // Without listeners nothing is subscribed here; registerWithFileSystems makes up for it when
    // the first listener arrives.
    if (m_listeners.getCount() > 0)
        fileSystem->addVolumeListener(this);
}

bool CFileSystemManager::removeFileSystem(IFileSystem* fileSystem)
{
    CMutexLock lock(m_lock);
    const int32_t index = m_fileSystems->indexOf(fileSystem);
    if (index < 0)
        return false;
    // Keeps the file system alive for the call below.
    const P<IFileSystem> removed(fileSystem);
    m_fileSystems->removeAt(index);
    removed->removeVolumeListener(this);
    return true;
}

// The pointer is borrowed from the array, so it is good only while the entry stays there. Apart
// from the destructor, the methods that use it run under m_lock.
IFileSystem* CFileSystemManager::fileSystemAt(int32_t index)
{
    return mustCast<IFileSystem>(m_fileSystems->getAt(index));
}

// Searches from the end, so a later file system overrides an earlier one: with A, B and C added in
// turn and both A and C supporting the URI, index 2 is asked first and C is the answer. Takes no
// lock; the caller must hold m_lock.
IFileSystem* CFileSystemManager::newestWithURI(const IURI* uri)
{
    for (int32_t index = m_fileSystems->getSize() - 1; index >= 0; --index) {
        if (IFileSystem* fileSystem = fileSystemAt(index); fileSystem->supportsURI(uri))
            return fileSystem;
    }
    return nullptr;
}

// Same order and same locking rule as newestWithURI. Null means no match, which supportsVolumeID
// reports as false and getVolume turns into an exception.
IFileSystem* CFileSystemManager::newestWithVolumeID(const String& volumeID)
{
    for (int32_t index = m_fileSystems->getSize() - 1; index >= 0; --index) {
        if (IFileSystem* fileSystem = fileSystemAt(index); fileSystem->supportsVolumeID(volumeID))
            return fileSystem;
    }
    return nullptr;
}

bool CFileSystemManager::supportsURI(const IURI* uri)
{
    CMutexLock lock(m_lock);
    return newestWithURI(uri) != nullptr;
}

bool CFileSystemManager::supportsVolumeID(const String& volumeID)
{
    CMutexLock lock(m_lock);
    return newestWithVolumeID(volumeID) != nullptr;
}

// The throwing form of newestWithURI: the forwarding methods can use the result without a null
// check. The caller holds m_lock.
IFileSystem* CFileSystemManager::fileSystemOf(const IURI* uri)
{
    if (IFileSystem* fileSystem = newestWithURI(uri))
        return fileSystem;
    throw CURITypeNotSupportedError(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolumeOfURI(const IURI* uri)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(uri)->getVolumeOfURI(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const String& volumeID)
{
    CMutexLock lock(m_lock);
    if (IFileSystem* fileSystem = newestWithVolumeID(volumeID))
        return fileSystem->getVolume(volumeID);
    throw CInvalidVolumeIDError(volumeID);
}

// Goes from the oldest file system to the newest, the opposite of the lookups. A file system that
// returns null adds nothing, and without file systems the result enumerates an empty array. An
// exception from one of them ends the whole call. The caller holds m_lock.
template <class Enumerate>
P<IConstEnum> CFileSystemManager::joinEnumerations(Enumerate&& enumerate)
{
    const P<IConstArray> joined = createConstArray();
    for (int32_t index = 0; index < m_fileSystems->getSize(); ++index) {
        const P<IConstEnum> elements = enumerate(fileSystemAt(index));
        if (elements)
            joined->addAll(elements.get());
    }
    return joined->getConstEnum();
}

P<IConstEnum> CFileSystemManager::getVolumes(const String& schemeFilter)
{
    CMutexLock lock(m_lock);
    return joinEnumerations([&](IFileSystem* fileSystem) { return fileSystem->getVolumes(schemeFilter); });
}

P<IConstEnum> CFileSystemManager::getRootObjects()
{
    CMutexLock lock(m_lock);
    return joinEnumerations([](IFileSystem* fileSystem) { return fileSystem->getRootObjects(); });
}

void CFileSystemManager::registerWithFileSystems()
{
    for (int32_t index = m_fileSystems->getSize() - 1; index >= 0; --index)
        fileSystemAt(index)->addVolumeListener(this);
}

void CFileSystemManager::unregisterFromFileSystems()
{
    for (int32_t index = m_fileSystems->getSize() - 1; index >= 0; --index)
        fileSystemAt(index)->removeVolumeListener(this);
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener)
{
    if (!listener)
        throw CInvalidArgError("listener is null", "addVolumeListener");
    CMutexLock lock(m_lock);
    m_listeners.add(listener);
    // Only the step from no listener to one subscribes the manager. At a count of 2 the file
    // systems already report to it, and subscribing again could deliver events twice.
    if (m_listeners.getCount() == 1)
        registerWithFileSystems();
}

// Differs from addVolumeListener in ownership only: the listener comes in as a counted reference
// and is stored through addKept.
void CFileSystemManager::addOwnedVolumeListener(P<IFileSystemVolumeListener> listener)
{
    if (!listener)
        throw CInvalidArgError("listener is null", "addOwnedVolumeListener");
    CMutexLock lock(m_lock);
    m_listeners.addKept(listener.get());
    if (m_listeners.getCount() == 1)
        registerWithFileSystems();
}

bool CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener)
{
    CMutexLock lock(m_lock);
    // An unknown listener must leave here: with no listeners at all the count below would be 0 and
    // the manager would unsubscribe a second time.
    if (!m_listeners.remove(listener))
        return false;
    if (m_listeners.getCount() == 0)
        unregisterFromFileSystems();
    return true;
}

uint64_t CFileSystemManager::getFreeSpace(const IURI* uri)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(uri)->getFreeSpace(uri);
}

P<IConstEnum> CFileSystemManager::getObjectPath(const IURI* uri)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(uri)->getObjectPath(uri);
}

P<IFileObjectCursor> CFileSystemManager::getFolderCursor(const IURI* folder)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(folder)->getFolderCursor(folder);
}

P<IFileObjectCursor> CFileSystemManager::getShellFolderCursor(const IURI* folder)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(folder)->getShellFolderCursor(folder);
}

P<IFileObject> CFileSystemManager::getFileObject(const IURI* uri)
{
    CMutexLock lock(m_lock);
    return fileSystemOf(uri)->getFileObject(uri);
}

// The reporting file system is dropped and listeners get the manager instead, as it is the one
// they subscribed to.
void CFileSystemManager::volumeAdded(IFileSystem*)
{
    CMutexLock lock(m_lock);
    m_listeners.notifyNewestFirst([this](IFileSystemVolumeListener* listener) { listener->volumeAdded(this); });
}

void CFileSystemManager::volumeRemoved(IFileSystem*)
{
    CMutexLock lock(m_lock);
    m_listeners.notifyNewestFirst([this](IFileSystemVolumeListener* listener) { listener->volumeRemoved(this); });
}

}
