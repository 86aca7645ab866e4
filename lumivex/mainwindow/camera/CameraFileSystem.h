// CCameraFileSystem: memory cards and cameras as a file system of their own,
// for "digicam" URIs and "digicam:" volume ids (see CameraURI.h).
//
// Every disk volume with a folder named "dcim" (any letter case) at its root
// is a camera. Its root folder lists the pictures of all the numbered
// subfolders of DCIM at once, with their real "file" URIs, so that opening
// and saving them needs nothing special. Nothing is cached: each call looks
// at the disk through the file-system manager. Volume listeners are accepted
// and ignored; the platform file system reports arrivals and removals.
#pragma once

#include "lumivex/mainwindow/camera/CameraFolderProbe.h"

#include "korvo/Bucket.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"

namespace lvx {

class CCameraFileSystem : public korvo::CObject, public korvo::IFileSystem {
public:
    CCameraFileSystem() = default;
    // The probe looks for the DCIM folder of each disk volume.
    explicit CCameraFileSystem(CCameraFolderProbe probe);

    // The scheme "digicam", ignoring case.
    bool supportsURI(const korvo::IURI* uri) override;
    bool supportsVolumeID(const korvo::String& volumeID) override;
    korvo::P<korvo::IFileSystemVolume> getVolumeOfURI(const korvo::IURI* uri) override;
    korvo::P<korvo::IFileSystemVolume> getVolume(const korvo::String& volumeID) override;
    // The camera volume ids, in the order of the disk volumes; nothing for a
    // filter other than the null string and "digicam". A volume that fails
    // or does not answer in time is logged and left out.
    korvo::P<korvo::IConstEnum> getVolumes(const korvo::String& schemeFilter) override;
    void addVolumeListener(korvo::IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener> listener) override;
    bool removeVolumeListener(korvo::IFileSystemVolumeListener* listener) override;
    // The free space of the disk that holds the camera's DCIM folder.
    uint64_t getFreeSpace(const korvo::IURI* uri) override;
    // One camera root per camera.
    korvo::P<korvo::IConstEnum> getRootObjects() override;
    // A folder alone; a picture below its camera's root.
    korvo::P<korvo::IConstEnum> getObjectPath(const korvo::IURI* uri) override;
    korvo::P<korvo::IFileObjectCursor> getFolderCursor(const korvo::IURI* folder) override;
    korvo::P<korvo::IFileObjectCursor> getShellFolderCursor(const korvo::IURI* folder) override;
    korvo::P<korvo::IFileObject> getFileObject(const korvo::IURI* uri) override;

private:
    void addCamerasOf(const korvo::String& diskVolumeID, korvo::IConstBucket& cameraIDs);

    CCameraFolderProbe m_probe;
};

}
