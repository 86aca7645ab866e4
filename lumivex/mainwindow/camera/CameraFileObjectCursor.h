// CCameraFileObjectCursor: the camera's root folder as one flat folder of
// pictures.
//
// It walks the first-level subfolders of the DCIM folder in the platform's
// listing order and, inside each, lists the files in that order; folders
// inside them are passed over, and files lying directly in DCIM are not
// listed. The cursor is itself the object of its current picture.
#pragma once

#include "lumivex/mainwindow/camera/CameraEntryObject.h"

#include "korvo/Array.h"

namespace lvx {

class CCameraFileObjectCursor : public TCameraEntryObject<korvo::IFileObjectCursor> {
public:
    // Lists the DCIM folder of the camera root's volume at once; errors of
    // parseCameraURI and of the platform file system pass through.
    explicit CCameraFileObjectCursor(const korvo::IURI* cameraRoot);

    bool next() override;
    // CError "The file object is not a folder.": the entries are files.
    korvo::P<korvo::IFileObjectCursor> getFolderCursor() override;

private:
    korvo::String m_volumeID;
    korvo::P<korvo::IConstArray> m_subFolders;
    int32_t m_subFolderIndex = 0;
    // Null between subfolders.
    korvo::P<korvo::IFileObjectCursor> m_subFolderCursor;
};

}
