/*
 * Presents cameras as a file system layered on the platform's. Cameras are found by probing the
 * disk volumes for folders and turning each folder into a volume ID. Calls that take a camera URI
 * get the ID back out of it and hand the work to the platform file system or to the camera's
 * volume, file object and cursor classes. The list of cameras is not stored here: getVolumes
 * searches anew, and getRootObjects builds on its result.
 */
#include "lumivex/mainwindow/camera/CameraFileSystem.h"

#include "lumivex/mainwindow/camera/CameraFileObject.h"
#include "lumivex/mainwindow/camera/CameraFileObjectCursor.h"
#include "lumivex/mainwindow/camera/CameraFileSystemVolume.h"
#include "lumivex/mainwindow/camera/CameraURI.h"
#include "lumivex/util/ExceptionLog.h"

#include "korvo/ConstArray.h"
#include "korvo/Enumerations.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"

namespace lvx {

namespace {

const char* const volumeSearchLabel = "camera volume search";

void addURI(korvo::IConstBucket& uris, const korvo::P<korvo::IURI>& uri)
{
    uris.add(korvo::PC<korvo::IBase>(uri.get()));
}

}

CCameraFileSystem::CCameraFileSystem(CCameraFolderProbe probe) : m_probe(std::move(probe))
{
}

// Only the scheme is looked at, and null gives false; whether the rest of the URI can be read is
// left to parseCameraURI.
bool CCameraFileSystem::supportsURI(const korvo::IURI* uri)
{
    return uri && uri->hasScheme(korvo::String(cameraScheme));
}

bool CCameraFileSystem::supportsVolumeID(const korvo::String& volumeID)
{
    return isCameraVolumeID(volumeID);
}

korvo::P<korvo::IFileSystemVolume> CCameraFileSystem::getVolumeOfURI(const korvo::IURI* uri)
{
    return getVolume(parseCameraURI(uri).volumeID);
}

korvo::P<korvo::IFileSystemVolume> CCameraFileSystem::getVolume(const korvo::String& volumeID)
{
    if (!isCameraVolumeID(volumeID))
        throw korvo::CInvalidVolumeIDError(volumeID);
    return korvo::adopt<korvo::IFileSystemVolume>(new CCameraFileSystemVolume(volumeID));
}

korvo::P<korvo::IConstEnum> CCameraFileSystem::getVolumes(const korvo::String& schemeFilter)
{
    const korvo::P<korvo::CConstArray> cameraIDs = korvo::newConstArrayObject();
    // A filter for another scheme gives an empty enumeration, before any disk is probed.
    if (schemeFilter.isNotNull() && !schemeFilter.equals(korvo::String(cameraScheme)))
        return cameraIDs->getConstEnum();
    const korvo::P<korvo::IConstEnum> diskVolumeIDs = requireFileSystemManager()->getVolumes(korvo::String("file"));
    while (diskVolumeIDs && diskVolumeIDs->hasMoreElements()) {
        const korvo::P<korvo::IString> id = korvo::nextAs<korvo::IString>(diskVolumeIDs);
        if (!id)
            continue;
        // Caught for each volume, so a failing disk does not end the search; IDs already added
        // stay in the result.
        try {
            addCamerasOf(korvo::String(id), *cameraIDs);
        } catch (const korvo::CException& error) {
            logException(error, korvo::String(volumeSearchLabel));
        }
    }
    return cameraIDs->getConstEnum();
}

void CCameraFileSystem::addCamerasOf(const korvo::String& diskVolumeID, korvo::IConstBucket& cameraIDs)
{
    // No value means that the volume did not answer in time, which is logged. An empty list is an
    // answer too: no camera there, and nothing to log.
    const std::optional<std::vector<std::string>> folders =
        m_probe.probe(requireFileSystemManager()->getVolume(diskVolumeID));
    if (!folders) {
        korvo::String text("The volume '");
        text.append(diskVolumeID);
        text.appendLatin1("' did not answer in time.");
        logException(korvo::CError(text), korvo::String(volumeSearchLabel));
        return;
    }
    for (const std::string& folder : *folders) {
        // The added slash gives the path the form of a folder: "/media/card/DCIM" is converted as
        // "/media/card/DCIM/".
        const korvo::P<korvo::IURI> folderURI = korvo::nativePathToURI(korvo::win32::stringOfUtf8(folder + "/"));
        const korvo::String id = cameraVolumeIDOf(folderURI.get());
        cameraIDs.add(korvo::PC<korvo::IBase>(id.get()));
    }
}

// Listeners are not kept, so they hear of no changes from here, and removeVolumeListener has
// nothing to find.
void CCameraFileSystem::addVolumeListener(korvo::IFileSystemVolumeListener*)
{
}

// The reference passed in ends with the call; a listener that nobody else holds goes with it.
void CCameraFileSystem::addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener>)
{
}

bool CCameraFileSystem::removeVolumeListener(korvo::IFileSystemVolumeListener*)
{
    return false;
}

// The answer is for the disk that holds the camera's folder, so a picture and its camera's root
// are asked about in the same way.
uint64_t CCameraFileSystem::getFreeSpace(const korvo::IURI* uri)
{
    const korvo::P<korvo::IURI> cameraFolder = getCameraFolderURI(parseCameraURI(uri).volumeID);
    return requireFileSystemManager()->getFreeSpace(cameraFolder.get());
}

korvo::P<korvo::IConstEnum> CCameraFileSystem::getRootObjects()
{
    const korvo::P<korvo::CConstArray> roots = korvo::newConstArrayObject();
    const korvo::P<korvo::IConstEnum> cameraIDs = getVolumes(korvo::String());
    while (cameraIDs->hasMoreElements()) {
        const korvo::P<korvo::IString> id = korvo::nextAs<korvo::IString>(cameraIDs);
        // The null second argument leaves out the picture, which makes this the URI of the
        // camera's root.
        addURI(*roots, makeCameraURI(korvo::String(id), nullptr));
    }
    return roots->getConstEnum();
}

// The path runs from the outermost object inwards: a picture gives two entries, its camera's root
// and itself, while a folder URI gives only itself.
korvo::P<korvo::IConstEnum> CCameraFileSystem::getObjectPath(const korvo::IURI* uri)
{
    const SCameraURIParts parts = parseCameraURI(uri);
    const korvo::P<korvo::CConstArray> path = korvo::newConstArrayObject();
    if (!uri->isFolder())
        addURI(*path, makeCameraURI(parts.volumeID, nullptr));
    addURI(*path, uri->clone());
    return path->getConstEnum();
}

// The cursor reads the camera's folder while it is constructed, so an error in that listing comes
// out of this call and not out of the first next().
korvo::P<korvo::IFileObjectCursor> CCameraFileSystem::getFolderCursor(const korvo::IURI* folder)
{
    return korvo::adopt<korvo::IFileObjectCursor>(new CCameraFileObjectCursor(folder));
}

korvo::P<korvo::IFileObjectCursor> CCameraFileSystem::getShellFolderCursor(const korvo::IURI* folder)
{
    return getFolderCursor(folder);
}

korvo::P<korvo::IFileObject> CCameraFileSystem::getFileObject(const korvo::IURI* uri)
{
    return korvo::adopt<korvo::IFileObject>(new CCameraFileObject(uri));
}

}
