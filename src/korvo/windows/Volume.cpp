/*
 * Answers questions about one file system volume, known by its root path. An ID is idPrefix
 * followed by the volume's name, or by the root where no name is found, and the constructor turns
 * such an ID back into a root. The queries pass the root to m_volumeManager, and getRootObjects
 * and getDeviceName first resolve it to the volume's name, which may be null.
 */
#include "korvo/windows/Volume.h"

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/DeviceManager.h"

#include <string>

namespace korvo::win32 {

namespace {

bool startsWithId(const String& text)
{
    return text.regionMatchesLatin1(CFileSystemVolume::idPrefix, SStringPosition());
}

String afterIdPrefix(const String& text)
{
    const auto prefixLength = static_cast<int32_t>(std::char_traits<char>::length(CFileSystemVolume::idPrefix));
    return text.substring(prefixLength, text.length());
}

}

// The prefix alone tells an ID from a path. Only the rest of an ID is given a trailing backslash;
// a path is kept as it came.
CFileSystemVolume::CFileSystemVolume(const String& idOrRoot)
    : m_root(startsWithId(idOrRoot) ? CVolumeManager::ensureTrailingBackslash(afterIdPrefix(idOrRoot)) : idOrRoot)
{
}

String CFileSystemVolume::getID()
{
    String name;
    if (m_volumeManager.hasVolumeNameForMountPoint()) {
        name = m_volumeManager.getVolumeNameForMountPoint(m_root);
        // The last error belongs to the name query just made, so no other system call may come
        // between. The error is thrown only when the folder is really missing; otherwise the root
        // serves as the name.
        if (name.isNull() && GetLastError() == ERROR_PATH_NOT_FOUND) {
            const P<IURI> rootURI = nativePathToURI(m_root);
            if (!requireSystem()->folderExists(rootURI.get()))
                throwWin32Error(ERROR_PATH_NOT_FOUND, String(), rootURI.get());
        }
    }
    if (name.isNull())
        name = m_root;
    return prependLatin1(idPrefix, name);
}

String CFileSystemVolume::getLabel()
{
    return m_volumeManager.getVolumeLabel(m_root);
}

P<IConstEnum> CFileSystemVolume::getRootObjects()
{
    P<CConstArray> uris = newConstArrayObject();
    const String volumeName = m_volumeManager.getVolumeNameForMountPoint(m_root);
    if (volumeName.isNotNull()) {
        // Null means that the system lacks the function, and the drives are searched instead. An
        // empty enumeration is an answer: the volume has no mount point.
        if (P<IConstEnum> mountPoints = m_volumeManager.getMountPoints(volumeName)) {
            while (mountPoints->hasMoreElements()) {
                const P<IString> point = nextAs<IString>(mountPoints);
                const P<IURI> uri = nativePathToURI(CVolumeManager::ensureTrailingBackslash(String(point)));
                uris->add(PC<IBase>(uri.get()));
            }
            return uris->getConstEnum();
        }
    }
    const P<IConstEnum> drives = m_volumeManager.getLogicalDrives();
    while (drives->hasMoreElements()) {
        const String drive(nextAs<IString>(drives));
        // The comparison finds the drive even when the volume has no name. It is exact, so a root
        // without its backslash does not match "C:\".
        bool belongs = drive == m_root;
        if (!belongs && volumeName.isNotNull()) {
            // A drive whose query throws counts as not belonging, so that it does not end the
            // search through the others.
            try {
                belongs = m_volumeManager.getVolumeNameForMountPoint(drive) == volumeName;
            } catch (const CException&) {
            }
        }
        if (belongs) {
            const P<IURI> uri = nativePathToURI(drive);
            uris->add(PC<IBase>(uri.get()));
        }
    }
    return uris->getConstEnum();
}

uint64_t CFileSystemVolume::getFreeSpace()
{
    uint64_t available = 0;
    uint64_t totalFree = 0;
    m_volumeManager.queryDiskFreeSpace(m_root, available, totalFree);
    // Counts all free bytes of the volume, which can be more than a quota leaves to the caller.
    return totalFree;
}

String CFileSystemVolume::getDeviceName()
{
    const String volumeName = m_volumeManager.getVolumeNameForMountPoint(m_root);
    // A volume without a name gives an empty text, not an error.
    if (volumeName.isNull())
        return String::emptyUTF8();
    const P<CDeviceManager> devices = adopt(new CDeviceManager);
    return devices->getVolumeDeviceName(volumeName);
}

uint64_t CFileSystemVolume::getDiskSpace()
{
    uint64_t available = 0;
    uint64_t totalFree = 0;
    m_volumeManager.queryDiskFreeSpace(m_root, available, totalFree);
    return available;
}

}
