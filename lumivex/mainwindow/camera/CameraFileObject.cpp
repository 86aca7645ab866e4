/*
 * Builds the entry behind a camera URI: the URI is split into its parts, the matching platform
 * object is fetched, and the base class is filled as a folder or as a picture.
 */
#include "lumivex/mainwindow/camera/CameraFileObject.h"

#include "lumivex/mainwindow/camera/CameraFileSystemVolume.h"
#include "lumivex/mainwindow/camera/CameraURI.h"

namespace lvx {

CCameraFileObject::CCameraFileObject(const korvo::IURI* uri)
{
    const SCameraURIParts parts = parseCameraURI(uri);
    const korvo::P<korvo::IFileSystemManager> files = requireFileSystemManager();
    // The root shows the drive that holds the DCIM folder.
    const korvo::P<korvo::IURI> platformURI =
        parts.fileURI ? parts.fileURI : getCameraFolderURI(parts.volumeID)->getFolderURI();
    korvo::P<korvo::IFileObject> platformObject = files->getFileObject(platformURI.get());
    if (uri->isFolder()) {
        // Made only for its label, which becomes the folder's name.
        const korvo::P<CCameraFileSystemVolume> volume = korvo::adopt(new CCameraFileSystemVolume(parts.volumeID));
        showFolder(uri->clone(), std::move(platformObject), volume->getLabel());
    } else {
        // Unlike the folder, a picture does not keep the camera URI passed in.
        showFile(std::move(platformObject));
    }
}

}
