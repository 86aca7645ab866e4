// Addresses of cameras: "digicam" URIs and camera volume ids.
//
// A camera volume id is "digicam:" followed by the text of the "file" URI of
// the camera's DCIM folder. A camera URI has the scheme "digicam" and the
// decoded path "/" + esc(volume id) + "/" for the camera's root folder, or
// "/" + esc(volume id) + "/" + esc(file URI text) for a picture in it; esc
// writes "%" as "%25" and then "/" as "%2f", so that ids and file URIs with
// either character come back unchanged.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

namespace lvx {

inline constexpr const char* cameraScheme = "digicam";
inline constexpr const char* cameraVolumeIDPrefix = "digicam:";

struct SCameraURIParts {
    korvo::String volumeID;
    // Null for the camera's root folder.
    korvo::P<korvo::IURI> fileURI;
};

bool isCameraVolumeID(const korvo::String& volumeID);

// CURITypeNotSupportedError for another scheme, CURIFormatError when the
// path holds no volume id followed by "/".
SCameraURIParts parseCameraURI(const korvo::IURI* uri);

// The "file" URI of the camera's DCIM folder; CInvalidVolumeIDError for an id
// of another file system.
korvo::P<korvo::IURI> getCameraFolderURI(const korvo::String& volumeID);

// The camera URI of a file of the camera, or of its root folder when the
// file URI is null.
korvo::P<korvo::IURI> makeCameraURI(const korvo::String& volumeID, const korvo::IURI* fileURI);

// IFileSystemManager::global, through which camera objects reach the disk;
// CError while it is null.
korvo::P<korvo::IFileSystemManager> requireFileSystemManager();

// The camera volume id of a camera's DCIM folder.
korvo::String cameraVolumeIDOf(const korvo::IURI* cameraFolderURI);

}
