// CCameraFileObject: the file object of a camera URI, the camera's root
// folder or one of its pictures. See CameraEntryObject.h.
#pragma once

#include "lumivex/mainwindow/camera/CameraEntryObject.h"

namespace lvx {

class CCameraFileObject : public TCameraEntryObject<korvo::IFileObject> {
public:
    // Errors of parseCameraURI and of the platform file system pass through.
    explicit CCameraFileObject(const korvo::IURI* uri);
};

}
